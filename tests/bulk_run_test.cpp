// The frame of the bulk transfers without an instrument: the failure log's
// limit, the progress dialog's Cancel / Close paths, a stop in the middle of
// a run, and the lock that keeps two threads off the link at once. Requests
// are counted at the link's last check before the port, where a refusal
// ends them unsent.
#include "link_transaction_helpers.h"

#include "link/attribute_transfers.h"
#include "shell/bulk/bulk_run.h"
#include "msgbox_watcher.h"
#include "shell/config/command_line.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/network/network_address.h"
#include "vkd752_bulk.h"
#include "vkd752_config_file.h"
#include "shell/bulk/progress_dialog.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "bulk_dialog_watch.h"
#include "utf8.h"
#include "shell/app/main_window_state.h"
#include "shell/app/command_ids.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

using namespace linktest;

namespace {

// ---- TransferErrorLog ----

constexpr size_t kLineRoom = TransferErrorLogText::kCapacity - 1 - (sizeof(TransferErrorLogText::kCutNote) - 1) -
                             TransferErrorLogText::kClosingReserve;

struct LogCase {
  const char* name;
  size_t firstLength;  // a first line of this length ("\n" included), then
  size_t lineLength;   // `lines` lines of this length
  int lines;
  int expectedKept;
  bool expectedCut;
};

TEST(TransferErrorLog, KeepsWhatFitsAndSaysWhenItCutsNeverPassingItsSize) {
  const LogCase cases[] = {
      {"fits", 40, 40, 2, 3, false},
      {"exactly full", kLineRoom - 120, 40, 3, 4, false},
      {"one byte over: the last line cut", kLineRoom - 119, 40, 3, 3, true},
      {"every request failed", 36, 36, 499, static_cast<int>(kLineRoom / 36), true},
  };
  const std::string closing = "\xC7\xC0\xCF\xC8\xD1\xDC \xC2\xD1\xC5\xD5 \xCF\xC0\xD0\xC0\xCC\xC5\xD2\xD0\xCE\xC2 "
                              "\xC7\xC0\xC2\xC5\xD0\xD8\xC5\xCD\xC0";  // a closing line
  auto lineOf = [](size_t length) { return std::string(length - 1, 'x') + "\n"; };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    TransferErrorLog.Clear();
    std::vector<std::string> lines{lineOf(c.firstLength)};
    lines.insert(lines.end(), c.lines, lineOf(c.lineLength));
    int kept = 0;
    std::string expected;
    for (const std::string& line : lines) {
      if (!TransferErrorLog.Append(line)) continue;
      ++kept;
      expected += line;
    }
    EXPECT_EQ(kept, c.expectedKept);
    EXPECT_EQ(TransferErrorLog.Cut(), c.expectedCut);
    ASSERT_TRUE(TransferErrorLog.AppendClosing(closing));

    if (c.expectedCut) expected += TransferErrorLogText::kCutNote;
    expected += closing;
    EXPECT_EQ(TransferErrorLog.Text(), expected);
    EXPECT_LT(TransferErrorLog.Size(), TransferErrorLogText::kCapacity);
  }
  // The room kept for the closing line is not open to failure lines either.
  TransferErrorLog.Clear();
  EXPECT_FALSE(TransferErrorLog.Append(std::string(TransferErrorLogText::kCapacity - 1, 'x')));
  EXPECT_FALSE(TransferErrorLog.AppendClosing(std::string(TransferErrorLogText::kCapacity, 'x')));
  EXPECT_LT(TransferErrorLog.Size(), TransferErrorLogText::kCapacity);
}

// ---- ValidateNetworkAddress ----

constexpr int kAddressRecord = 43;        // Addr
constexpr int kAddressLengthRecord = 44;  // A.LEn

TEST(NetworkAddress, AnAddressAbove255NeedsElevenBitsAndNoneMayPass2046) {
  constexpr char kInvalid[] = "Недействительный адрес.  ";
  constexpr char kNeeds11Bit[] = "Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ";
  struct Case {
    const char* address;
    const char* length;
    const char* expectedBox;  // null: valid
  } const cases[] = {
      {"255", "0", nullptr},      {"256", "0", kNeeds11Bit}, {"256", "1", nullptr},
      {"2046", "1", nullptr},     {"2047", "1", kInvalid},   {"-1", "1", kInvalid},
  };
  vkdtest::MessageBoxWatcher watcher(IDOK);
  SetBulkModel(vkd752::BulkTransfers);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.length);
    watcher.Clear();
    CopyRecordText(WorkTable[kAddressRecord].value, c.address);
    CopyRecordText(WorkTable[kAddressLengthRecord].value, c.length);
    ParamInfoTable[kAddressRecord].valueColour = PlainColour;
    ParamStatusTable[kAddressRecord][ValueSide] = 0;
    EXPECT_EQ(ValidateNetworkAddress(nullptr), c.expectedBox ? 0 : 1);
    if (!c.expectedBox) {
      EXPECT_EQ(watcher.Count(), 0u);
      EXPECT_EQ(ParamInfoTable[kAddressRecord].valueColour, PlainColour);
      continue;
    }
    const auto box = watcher.WaitForBox(0, std::chrono::seconds(5));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, c.expectedBox);
    EXPECT_EQ(ParamInfoTable[kAddressRecord].valueColour, ErrorColour);
    EXPECT_EQ(ParamStatusTable[kAddressRecord][ValueSide], 6);
  }
}

// ---- Runs against a counted link ----

std::atomic<int> Requests{0};
std::atomic<int> Inside{0};
std::atomic<int> MostInside{0};
HANDLE ThirdRequestEvent = nullptr;
enum class StopAt3 { None, FromOutside, ByItself };
StopAt3 StopMode = StopAt3::None;

// The last check before the port: counts the request, notes overlaps, and
// refuses it so that nothing reaches a port.
int CountRequest() {
  const int inside = ++Inside;
  for (int most = MostInside; inside > most && !MostInside.compare_exchange_weak(most, inside);) {
  }
  const int count = ++Requests;
  if (count == 3 && StopMode == StopAt3::FromOutside) {
    SetEvent(ThirdRequestEvent);
    while (!WorkerStopRequested()) Sleep(1);  // the stop arrives while this request is in flight
  } else if (count == 3 && StopMode == StopAt3::ByItself) {
    StopWorker();  // as the link-failure question answered No does
  } else {
    Sleep(1);
  }
  --Inside;
  return TransportWriteFailed;
}

std::atomic<bool> RunReturned{false};

DWORD WINAPI FortyRowWriteRun(void*) {
  BeginBulkRun(WriteAllOperation);
  const BulkRow row{vkd752::kSP, vkd752::kNoIndexTag, RowLabel::Unnumbered};
  for (int i = 0; i < 40; ++i) TransferRowStep(row, kInputTypeWritePause);
  FinishBulkRun(WriteAllOperation);
  RunReturned = true;
  return 0;
}

class CountedLink : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    BindBulkRunHooks();
    // The VKD752 with its last check before the port counted.
    static LinkModel counted;
    counted = vkd752::LinkData;
    counted.transaction.beforeValueWrite = CountRequest;
    SetActiveLinkModel(&counted);
    CopyRecordText(WorkTable[vkd752::kSP].value, "1");
    Requests = 0;
    Inside = 0;
    MostInside = 0;
    RunReturned = false;
    StopMode = StopAt3::None;
    ThirdRequestEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    StopWorker();
    CloseHandle(ThirdRequestEvent);
    LinkTest::TearDown();
  }
};

TEST_F(CountedLink, AStoppedRunSendsNothingMoreAndDoesNotClose) {
  for (StopAt3 mode : {StopAt3::FromOutside, StopAt3::ByItself}) {
    SCOPED_TRACE(mode == StopAt3::FromOutside ? "Cancel" : "link stop");
    StopMode = mode;
    Requests = 0;
    RunReturned = false;
    ASSERT_TRUE(StartWorker(FortyRowWriteRun, WriteAllOperation));
    if (mode == StopAt3::FromOutside) {
      ASSERT_EQ(WaitForSingleObject(ThirdRequestEvent, 10000), WAIT_OBJECT_0);
      const ULONGLONG asked = GetTickCount64();
      StopWorker();  // waits for the worker's end
      EXPECT_TRUE(RunReturned);
      EXPECT_LT(GetTickCount64() - asked, 500u) << "no pause after the stop";
    } else {
      for (int i = 0; i < 1000 && !RunReturned; ++i) Sleep(10);
      ASSERT_TRUE(RunReturned);
    }
    EXPECT_EQ(Requests, 3);
    // Two rows failed before the stop; the request in flight and the closing left no line.
    const std::string log = TransferErrorLog.Text();
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_EQ(log.find("\xC7\xC0\xC2\xC5\xD0\xD8\xC5\xCD"), std::string::npos) << "no closing line";
    EXPECT_FALSE(WorkerSlotBusy());
  }
}

// ---- Return in the progress dialog ----

HANDLE LetRunEnd = nullptr;

// A short write all that waits to be let go before its rows and its closing.
DWORD WINAPI RunThatEndsWhenLetGo(void*) {
  BeginBulkRun(WriteAllOperation);
  WaitForSingleObject(LetRunEnd, INFINITE);
  const BulkRow row{vkd752::kSP, vkd752::kNoIndexTag, RowLabel::Unnumbered};
  for (int i = 0; i < 3; ++i) TransferRowStep(row, kStepPause);
  FinishBulkRun(WriteAllOperation);
  RunReturned = true;
  return 0;
}

enum class ReturnStage { DialogAwaited, PressedWhileWorking, RunLetGo, PressedAfterEnd, StillOpen };
struct ReturnPlay {
  ReturnStage stage = ReturnStage::DialogAwaited;
  std::wstring focusAtEnd;  // the class of the window Return went to once the run had ended
};
ReturnPlay Play;

// Return as the keyboard gives it: to the window with the focus, through the dialog's own loop.
// A timer message comes only once the posted key has been handled.
void PressReturn() {
  HWND focus = GetFocus();
  wchar_t name[64] = {};
  GetClassNameW(focus, name, 64);
  Play.focusAtEnd = name;
  PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

void CALLBACK PlayReturn(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = ProgressDialogWindow;
  switch (Play.stage) {
    case ReturnStage::DialogAwaited:
      if (!dialog || !IsWindowVisible(dialog)) return;
      PressReturn();
      Play.stage = ReturnStage::PressedWhileWorking;
      return;
    case ReturnStage::PressedWhileWorking:
      SetEvent(LetRunEnd);
      Play.stage = ReturnStage::RunLetGo;
      return;
    case ReturnStage::RunLetGo:
      if (!BulkRunEnded || WorkerSlotBusy()) return;
      PressReturn();
      Play.stage = ReturnStage::PressedAfterEnd;
      return;
    case ReturnStage::PressedAfterEnd:
      Play.stage = ReturnStage::StillOpen;
      if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    case ReturnStage::StillOpen:
      return;
  }
}

TEST_F(CountedLink, ReturnPressesCloseOnceTheRunHasEndedAndNothingBefore) {
  SetBulkModel(vkd752::BulkTransfers);
  SetActiveConfigModel(vkd752::ConfigFileData);
  BindLiveConfigHeader();
  wchar_t folder[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, folder);
  ConfigNames.CurrentConfigPath = std::wstring(folder) + L"bulk_run_test.cfg";  // the closing saves it
  LetRunEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Play = ReturnPlay{};
  const UINT_PTR timer = SetTimer(nullptr, 0, 15, PlayReturn);
  EXPECT_EQ(RunProgressDialog(nullptr, WriteAllOperation, RunThatEndsWhenLetGo), IDCANCEL);
  KillTimer(nullptr, timer);
  SetEvent(LetRunEnd);
  StopWorker();
  CloseHandle(LetRunEnd);
  DeleteFileW(ConfigNames.CurrentConfigPath.c_str());
  ConfigNames.CurrentConfigPath.clear();
  ASSERT_NE(Play.stage, ReturnStage::PressedWhileWorking) << "Return while the run worked closed the dialog";
  ASSERT_TRUE(RunReturned) << "the run did not end";
  EXPECT_TRUE(Play.stage == ReturnStage::PressedAfterEnd)
      << "Return after the run's end went to " << vkdtest::WideToUtf8(Play.focusAtEnd) << " and left the dialog open";
}

DWORD WINAPI TwoHundredTransactions(void*) {
  for (int i = 0; i < 200; ++i) {
    // Both threads prepare the same request: the shared context stays valid.
    EXPECT_EQ(PrepareValueRequest(vkd752::kSP, vkd752::kNoIndexTag, WriteOperation), FrameBuilt);
    TransferOutcome unshown;
    RunTransaction(unshown);
  }
  return 0;
}

TEST_F(CountedLink, TwoThreadsNeverTransferAtOnce) {
  HANDLE threads[2];
  for (HANDLE& thread : threads) thread = CreateThread(nullptr, 0, TwoHundredTransactions, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, 60000), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  EXPECT_EQ(Requests, 400);
  EXPECT_EQ(MostInside, 1);
}

// ---- The dialog's Cancel / Close ----

std::atomic<bool> EndRunFirst{false};
int ExitCommands = 0;

LRESULT CALLBACK MainStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CMD_EXIT) ++ExitCommands;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Ends (as the closing sequence does) or keeps working, then presses the button.
DWORD WINAPI PressButtonRun(void*) {
  while (!ProgressDialogWindow) Sleep(1);
  if (EndRunFirst) {
    BulkRunEnded = true;
    ReleaseWorkerSlot();
  }
  PostMessageW(ProgressDialogWindow, WM_COMMAND, IDCANCEL, 0);
  if (!EndRunFirst)
    while (!BulkRunStopped()) Sleep(5);
  return 0;
}

struct ButtonCase {
  const char* name;
  bool runEnded;
  int exitState;
  int closeAfterRun;
  int expectedExitState;
  int expectedExitCommands;
};

// ---- Worker threads made ahead of their start ----

std::atomic<int> FirstRuns{0};
std::atomic<int> OtherRuns{0};
std::atomic<int> OperationSeen{0};

DWORD WINAPI CountFirstRun(LPVOID operation) {
  OperationSeen = *static_cast<volatile int*>(operation);
  ++FirstRuns;
  return 0;
}

DWORD WINAPI CountOtherRun(LPVOID operation) {
  OperationSeen = *static_cast<volatile int*>(operation);
  ++OtherRuns;
  return 0;
}

bool WorkerEnds() {
  for (int i = 0; i < 500 && WorkerSlotBusy(); ++i) Sleep(10);
  return !WorkerSlotBusy();
}

// Each start hands its routine to the thread the previous start made ahead: that thread runs
// the routine of the start it serves, once, and nothing while it waits.
TEST(Worker, EveryStartRunsItsOwnRoutineOnceAndAThreadMadeAheadRunsNothingWhileItWaits) {
  struct Case {
    const char* name;
    LPTHREAD_START_ROUTINE routine;
    int operation;
    int expectedFirstRuns;
    int expectedOtherRuns;
  };
  const Case cases[] = {
      {"a first start", CountFirstRun, WriteChangedOperation, 1, 0},
      {"another routine next", CountOtherRun, WriteAllOperation, 0, 1},
      {"the first routine again", CountFirstRun, ReadAllOperation, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstRuns = OtherRuns = OperationSeen = 0;
    ASSERT_TRUE(StartWorker(c.routine, c.operation));
    ASSERT_TRUE(WorkerEnds());
    Sleep(100);  // time enough for a waiting thread that would wrongly run a routine
    EXPECT_EQ(FirstRuns, c.expectedFirstRuns);
    EXPECT_EQ(OtherRuns, c.expectedOtherRuns);
    EXPECT_EQ(OperationSeen, c.operation);
  }
}

TEST(ProgressDialog, ARunWhoseOwnerIsGoneNeverStarts) {
  HWND gone = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(gone);
  DestroyWindow(gone);
  FirstRuns = 0;
  EXPECT_EQ(RunProgressDialog(gone, ReadAllOperation, CountFirstRun), 0);
  ASSERT_TRUE(WorkerEnds());
  Sleep(100);
  EXPECT_EQ(FirstRuns, 0);
}

TEST(ProgressDialog, CancelAndCloseLeaveTheExitStateAsTheRunRequires) {
  const ButtonCase cases[] = {
      {"Close after a /write run", true, 1, 0, 0, 0},
      {"Close after a /read run", true, 2, 0, 0, 0},
      {"Close after a /read /close run", true, 2, 1, 0, 0},
      {"Cancel of /read with /close", false, 2, 1, 205, 1},
      {"Cancel of /read without /close", false, 2, 0, 2, 1},
      {"Cancel of an ordinary run", false, 0, 0, 0, 0},
      {"Close keeps a link result", true, 202, 1, 202, 1},
  };
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = MainStandIn;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"BulkRunTestMain";
  RegisterClassW(&windowClass);
  HWND main = CreateWindowW(L"BulkRunTestMain", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(main);
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLinkState();
    MainWindow = main;
    ::Run.ExitState = c.exitState;
    CloseAfterRun = c.closeAfterRun;
    EndRunFirst = c.runEnded;
    ExitCommands = 0;
    EXPECT_EQ(RunProgressDialog(nullptr, ReadAllOperation, PressButtonRun), IDCANCEL);
    MSG message;
    while (PeekMessageW(&message, main, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(::Run.ExitState, c.expectedExitState);
    EXPECT_EQ(ExitCommands, c.expectedExitCommands);
    EXPECT_EQ(ProgressDialogWindow, nullptr);
    EXPECT_FALSE(WorkerSlotBusy());
  }
  CloseAfterRun = 0;
  DestroyWindow(main);
}

// A run may reach its closing before its dialog has been made (the run starts first): what it
// showed and its "Закрыть" must still reach the dialog.
DWORD WINAPI ClosesAtOnce(void*) {
  SetBulkCaption(L"Запись измененных параметров");
  StepBulkProgress(2);
  MarkProgressClosable();
  BulkRunEnded = true;
  ReleaseWorkerSlot();
  return 0;
}

TEST(ProgressDialog, ARunThatEndsBeforeItsDialogIsMadeShowsAndClosesInIt) {
  ResetLinkState();
  SetBulkModel(vkd752::BulkTransfers);
  ASSERT_TRUE(bulktest::StartWatching());
  bulktest::Watch = bulktest::DialogWatch{};
  const UINT_PTR timer = SetTimer(nullptr, 0, 15, bulktest::PollDialog);
  RunProgressDialog(nullptr, WriteChangedOperation, ClosesAtOnce);
  KillTimer(nullptr, timer);
  bulktest::StopWatching();
  EXPECT_TRUE(bulktest::Watch.ended);
  EXPECT_GT(bulktest::Watch.closableAt, 0.0) << "the button came to read \"Закрыть\"";
  EXPECT_EQ(bulktest::Watch.captions, std::vector<std::wstring>{L"Запись измененных параметров"});
  EXPECT_EQ(bulktest::Watch.steps, 2);
  EXPECT_FALSE(WorkerSlotBusy());
}

}  // namespace
