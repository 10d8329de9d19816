// The registration thread: file by file, cycle by cycle, between the bus and the pause.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/page_protocol.h"
#include "shell/registration/registration.h"
#include "shell/registration/registration_history.h"
#include "shell/registration/registration_ids.h"
#include "shell/registration/registration_internal.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "shell/transfer/box_owner.h"

namespace {

// Quiet time between taking the bus and the first read of a cycle.
constexpr DWORD kBusSettleMs = 180;
// Follows each recorded channel, and separates connecting to a file from counting its rows.
constexpr DWORD kStepPauseMs = 14;
// Replaces the interval when the row counter stands exactly at the rows remaining.
constexpr DWORD kLastSamplePauseMs = 500;
const char kNoAnswerText[] = "ош. связь";  // UTF-8

std::wstring Caption(const wchar_t* text) { return ModelName + text; }

void SetDialogCaption(const std::wstring& text) { SetWindowTextW(Reg.dialog, text.c_str()); }

void Box(HWND owner, const wchar_t* text, const std::wstring& caption) {
  MessageBoxW(owner, text, caption.c_str(), MB_OK | MB_ICONWARNING);
}

// Waits `ms` unless the stop comes first. false: stopped.
bool Pause(DWORD ms) {
  // The flag, not the wait's result, tells a stop from a timeout. Pause(0) only tests the flag.
  if (ms) WaitForSingleObject(Reg.wake, ms);
  return !Reg.stop;
}

// The stop is tested before the event is reset, so a stop during the wait leaves BusFreeEvent as
// it was.
bool TakeBusForCycle() {
  HANDLE both[] = {BusFreeEvent, Reg.wake};
  WaitForMultipleObjects(2, both, FALSE, kLongBusWait);
  if (Reg.stop) return false;
  ResetEvent(BusFreeEvent);
  return Pause(kBusSettleMs);
}

void StepProgress() { SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_STEPIT, 0, 0); }

// One step is one inserted row, so `top` is the total of rows, not of cycles.
void SetProgressRange(int top) {
  SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_SETRANGE32, 0, top);
  SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_SETPOS, 0, 0);
  SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_SETSTEP, 1, 0);
}

int CheckedChannelCount() {
  const RegistrationModel& model = Configurator().registration;
  int checked = 0;
  for (int i = 0; i < model.channelCount; ++i)
    if (IsDlgButtonChecked(Reg.dialog, model.channels[i].checkBox) == BST_CHECKED) ++checked;
  return checked;
}

// Fills everything but the date and time, which RunRegistrationCycle sets once for all channels of
// a cycle. A failed read, or a reply that is not a number, still makes a row: its text is shown,
// but the value cell is NULL. The number is then zeroed, as the shared sample would otherwise keep
// the previous channel's.
void FillSample(const RegistrationChannel& channel, const char* valueText, bool failed) {
  RegistrationSample& s = Reg.sample;
  const std::string parameter = channel.parameterText;
  const std::string channelText = WideToCp1251(Utf8ToWide(channel.channelText));
  std::snprintf(s.parameter, sizeof(s.parameter), "%s", parameter.c_str());
  std::snprintf(s.channel, sizeof(s.channel), "%s", channelText.c_str());
  if (failed) {
    std::snprintf(s.value, sizeof(s.value), "%s", WideToCp1251(Utf8ToWide(kNoAnswerText)).c_str());
    s.hasValue = false;
  } else {
    std::snprintf(s.value, sizeof(s.value), "%s", valueText);
    s.hasValue = SampleNumber(s.value, &s.number);
  }
  if (!s.hasValue) s.number = 0;
}

// One channel: read, fill the row, show it, insert it. false: the insert failed.
bool RecordChannel(const RegistrationChannel& channel, bool keepHistory) {
  // The sample is the reply's own text, not the record's table text that page commands share.
  const BoxOwnerScope boxes(Reg.dialog);
  const TransferOutcome transfer = TransferValue({channel.record, channel.channelTag, ReadOperation});
  ShowTransferStatus(transfer);
  const char* text = transfer.text;
  bool failed = transfer.result != 0;
  // A frame that could not be built is logged and shown, and then recorded as a failed read; the
  // recording goes on.
  if (transfer.frame != FrameBuilt) {
    wchar_t notice[96];
    swprintf(notice, 96, L"ошибка при формировании параметра %hs %hs\n", ParamMnemonic(channel.record),
             channel.frameErrorNumber);
    TransferErrorLog.AppendWide(notice);
    Box(nullptr, notice, Caption(L" Регистрация"));
    failed = true;
  }
  FillSample(channel, text, failed);
  // Value fields follow the check boxes at a fixed distance: box 1167 writes to field 1171.
  SetDlgItemTextW(Reg.dialog, channel.checkBox + (IDC_REG_VALUE_FIRST - IDC_REG_CHANNEL_FIRST),
                  Cp1251ToWide(Reg.sample.value).c_str());
  // Stopping takes the same lock, so the connection cannot be closed in the middle of an insert.
  EnterCriticalSection(&Reg.lock);
  const short inserted = Reg.odbc.Insert(Reg.dialog, Reg.sample);
  LeaveCriticalSection(&Reg.lock);
  if (inserted != 0) {
    Box(Reg.dialog, L"Убедитесь что файл XLS ЗАКРЫТ.  ", L"  " + Caption(L" Ошибка записи в таблицу Excel"));
    return false;
  }
  // Sent only after the insert succeeded, so the history shows no row that the file refused.
  if (keepHistory && Reg.history) SendHistoryRow(Reg.history, Reg.sample);
  // The result is not needed: the cycle tests the stop itself before its next channel.
  Pause(kStepPauseMs);
  StepProgress();
  return true;
}

// A failed connection is not reported from here. CountRows then gives 0, and the first Insert
// returns SQL_INVALID_HANDLE, which ends the recording as InsertFailed.
void ConnectFile(const std::wstring& file, int* rowsPresent) {
  EnterCriticalSection(&Reg.lock);
  Reg.odbc.Connect(Reg.dialog, file, RegistrationTableName(), Configurator().registration.channelColumn);
  Sleep(kStepPauseMs);
  *rowsPresent = Reg.odbc.CountRows();
  LeaveCriticalSection(&Reg.lock);
}

void Disconnect() {
  EnterCriticalSection(&Reg.lock);
  Reg.odbc.Disconnect(Reg.dialog);
  LeaveCriticalSection(&Reg.lock);
}

// How a recording ended.
enum class Ending { Finished, Stopped, NoChannel, InsertFailed, NextFileFailed };

// The outer loop takes one file per turn, the inner one a cycle per turn, with `row` counting
// table rows. A file that is already full has a budget of 0, so the inner loop is skipped and the
// next file is started with `remaining` unchanged.
Ending Record() {
  int count = StoredRegistrationCount();
  // A stored 0 is replaced by 32000 measurements and written back, so the setting shows what is
  // used.
  if (count == 0) StoreRegistrationCount(count = kRowsPerFile);
  const DWORD intervalMs = static_cast<DWORD>(StoredRegistrationInterval()) * 1000;
  const int total = count * CheckedChannelCount();
  int remaining = total;
  unsigned long measurement = 1;
  SetProgressRange(total);
  // Kept because Reg.fileName changes with each file, while the numbered names all derive from the
  // first.
  const std::wstring firstFile = Reg.fileName;
  for (int fileNumber = 1;; ++fileNumber) {
    int present = 0;
    ConnectFile(Reg.fileName, &present);
    const int budget = FileRowBudget(remaining, present);
    for (int row = 1; row <= budget;) {
      if (!TakeBusForCycle()) return Ending::Stopped;
      const int result = RunRegistrationCycle();
      // Comes before SetEvent, so the parked command is replayed while the bus is still held. It
      // is left out on a stop and when no channel was checked.
      if (result != 0 && !Reg.stop) ReplayParkedPageCommand();
      // Stands before the returns below, so that none of these endings leaves the bus taken.
      SetEvent(BusFreeEvent);
      if (Reg.stop) return Ending::Stopped;
      if (result == 0) return Ending::NoChannel;
      if (result == 5) return Ending::InsertFailed;
      wchar_t caption[64];
      swprintf(caption, 64, L"  %ls Измерение %lu", ModelName.c_str(), measurement++);
      SetDialogCaption(caption);
      const DWORD cycleMs = Reg.sampleTime;
      // The cycle's own time comes off the interval: 5 s with two channels at 112 ms leaves 4776
      // ms. The comparison comes first because the values are unsigned, and a cycle longer than
      // the interval would wrap to a huge wait.
      const DWORD pause = row < remaining ? (intervalMs > cycleMs ? intervalMs - cycleMs : 0)
                          : row == remaining ? kLastSamplePauseMs : 0;
      if (!Pause(pause)) return Ending::Stopped;
      // Each cycle writes one row per checked channel. If the last box was cleared meanwhile, this
      // adds 0 and the next cycle ends with NoChannel.
      row += CheckedChannelCount();
    }
    remaining -= budget;
    Disconnect();
    if (remaining <= 0) return Ending::Finished;
    // The second file is number 1, as fileNumber is still that of the file just closed.
    Reg.fileName = SplitRegistrationFile(firstFile, fileNumber);
    if (WriteEmptyWorkbook(Reg.fileName, CREATE_ALWAYS) != 0) return Ending::NextFileFailed;
  }
}

}  // namespace

int RunRegistrationCycle() {
  const RegistrationModel& model = Configurator().registration;
  // The boxes are read once per cycle, so a click in the middle of it takes effect with the next
  // one.
  bool checked[8] = {};
  int count = 0;
  for (int i = 0; i < model.channelCount && i < 8; ++i) {
    const RegistrationChannel& channel = model.channels[i];
    checked[i] = IsDlgButtonChecked(Reg.dialog, channel.checkBox) == BST_CHECKED;
    if (checked[i])
      ++count;
    else
      SetDlgItemTextW(Reg.dialog, channel.checkBox + (IDC_REG_VALUE_FIRST - IDC_REG_CHANNEL_FIRST), L"");
  }
  if (count == 0) return 0;
  // Record subtracts this from the interval; three channels at 112 ms make 336.
  Reg.sampleTime = model.sampleMsPerChannel * count;
  const bool keepHistory = IsDlgButtonChecked(Reg.dialog, IDC_REG_KEEP_HISTORY) == BST_CHECKED;
  // One clock reading for the whole cycle: date and time always agree, also across midnight.
  SYSTEMTIME now;
  GetLocalTime(&now);
  FormatSampleTime(now, Reg.sample.date, Reg.sample.time);
  for (int i = 0; i < model.channelCount && i < 8; ++i) {
    if (!checked[i]) continue;
    // The 1 carries no meaning here, since Record tests the stop before it looks at the result.
    if (Reg.stop) return 1;
    if (!RecordChannel(model.channels[i], keepHistory)) return 5;
  }
  return 1;
}

// Runs the recording and then tells the user how it ended. A stopped thread leaves at once,
// without messages and without disconnecting, as the stopper does both the dialog and the
// connection.
DWORD WINAPI RegistrationThread(void*) {
  const Ending ending = Record();
  if (ending == Ending::Stopped) return 0;  // the stopper puts the dialog right

  switch (ending) {
    case Ending::NoChannel:
      Box(nullptr, L"Не выбран параметр.  ", L"  " + Caption(L" Измерения остановлены"));
      SetDialogCaption(Caption(L" Измерения остановлены"));
      break;
    case Ending::InsertFailed:
      Box(nullptr, L"Ошибка записи (5) в файл регистрации XLS. ВЫБЕРИТЕ ФАЙЛ XLS.  ", Caption(L"  ошибка"));
      SetDialogCaption(Caption(L" Измерения остановлены"));
      break;
    case Ending::NextFileFailed:
      Box(nullptr, L"Программа не может создать файл регистрации XLS  ", Caption(L"  ошибка"));
      // Posted, so the dialog closes on its own thread rather than inside this one's call.
      PostMessageW(Reg.dialog, WM_COMMAND, IDCANCEL, 0);
      break;
    default:
      // A range of one step, already taken, shows a full bar however many steps were counted.
      SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_SETRANGE32, 0, 1);
      SendDlgItemMessageW(Reg.dialog, IDC_REG_PROGRESS, PBM_SETPOS, 1, 0);
      SetDialogCaption(L"  " + Caption(L" Измерения завершены"));
      break;
  }
  // Closes the file after NoChannel and InsertFailed. After the other endings Record has already
  // disconnected, and this finds nothing to free.
  Disconnect();
  // The dialog learns of the end on its own thread, which forgets the thread's handle.
  PostMessageW(Reg.dialog, WM_APP, 0, 0);
  return 0;
}
