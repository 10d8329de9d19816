#include "shell/bulk/bulk_run.h"

#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <string>

#include "link/attribute_transfers.h"
#include "link/frame_codec.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/pause_clock.h"
#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "shell/app/command_ids.h"
#include "shell/app/toolbar_status.h"
#include "shell/bulk/bulk_run_internal.h"
#include "shell/bulk/bulk_walk.h"
#include "shell/bulk/progress_dialog.h"
#include "shell/bulk/progress_feed.h"
#include "shell/config/command_line.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/network/network_address.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "shell/app/main_window_state.h"
#include "shell/transfer/box_owner.h"

namespace {

// What each run shows and does at its end.
struct ClosingKind {
  int operation;
  const wchar_t* caption;
  const wchar_t* line;
  int toolbarButton;
  bool clearsStatusBar;
  bool readsEverything;  // marks every page read; a "/read" run saves into the caller's file
  bool honoursCloseAfterRun;
  BulkRules BulkModel::*rules;
};
constexpr ClosingKind kClosingKinds[] = {
    {ReadAllOperation, L"Чтение завершено", L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО", CMD_READ_ALL, true, true, true,
     &BulkModel::readAllRules},
    {WriteAllOperation, L"Запись завершена", L"ЗАПИСЬ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНА", CMD_WRITE_ALL, true, false, true,
     &BulkModel::writeAllRules},
    {WriteChangedOperation, L"Запись завершена", L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА", CMD_WRITE_ALL, false,
     false, false, &BulkModel::writeChangedRules},
};
constexpr int kReadRunExitState = ExitCode::ReadRun;

const ClosingKind* ClosingOf(int operation) {
  for (const ClosingKind& kind : kClosingKinds)
    if (kind.operation == operation) return &kind;
  return nullptr;
}

// The failure the log line reports.
enum class Failure { Frame, Read, Write };

const wchar_t* FailurePrefix(Failure failure) {
  switch (failure) {
    case Failure::Frame: return L"ошибка при формировании параметра ";
    case Failure::Read: return L"ошибка при чтении параметра ";
    default: return L"ошибка при записи параметра ";
  }
}

std::wstring Mnemonic(int record) { return Utf8ToWide(ParamMnemonic(record)); }

// " N" on numbered rows.
std::wstring RowNumber(const BulkRow& row) {
  return row.label == RowLabel::Numbered ? L" " + std::to_wstring(row.number) : std::wstring();
}

void ShowLog() { FeedLog(); }

void LogFailure(Failure failure, const BulkRow& row) {
  std::wstring line = FailurePrefix(failure) + Mnemonic(row.record);
  if (row.label == RowLabel::Unnumbered) line += L" ";
  line += RowNumber(row) + L"\n";
  TransferErrorLog.AppendWide(line);
  ShowLog();
}

// The worker's own request context carries the kind from row to row.
bool WritesRun() { return Request.OperationKind == WriteOperation; }

// The kind the last run started with, for the dialog's thread.
std::atomic<int> StartedRunKind{0};

// One request of a row; an unbuildable frame is logged, and sent or not as the model says.
int TransferRow(const BulkRow& row, int kind) {
  const BoxOwnerScope boxes(nullptr);
  const TransferOutcome transfer = TransferValue({row.record, row.channelTag, kind}, ActiveBulkModel().unbuiltFrames);
  ShowTransferStatus(transfer);
  if (transfer.frame != FrameBuilt) LogFailure(Failure::Frame, row);
  return transfer.result;
}

// The rules change page controls: they run on the dialog's thread.
void RunRules(void* rules) {
  const BulkRules& list = *static_cast<const BulkRules*>(rules);
  for (int i = 0; i < list.count; ++i) list.rules[i]();
}

void MarkEveryPageRead() {
  PageReadMask[0] = AttributeReadMask[0] = 0xFF;
  for (int page = 0; page < ActivePageCount; ++page) {
    SetPageFlags(PageReadMask, page);
    SetPageFlags(AttributeReadMask, page);
  }
}

void SaveIntoCallersFile() {
  if (Run.ExitState == kReadRunExitState && !ConfigNames.CallerConfigPath.empty())
    SaveConfigFile(nullptr, ConfigNames.CallerConfigPath.c_str());
}

void SendToPage(UINT message) {
  if (HWND page = CurrentPage) SendMessageW(page, message, 0, 0);
}

}  // namespace

void AppendBulkLogLine(const std::wstring& line) {
  TransferErrorLog.AppendWide(line);
  ShowLog();
}

void ReleaseOptionRunPort() {
  if (Run.ParentLinkMode == 0 || IsRegistrationRunning() || Run.AutotuneActive != 0 || !ComPortHandle) return;
  SettleLinePause();  // the network program's first request comes as soon as it has the port
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
  PortClosed = 1;
  ReportPortStateToParent(static_cast<unsigned>(Network().port), 1);
}

void ReleaseToolbarButton(int command) {
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_CHECKBUTTON, command, MAKELPARAM(FALSE, 0));
}

bool BulkRunStopped() { return WorkerStopRequested(); }

int BulkRunKind() { return StartedRunKind; }

bool BulkPause(DWORD milliseconds) {
  OweFurtherLinePause(milliseconds);
  return !BulkRunStopped();
}

bool BulkPauseFrom(PauseOrigin origin, DWORD milliseconds) {
  OweLinePause(origin, milliseconds);
  return !BulkRunStopped();
}

void SetBulkCaption(const wchar_t* text) { FeedCaption(text); }
void SetBulkProgressRange(int maximum) { FeedRange(maximum); }
void StepBulkProgress(int steps) { FeedSteps(steps); }

void BeginBulkRun(int operation) {
  TakeBus(kLongBusWait);
  Request.OperationKind = operation == ReadAllOperation ? ReadOperation : WriteOperation;
  StartedRunKind = Request.OperationKind;
  TransferErrorLog.Clear();
}

int TransferRowStep(const BulkRow& row, DWORD pause) {
  if (BulkRunStopped()) return kStepStopped;
  const bool write = WritesRun();
  const int result = TransferRow(row, write ? WriteOperation : ReadOperation);
  const PauseOrigin replied = TransactionPauseOrigin();
  // A transaction cut short by a stop is no failure of the instrument.
  if (BulkRunStopped()) return kStepStopped;
  if (result != 0) LogFailure(write ? Failure::Write : Failure::Read, row);

  const auto captionBlank = ActiveBulkModel().captionBlank;
  const wchar_t* blank = captionBlank && captionBlank(row) ? L" " : L"";
  SetBulkCaption(
      ((write ? L"Запись параметра " : L"Чтение параметра ") + Mnemonic(row.record) + RowNumber(row) + blank).c_str());
  StepBulkProgress(1);
  BulkPauseFrom(replied, pause);
  return result;
}

namespace {

int ReadKeepingColour(const BulkRow& row, bool logFailure) {
  if (BulkRunStopped()) return kStepStopped;
  const int record = row.record;
  const uint32_t colour = ParamInfoTable[record].valueColour;
  const int runKind = Request.OperationKind;
  const int result = TransferRow(row, ReadOperation);
  const PauseOrigin replied = TransactionPauseOrigin();
  Request.OperationKind = runKind;  // the run's kind outlives its silent reads
  if (logFailure && result != 0 && !BulkRunStopped()) LogFailure(Failure::Read, row);
  BulkPauseFrom(replied, kStepPause);
  ParamInfoTable[record].valueColour = colour;
  return BulkRunStopped() ? kStepStopped : result;
}

}  // namespace

int SilentRead(int record) { return SilentRead(BulkRow{record, Model().noIndexTag, RowLabel::Unnumbered}); }
int SilentRead(const BulkRow& row) { return ReadKeepingColour(row, false); }
int SilentReadLogged(const BulkRow& row) { return ReadKeepingColour(row, true); }

void WriteStepWhen(bool send, const BulkRow& row) {
  if (send) {
    TransferRowStep(row);
    return;
  }
  StepBulkProgress();
  BulkPause(kStepPause);
}

int TransferRowAttribute(const BulkRow& row, AttributeRoutine routine) {
  if (BulkRunStopped() || !routine) return kStepStopped;
  const TransferOutcome outcome = routine(row.record, row.channelTag, false);
  ShowTransferStatus(outcome);
  return BulkRunStopped() ? kStepStopped : outcome.sent;
}

bool CheckNetworkAddressBeforeWrites() {
  if (BulkRunStopped()) return false;
  // Only a refused address has a question to ask: otherwise the run goes on while its dialog
  // is still being made.
  if (NetworkAddressFits()) return true;
  WaitForProgressDialog();  // the question's owner, and the Cancel to press
  if (ValidateNetworkAddress(ProgressDialogWindow)) return true;
  GiveBackBus();
  // Posted: the dialog's Cancel waits for this worker, which must return first.
  if (HWND dialog = ProgressDialogWindow) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return false;
}

void FinishBulkRun(int operation, int changedItemsLeft) {
  const ClosingKind* kind = ClosingOf(operation);
  if (!kind || BulkRunStopped()) return;
  FlushProgressFeed();  // the rows' captions and steps before the closing ones

  if (kind->clearsStatusBar) ShowStatusText(0, L"");
  // The same content is saved again, flushed, once the run reads as closable: flushing it
  // twice would only hold the closing line back.
  SaveConfigFile(nullptr, ConfigNames.CurrentConfigPath.c_str(), WriteDurability::Unflushed);
  SendToPage(LoadPageMsg);
  if (kind->readsEverything) MarkEveryPageRead();

  SetBulkCaption(kind->caption);
  TransferErrorLog.AppendClosing(WideToCp1251(kind->line));
  ShowLog();
  MarkProgressClosable();
  if (changedItemsLeft > 0) {  // a full bar even when counted differences were not written
    SetBulkProgressRange(1);
    StepBulkProgress(2);
  }
  FlushProgressFeed();
  ReleaseToolbarButton(kind->toolbarButton);
  SaveConfigFile(CurrentPage, ConfigNames.CurrentConfigPath.c_str());
  BulkRules rules = ActiveBulkModel().*kind->rules;
  RunOnDialogThread(RunRules, &rules);

  GiveBackBus();
  if (kind->readsEverything) SaveIntoCallersFile();
  if (BulkRunStopped()) return;  // stopped during the closing: the rest is Cancel's
  BulkRunEnded = true;
  ReleaseWorkerSlot();
  ReleaseOptionRunPort();

  if (kind->honoursCloseAfterRun && CloseAfterRun) {
    Sleep(kCloseAfterRunDelay);
    // Posted: Close and Exit stop workers, and this one must return first.
    if (HWND dialog = ProgressDialogWindow) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (MainWindow) PostMessageW(MainWindow, WM_COMMAND, CMD_EXIT, 0);
  }
}

INT_PTR OpenProgressDialog(HWND owner, int operation) {
  return RunProgressDialog(owner, operation, BulkRunWorker(operation));
}

INT_PTR RunProgressDialog(HWND owner, int operation, LPTHREAD_START_ROUTINE worker) {
  static const bool controlsReady = [] {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    return LoadLibraryW(L"riched20.dll") != nullptr;
  }();
  (void)controlsReady;

  BindBulkRunHooks();
  WorkerOperation = operation;
  // With an owner that can take the dialog, the run starts at once: its first requests go out
  // while the dialog is made, and what it shows waits in the feed for the dialog. Otherwise the
  // dialog, should it open, starts it.
  const bool startNow = worker && (!owner || IsWindow(owner));
  ProgressRun run{operation, worker, startNow};
  OpenProgressFeed();
  if (startNow) {
    BeginProgressDialogOpening();
    LaunchProgressRun(run);
  }
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROGRESS), owner,
                                         ProgressDlgProc, reinterpret_cast<LPARAM>(&run));
  if (startNow && ProgressDialogOpening()) {
    // The dialog could not be made: nothing would stop or close the run. Released first, as
    // the worker may wait for the dialog.
    EndProgressDialogOpening();
    StopWorker();
  }
  CloseProgressFeed();
  return result;
}

void BindBulkRunHooks() {
  BindWorkerSlot();
}
