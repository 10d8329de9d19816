/*
 * Runs bulk reads and writes of instrument parameters on a worker thread while a modal dialog
 * shows the caption, progress bar and failure log. BeginBulkRun comes first: it takes the bus and
 * fixes the direction in the shared Request, which the row steps then fill before each
 * transaction. FinishBulkRun saves the configuration, completes the display and gives the bus
 * back. The steps poll for a stop request, and a stopped run leaves the remaining closing work to
 * the dialog's Cancel.
 */
#include "shell/bulk_run.h"

#include <commctrl.h>
#include <richedit.h>

#include <string>

#include "link/attribute_transfers.h"
#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "link/transaction_state.h"
#include "shell/command_ids.h"
#include "shell/bulk_run_internal.h"
#include "shell/command_line.h"
#include "shell/config_names.h"
#include "shell/config_file.h"
#include "shell/network_address.h"
#include "shell/page_host.h"
#include "shell/progress_dialog.h"
#include "shell/toolbar_status.h"
#include "shell/transfer_error_log.h"
#include "shell/worker_slot.h"

BulkRunHooks BulkHooks;

namespace {

// What each run shows and does at its end.
struct ClosingKind {
  int operation;
  const wchar_t* caption;
  const wchar_t* line;
  // Both write operations name CMD_WRITE_ALL, so either one releases the same button.
  int toolbarButton;
  bool clearsStatusBar;
  bool withInput1TypeRule;
  // CloseAfterRun, set by the command line's close option, takes effect only for kinds with true
  // here; writing the changed parameters ignores it.
  bool honoursCloseAfterRun;
};
constexpr ClosingKind kClosingKinds[] = {
    {ReadAllOperation, L"Чтение завершено", L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО", CMD_READ_ALL, true, true, true},
    {WriteAllOperation, L"Запись завершена", L"ЗАПИСЬ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНА", CMD_WRITE_ALL, true, false, true},
    {WriteChangedOperation, L"Запись завершена", L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА", CMD_WRITE_ALL, false,
     false, false},
};

// Returns null for an operation without a table row, and FinishBulkRun then does nothing.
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

RowLabel LabelOfTag(uint16_t channelTag) {
  return channelTag == kNoIndexTag ? RowLabel::Unnumbered : RowLabel::Numbered;
}

std::wstring Mnemonic(int record) { return Utf8ToWide(ParamMnemonic(record)); }

// " N" on numbered rows (N = tag + 1: the input or the graph point).
std::wstring RowNumber(const BulkRow& row) {
  // Tag 0 gives " 1"; an unnumbered row gives an empty string.
  return row.label == RowLabel::Numbered ? L" " + std::to_wstring(row.channelTag + 1) : std::wstring();
}

void SendText(HWND window, const std::wstring& text) {
  if (window) SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ShowLog() {
  HWND field = ProgressLogField;
  if (!field) return;
  SendText(field, TransferErrorLog.Wide());
  SendMessageW(field, WM_VSCROLL, SB_BOTTOM, 0);
}

void LogFailure(Failure failure, const BulkRow& row) {
  std::wstring line = FailurePrefix(failure) + Mnemonic(row.record);
  // RowNumber brings its own leading blank, so only unnumbered rows need one added here.
  if (row.label == RowLabel::Unnumbered) line += L" ";
  line += RowNumber(row) + L"\n";
  TransferErrorLog.AppendWide(line);
  ShowLog();
}

// Needs a valid record, since it indexes ParamInfoTable directly. OperationKind is left alone: it
// belongs to the whole run and WritesRun reads it.
void FillRequest(const BulkRow& row) {
  Request.ChannelTag = row.channelTag;
  Request.CurrentParamIndex = row.record;
  Request.NameParamIndex = row.record;
  Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[row.record].format);
}

bool WritesRun() { return Request.OperationKind == WriteOperation; }

// The attribute routines report through these while a worker runs.
void LogAttributeFailure(const std::wstring& line) {
  if (BulkRunStopped()) return;
  TransferErrorLog.AppendWide(line);
  ShowLog();
}

void StepForAttribute() {
  if (!BulkRunStopped()) StepBulkProgress(1);
}

// The rules change page controls: they run on the dialog's thread.
void ApplyRulesWithInput1Type(void*) {
  if (BulkHooks.applyParameterRules) BulkHooks.applyParameterRules(true);
}
void ApplyRulesFromAlarmType(void*) {
  if (BulkHooks.applyParameterRules) BulkHooks.applyParameterRules(false);
}

void SendToPage(UINT message) {
  if (HWND page = CurrentPage) SendMessageW(page, message, 0, 0);
}

}  // namespace

void ReleaseOptionRunPort() {
  // The port is closed only in a run with a parent link mode, and only when neither registration
  // nor autotune is still using it.
  if (Run.ParentLinkMode == 0 || IsRegistrationRunning() || Run.AutotuneActive != 0 || !ComPortHandle) return;
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
  PortClosed = 1;
  ReportPortStateToParent(static_cast<unsigned>(Network().port), 1);
}

void ReleaseToolbarButton(int command) {
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_CHECKBUTTON, command, MAKELPARAM(FALSE, 0));
}

bool BulkRunStopped() { return WorkerStopRequested(); }

// Returns true after the full pause and false on a stop. The stop is tested first, so even a zero
// pause reports it. A 50 ms pause sleeps in slices of at most 20, 20 and 10 ms.
bool BulkPause(DWORD milliseconds) {
  // Sliced against a deadline, so that a stop ends a long pause at once and
  // the short ones keep their length.
  constexpr DWORD kSlice = 20;
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    if (BulkRunStopped()) return false;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return true;
    const DWORD left = static_cast<DWORD>(deadline - now);
    Sleep(left < kSlice ? left : kSlice);
  }
}

void SetBulkCaption(const wchar_t* text) { SendText(ProgressDialogWindow, text); }

void SetBulkProgressRange(int maximum) {
  if (HWND bar = ProgressBarWindow) {
    SendMessageW(bar, PBM_SETRANGE32, 0, maximum);
    // The control's default step is 10; with 1, one step stands for one unit of the range.
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
  }
}

void StepBulkProgress(int steps) {
  HWND bar = ProgressBarWindow;
  for (int i = 0; bar && i < steps; ++i) {
    // A step past the end would start the bar over from the beginning: keep it full instead.
    const LRESULT before = SendMessageW(bar, PBM_STEPIT, 0, 0);
    // PBM_STEPIT returns the position before the step, so a smaller position now means the bar
    // wrapped. PBM_GETRANGE with FALSE returns the upper limit.
    if (SendMessageW(bar, PBM_GETPOS, 0, 0) < before)
      SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)), 0);
  }
}

void BeginBulkRun(int operation) {
  // The bus is taken before Request is touched, because transactions work from that shared
  // structure.
  TakeBus(kLongBusWait);
  Request.OperationKind = operation == ReadAllOperation ? ReadOperation : WriteOperation;
  Request.ValueControl = nullptr;
  TransferErrorLog.Clear();
}

// Returns 0 on success, kStepStopped on a stop, or the transaction's error, which is also logged.
// A stop during the final pause does not change the result; the next call reports it.
int TransferRowStep(const BulkRow& row, DWORD pause) {
  if (BulkRunStopped()) return kStepStopped;
  FillRequest(row);
  const bool write = WritesRun();
  if (BuildRequestFrame(nullptr, row.record, write ? WriteOperation : ReadOperation) != FrameBuilt)
    LogFailure(Failure::Frame, row);
  const int result = RunTransaction(nullptr);
  // A transaction cut short by a stop is no failure of the instrument.
  if (BulkRunStopped()) return kStepStopped;
  if (result != 0) LogFailure(write ? Failure::Write : Failure::Read, row);

  SetBulkCaption(((write ? L"Запись параметра " : L"Чтение параметра ") + Mnemonic(row.record) + RowNumber(row)).c_str());
  StepBulkProgress(1);
  BulkPause(pause);
  return result;
}

// Reads one record without touching the caption or the bar. A failed transaction is not logged,
// only returned, and the record's colour is put back so that the read leaves no mark on it.
int SilentRead(int record, uint16_t channelTag) {
  if (BulkRunStopped()) return kStepStopped;
  const BulkRow row{record, channelTag, LabelOfTag(channelTag)};
  FillRequest(row);
  const uint32_t colour = ParamInfoTable[record].valueColour;
  if (BuildRequestFrame(nullptr, record, ReadOperation) != FrameBuilt) LogFailure(Failure::Frame, row);
  const int result = RunTransaction(nullptr);
  BulkPause(kStepPause);
  ParamInfoTable[record].valueColour = colour;
  return BulkRunStopped() ? kStepStopped : result;
}

// A missing routine counts as a stop. Failures are not logged here: the routine reports them
// through AttributeHooks. RequestFormat keeps its earlier value, unlike in FillRequest.
int TransferRowAttribute(const BulkRow& row, AttributeRoutine routine) {
  if (BulkRunStopped() || !routine) return kStepStopped;
  Request.ChannelTag = row.channelTag;
  Request.CurrentParamIndex = row.record;
  Request.NameParamIndex = row.record;
  const int result = routine(nullptr);
  return BulkRunStopped() ? kStepStopped : result;
}

// On false the caller must not write: either the run was stopped, or the address was refused and
// the bus is already given back.
bool CheckNetworkAddressBeforeWrites() {
  if (BulkRunStopped()) return false;
  if (ValidateNetworkAddress(ProgressDialogWindow)) return true;
  GiveBackBus();
  // Posted: the dialog's Cancel waits for this worker, which must return first.
  if (HWND dialog = ProgressDialogWindow) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return false;
}

void FinishBulkRun(int operation, const BulkClosingExtras& extras) {
  const ClosingKind* kind = ClosingOf(operation);
  if (!kind || BulkRunStopped()) return;

  if (kind->clearsStatusBar && StatusBar) SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
  // Saved before the page is told to load, then saved again below with the current page once that
  // load has returned.
  SaveConfigFile(nullptr, ConfigNames.CurrentConfigPath.c_str());
  SendToPage(LoadPageMsg);
  if (extras.afterPageLoad) extras.afterPageLoad();

  SetBulkCaption(kind->caption);
  TransferErrorLog.AppendClosing(WideToCp1251(kind->line));
  ShowLog();
  MarkProgressClosable();
  if (extras.changedItemsLeft > 0) {  // a full bar even when counted differences were not written
    // With a range of 1, the first step fills an empty bar; the second would wrap, so
    // StepBulkProgress sets it back to 1.
    SetBulkProgressRange(1);
    StepBulkProgress(2);
  }
  ReleaseToolbarButton(kind->toolbarButton);
  SaveConfigFile(CurrentPage, ConfigNames.CurrentConfigPath.c_str());
  RunOnDialogThread(kind->withInput1TypeRule ? ApplyRulesWithInput1Type : ApplyRulesFromAlarmType, nullptr);

  // The bus is free before afterBusFree runs, so that hook can take it again.
  GiveBackBus();
  if (extras.afterBusFree) extras.afterBusFree();
  if (BulkRunStopped()) return;  // stopped during the closing: the rest is Cancel's
  // The run is marked ended and its slot released before the port is closed and any exit is
  // posted.
  BulkRunEnded = true;
  ReleaseWorkerSlot();
  ReleaseOptionRunPort();

  if (kind->honoursCloseAfterRun && CloseAfterRun) {
    Sleep(kCloseAfterRunDelay);
    // Posted: Close and Exit stop workers, and this one must return first.
    if (HWND dialog = ProgressDialogWindow) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (Run.MainWindow) PostMessageW(Run.MainWindow, WM_COMMAND, kExitCommand, 0);
  }
}

INT_PTR OpenProgressDialog(HWND owner, int operation) {
  static const bool controlsReady = [] {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    // Loading this library registers the rich edit window classes, which must exist before a
    // dialog containing such a control is created. It stays loaded, and the static makes this
    // happen once.
    return LoadLibraryW(L"riched20.dll") != nullptr;
  }();
  (void)controlsReady;

  // Hooks and WorkerOperation are set first because DialogBoxParamW returns only when the dialog
  // closes.
  BindBulkRunHooks();
  WorkerOperation = operation;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROGRESS), owner, ProgressDlgProc,
                         operation);
}

void BindBulkRunHooks() {
  BindWorkerSlot();
  AttributeHooks.logTransferError = LogAttributeFailure;
  AttributeHooks.stepProgress = StepForAttribute;
  LinkFailure.markProgressClosable = MarkProgressClosable;
  // A releaseBus bound earlier is kept, while the other hooks are overwritten; repeated calls
  // therefore change nothing.
  if (!LinkFailure.releaseBus) LinkFailure.releaseBus = GiveBackBus;
}
