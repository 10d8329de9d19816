// The autotuning dialog and its three workers. The workers transfer and hand everything a
// window shows to the dialog's thread (AtShow / AtButtons / AtPassDone); the poll timer's step
// runs in the dialog's thread itself.
#include "shell/autotune/autotune_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "shell/config/command_line.h"
#include "link/attribute_transfers.h"
#include "link/frame_codec.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "shell/app/command_ids.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/autotune/autotune_ids.h"
#include "shell/bulk/bulk_run.h"
#include "shell/bulk/bulk_run_internal.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/value_fields.h"
#include "shell/registration/registration.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/box_owner.h"

namespace {

constexpr UINT_PTR kPollTimer = 101;
constexpr UINT kPollMs = 1100;
constexpr DWORD kStepPauseMs = 14;
constexpr DWORD kThreadSettleMs = 250;
constexpr DWORD kRunningTextPauseMs = 150;
constexpr int kMaxSettings = 8;

// Exit states of an "/at" run.
constexpr int kAutotuneRunning = ExitCode::AutotuneRun;
constexpr int kAutotuneSucceeded = ExitCode::Success;
constexpr int kAutotuneAborted = ExitCode::Aborted;
constexpr int kRegulatorStopped = ExitCode::RegulatorStopped;
constexpr int kAutotuneFailed = ExitCode::AutotuneFailed;

const wchar_t kStartText[] = L"Запустить автонастройку";
const wchar_t kStopText[] = L"Остановить автонастройку";
const wchar_t kRunningStatus[] = L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА";
const wchar_t kFinishedStatus[] = L"АВТОНАСТРОЙКА ЗАВЕРШЕНА";
const wchar_t kFailedStatus[] = L"АВТОНАСТРОЙКА ЗАКОНЧЕНА НЕУДАЧНО";
const wchar_t kStoppedStatus[] = L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА";
const wchar_t kLinkLostStatus[] = L"нет связи с прибором";

// Messages from the workers to the dialog.
enum : UINT {
  AtShow = WM_APP + 1,  // wParam: field id | shown-as flags; lParam: record
  AtButtons,            // wParam: ButtonsOn, ButtonsOff or ButtonsOffStarting
  AtPassDone,           // wParam: the pass; lParam: 1 when the pass did what it set out to do
  AtStatusText,         // lParam: the status text
};
constexpr WPARAM kSwitchText = 0x10000;        // the switch's text with two leading blanks
constexpr WPARAM kSwitchTextRestored = 0x20000;  // ... with one
enum : WPARAM { ButtonsOff, ButtonsOn, ButtonsOffStarting };
enum : WPARAM { StartPass, ResultsPass, ReadValuesPass, RestorePass };

HWND Dialog = nullptr;
char SavedValues[kMaxSettings][sizeof(WorkTable[0].value)];

// SP and Pv0 follow the pages' parameter commands; the settings' fields are there for their
// hints only (no button).
constexpr int kCommandParams = 2;
PageParam DialogParams[kCommandParams + 2 * kMaxSettings];
PageProtocol DialogProtocol{DialogParams, 0};

const AutotuneModel& Tuning() { return Configurator().autotune; }

int FieldOf(int row, bool after) {
  const int own = Tuning().settings[row].beforeField;
  const int before = own != 0  ? own
                     : row < 4 ? IDC_AT_BEFORE_FIRST + 2 * row
                               : IDC_AT_SWITCH_BEFORE + 2 * (row - 4);
  return before + (after ? 1 : 0);
}

bool Shown(int row) { return !Tuning().settings[row].hidden; }

bool FieldUsed(int before) {
  for (int row = 0; row < Tuning().settingCount; ++row)
    if (Shown(row) && FieldOf(row, false) == before) return true;
  return false;
}

// CP and ramP share the fifth row's place: the model shows one of them at most.
void HideUnusedFifthRow(HWND dialog) {
  for (const auto& row : {std::pair{IDC_AT_CP_BEFORE, IDC_AT_CP_LABEL}, std::pair{IDC_AT_SWITCH_BEFORE, IDC_AT_SWITCH_LABEL}})
    if (!FieldUsed(row.first))
      for (int id : {row.first, row.first + 1, row.second}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}
bool HasHeldValue() { return Tuning().heldValueRecord != 0; }

HWND PageControl(int id) { return CurrentPage ? GetDlgItem(CurrentPage, id) : nullptr; }

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool Succeeded(const TransferOutcome& t) { return t.frame == FrameBuilt && t.result == LinkAccepted; }

// What a request of the dialog reports: its failure line in the transfer error log and, where
// the model's status follows the steps, the step's text there (after a failed write, the log).
void ReportStep(int record, int kind, const TransferOutcome& t) {
  const bool write = kind == WriteOperation;
  const std::wstring name = Utf8ToWide(ParamMnemonic(record)) + L" ";
  const bool failed = !Succeeded(t);
  if (failed) {
    const wchar_t* prefix = t.frame != FrameBuilt ? L"ошибка при формировании параметра "
                            : write               ? L"ошибка при записи параметра "
                                                  : L"ошибка при чтении параметра ";
    TransferErrorLog.AppendWide(prefix + name + L"\n");
  }
  if (!Tuning().statusShowsSteps || !Dialog) return;
  const std::wstring text =
      failed && write ? TransferErrorLog.Wide() : (write ? L"Запись параметра " : L"Чтение параметра ") + name;
  SendMessageW(Dialog, AtStatusText, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// `control` shows the value (the dialog's thread); without one, only the status bar does.
TransferOutcome Transfer(int record, uint16_t tag, int kind, HWND control = nullptr) {
  const BoxOwnerScope boxes(Dialog);
  const TransferOutcome t = TransferValue({record, tag, kind, control != nullptr});
  if (control) ApplyTransferOutcome(control, t);
  else ShowTransferStatus(t);
  return t;
}

// A request of the workers and of the opening's reads, reported as a step.
TransferOutcome TransferStep(int record, uint16_t tag, int kind) {
  const TransferOutcome t = Transfer(record, tag, kind);
  ReportStep(record, kind, t);
  return t;
}

void SelectPageAutotuneList() {
  if (HWND list = PageControl(Tuning().pageAutotuneList))
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(ValueOf(Tuning().autotuneRecord)), 0);
}

void PostMainCommand(unsigned command) {
  if (MainWindow) PostMessageW(MainWindow, WM_COMMAND, command, 0);
}

void SetStatus(const wchar_t* text) { SetDlgItemTextW(Dialog, IDC_AT_STATUS, text); }

// The record's value text and colour in `field` (dialog thread).
void ShowRecord(int field, int record, WPARAM shownAs) {
  HWND control = GetDlgItem(Dialog, field);
  std::wstring text = Cp1251ToWide(WorkTable[record].value);
  if (shownAs & (kSwitchText | kSwitchTextRestored)) {
    text = ValueOf(record) == 1 ? L" on - вкл." : L" oFF - выкл.";
    if (shownAs & kSwitchText) text.insert(0, L" ");
  }
  SetWindowTextW(control, text.c_str());
  PaintStatusColour(control, ParamInfoTable[record].valueColour);
}

void EnableButtons(bool on) {
  for (int id : {IDC_AT_START_STOP, IDC_AT_CLOSE, IDC_AT_SP, IDC_AT_PV0}) EnableWindow(GetDlgItem(Dialog, id), on);
}

void StartPoll() {
  Run.AutotuneTimer = SetTimer(Dialog, kPollTimer, kPollMs, nullptr);
}
void StopPoll() {
  KillTimer(Dialog, kPollTimer);
  Run.AutotuneStartedFromPage = 0;
  Run.AutotuneTimer = 0;
}

// A read or written SP is the page's SP too.
void AfterParamTransfer(HWND dialog, const PageParam*, int record, int) {
  HWND pageField = PageControl(Tuning().pageSetpointField);
  if (record != Tuning().setpointRecord || !pageField) return;
  wchar_t text[32] = L"";
  GetDlgItemTextW(dialog, IDC_AT_SP_FIELD, text, 32);
  SetWindowTextW(pageField, text);
  PaintStatusColour(pageField, ParamInfoTable[record].valueColour);
}

// A setpoint of an input shown without decimals takes whole numbers only.
bool RefuseSetpointWrite(HWND dialog, const PageParam& param) {
  const CommandParam& command = CurrentCommandParam();
  if (param.record != Tuning().setpointRecord || command.control != GetDlgItem(dialog, IDC_AT_SP_FIELD))
    return false;
  // Tag 0 and the model's tag without index are input 1, tag 1 input 2.
  const uint16_t tag = command.tag;
  const int input = tag == 1 ? 1 : tag == 0 || tag == Tuning().plainTag ? 0 : -1;
  if (input < 0 || std::atoi(WorkTable[Model().decimalPointRecord[input]].value) != 0) return false;
  return RefuseNonIntegerValue();
}

void BuildDialogProtocol() {
  const AutotuneModel& m = Tuning();
  int count = 0;
  DialogParams[count++] = PageParam{IDC_AT_SP, IDC_AT_SP_FIELD, m.setpointRecord, m.plainTag, ParamShape::Field, 0, 0, true};
  if (HasHeldValue())
    DialogParams[count++] =
        PageParam{IDC_AT_PV0, IDC_AT_PV0_FIELD, m.heldValueRecord, m.plainTag, ParamShape::Field, 0, 0, true};
  for (int row = 0; row < m.settingCount; ++row)
    for (bool after : {false, true})
      if (Shown(row))
        DialogParams[count++] =
            PageParam{0, FieldOf(row, after), m.settings[row].record, m.settings[row].channelTag, ParamShape::Field};
  DialogProtocol = PageProtocol{DialogParams, count, AfterParamTransfer};
  DialogProtocol.refuseWrite = RefuseSetpointWrite;
}

// ---------------------------------------------------------------------------
// The workers

void Show(int field, int record, WPARAM shownAs = 0) {
  SendMessageW(Dialog, AtShow, static_cast<WPARAM>(field) | shownAs, record);
}

void ReadInto(int field, int record, uint16_t tag, WPARAM shownAs = 0) {
  TransferStep(record, tag, ReadOperation);
  Show(field, record, shownAs);
  Sleep(kStepPauseMs);
}

void ReadSettings(bool afterColumn) {
  const AutotuneModel& m = Tuning();
  for (int row = 0; row < m.settingCount && !WorkerStopRequested(); ++row) {
    const AutotuneSetting& s = m.settings[row];
    if (s.hidden) {
      TransferStep(s.record, s.channelTag, ReadOperation);
      Sleep(kStepPauseMs);
      continue;
    }
    ReadInto(FieldOf(row, afterColumn), s.record, s.channelTag, s.shownAsSwitch ? kSwitchText : 0);
  }
}

void ReadStartValues() {
  ReadInto(IDC_AT_SP_FIELD, Tuning().setpointRecord, Tuning().plainTag);
  if (HasHeldValue()) ReadInto(IDC_AT_PV0_FIELD, Tuning().heldValueRecord, Tuning().plainTag);
}

// Every worker's end: the bus back, the dialog told, the slot left and, in an option run that
// no longer needs it, the port.
DWORD Finish(WPARAM pass, bool done) {
  GiveBackBus();
  SendMessageW(Dialog, AtPassDone, pass, done ? 1 : 0);
  ReleaseWorkerSlot();
  ReleaseOptionRunPort();
  return 0;
}

DWORD WINAPI AutotuneStartThread(LPVOID) {
  const AutotuneModel& m = Tuning();
  const bool results = Run.AutotuneResultsPass == 1;
  TakeBus(kShortBusWait);
  TransferErrorLog.Clear();
  SendMessageW(Dialog, AtButtons, ButtonsOffStarting, 0);
  Sleep(kThreadSettleMs);
  // After a failed tuning there are no results to show.
  if (!results || ParamInfoTable[m.measuredRecord].valueColour == ReadColour) ReadSettings(results);
  ReadStartValues();
  if (results || WorkerStopRequested()) {
    SendMessageW(Dialog, AtButtons, ButtonsOn, 0);
    return Finish(ResultsPass, true);
  }

  for (int row = 0; row < m.settingCount; ++row) {
    const int record = m.settings[row].record;
    std::memcpy(SavedValues[row], WorkTable[record].value, sizeof(SavedValues[row]));
    ParamInfoTable[record].valueColour = PlainColour;
    if (Shown(row)) SendMessageW(Dialog, AtShow, static_cast<WPARAM>(FieldOf(row, true)), -1);
  }
  std::strcpy(WorkTable[m.autotuneRecord].value, "1");
  const TransferOutcome start = Transfer(m.autotuneRecord, m.plainTag, WriteOperation);
  // Only a tuning the instrument took is watched: a refused or unanswered start is a failure.
  const bool started = Succeeded(start) && ParamInfoTable[m.autotuneRecord].valueColour == WrittenColour;
  if (started) Run.AutotuneActive = 1;
  // The buttons come back with the pass's end (PassDone), once the tuning is marked: a click
  // before that would start a second pass over this one.
  return Finish(StartPass, started);
}

DWORD WINAPI AutotuneReadValuesThread(LPVOID) {
  TakeBus(kShortBusWait);
  TransferErrorLog.Clear();
  SendMessageW(Dialog, AtButtons, ButtonsOff, 0);
  Sleep(kThreadSettleMs);
  ReadSettings(Run.AutotuneResultsPass == 1);
  ReadStartValues();
  GiveBackBus();
  SendMessageW(Dialog, AtButtons, ButtonsOn, 0);
  return Finish(ReadValuesPass, true);
}

DWORD WINAPI AutotuneRestoreThread(LPVOID) {
  const AutotuneModel& m = Tuning();
  TakeBus(kShortBusWait);
  TransferErrorLog.Clear();
  for (int row = 0; row < m.settingCount; ++row)
    std::memcpy(WorkTable[m.settings[row].record].value, SavedValues[row], sizeof(SavedValues[row]));
  const bool localControl = KeyParamCache[m.controlModeRecord] == 0;
  for (int row = 0; row < m.settingCount && !WorkerStopRequested(); ++row) {
    const AutotuneSetting& s = m.settings[row];
    if (s.hidden) continue;
    if (s.shownAsSwitch) {
      // The switch is not written back; what the instrument holds is shown.
      TransferStep(s.record, s.channelTag, ReadOperation);
      Show(FieldOf(row, Run.AutotuneResultsPass == 1), s.record, kSwitchTextRestored);
      continue;
    }
    if (s.needsLocalControl && !localControl) continue;
    ShowTransferStatus(WriteParamAttribute(s.record, s.channelTag, false));
    TransferStep(s.record, s.channelTag, WriteOperation);
    Show(FieldOf(row, true), s.record);
    // Reported like a step of a bulk write, to a progress dialog if one is open.
    SetBulkCaption((L"Запись параметра " + Utf8ToWide(ParamMnemonic(s.record)) + L" ").c_str());
    StepBulkProgress(1);
    Sleep(kStepPauseMs);
  }
  Run.AutotuneResultsPass = 0;
  return Finish(RestorePass, true);
}

void StartThread(LPTHREAD_START_ROUTINE routine) { StartWorker(routine, ReadAllOperation); }

// ---------------------------------------------------------------------------
// The dialog's thread

void EndWithExitState(int exitState) {
  Run.ExitState = exitState;
  PostMainCommand(CMD_EXIT);
}

void PassDone(WPARAM pass, bool done) {
  if (pass == StartPass) {
    EnableButtons(true);
    if (!done) {
      SetDlgItemTextW(Dialog, IDC_AT_START_STOP, kStartText);
      SetStatus(kFailedStatus);
      Run.AutotuneStartedFromPage = 0;
      // Nothing is tuning: the tables and the page show At as after a failed tuning.
      std::strcpy(WorkTable[Tuning().autotuneRecord].value, "0");
      SelectPageAutotuneList();
      // An unanswered start (202) failed as well; a run the user gave up stays aborted.
      if (Run.ExitState != 0 && Run.ExitState != kAutotuneAborted) Run.ExitState = kAutotuneFailed;
      return;
    }
    SelectPageAutotuneList();
    StartPoll();
    Run.AutotuneResultsPass = 0;
  } else if (pass == ResultsPass) {
    SetDlgItemTextW(Dialog, IDC_AT_START_STOP, kStartText);
    EnableWindow(GetDlgItem(Dialog, IDC_AT_RESTORE),
                 ParamInfoTable[Tuning().measuredRecord].valueColour == ReadColour);
  }
}

void PollStep() {
  static bool inStep = false;  // the link's question may let another tick in
  if (inStep) return;
  inStep = true;
  const AutotuneModel& m = Tuning();
  TransferErrorLog.Clear();
  SetStatus(L"");
  TakeBus(kShortBusWait);
  bool running = false;
  for (int read = 0; read < 2; ++read) {
    Transfer(m.autotuneRecord, m.plainTag, ReadOperation);
    Sleep(kStepPauseMs);
    running = running || ValueOf(m.autotuneRecord) != 0;
    // The user gave the link up: nothing more goes on the line, and the run stays aborted.
    if (Run.AutotuneTimer == 0) break;
  }
  GiveBackBus();
  if (Run.AutotuneActive == 1) {
    Sleep(kRunningTextPauseMs);
    SetStatus(kRunningStatus);
  }
  if (running || Run.AutotuneTimer == 0) {
    inStep = false;
    return;
  }

  Transfer(m.measuredRecord, m.plainTag, ReadOperation, PageControl(m.pageMeasuredField));
  const bool measured = ParamInfoTable[m.measuredRecord].valueColour == ReadColour;
  SetStatus(measured ? kFinishedStatus : kFailedStatus);
  if (Run.ExitState == kAutotuneRunning) Run.ExitState = measured ? kAutotuneSucceeded : kAutotuneFailed;
  Run.AutotuneActive = 0;
  SelectPageAutotuneList();
  StopPoll();
  Run.AutotuneResultsPass = 1;
  StartThread(AutotuneStartThread);
  inStep = false;
}

// At := 0; true when the instrument took it.
bool WriteStop() {
  std::strcpy(WorkTable[Tuning().autotuneRecord].value, "0");
  return Succeeded(Transfer(Tuning().autotuneRecord, Tuning().plainTag, WriteOperation));
}

void StartStopPressed() {
  if (Run.AutotuneActive == 0) {
    Run.AutotuneResultsPass = 0;
    if (!DeviceConnected()) return;
    SetStatus(L"");
    StartThread(AutotuneStartThread);
    if (Run.ExitState != 0) Run.ExitState = kAutotuneRunning;
    return;
  }
  if (Run.AutotuneTimer != 0) StopPoll();
  Run.AutotuneResultsPass = 0;
  if (!WriteStop()) return;
  SetDlgItemTextW(Dialog, IDC_AT_START_STOP, kStartText);
  SetStatus(kStoppedStatus);
  Run.AutotuneActive = 0;
  SelectPageAutotuneList();
  if (Run.ExitState != 0) Run.ExitState = kAutotuneAborted;
}

void ClosePressed() {
  if (Run.AutotuneTimer != 0) {
    if (ShowBoxOver(Dialog, L"Автонастройка не завершена. Прервать автонастройку?  ",
                    (ModelName + L"  Конфигуратор").c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    WriteStop();
    SelectPageAutotuneList();
    if (Run.ExitState != 0) EndWithExitState(kAutotuneAborted);
  }
  StopWorker();
  WorkerOperation = ReadAllOperation;
  KillTimer(Dialog, kPollTimer);
  Run.AutotuneActive = Run.AutotuneStartedFromPage = Run.AutotuneResultsPass = 0;
  Run.AutotuneTimer = 0;
  ReleaseOptionRunPort();
  EndDialog(Dialog, 0);
  if (Run.ExitState == kAutotuneRunning) EndWithExitState(kAutotuneSucceeded);
}

// The opening's refusals; true when the dialog may go on.
bool MayTune() {
  const AutotuneModel& m = Tuning();
  TakeBus(kShortBusWait);
  TransferErrorLog.Clear();
  TransferStep(m.runStopRecord, m.plainTag, ReadOperation);
  Sleep(kStepPauseMs);
  KeyParamCache[m.runStopRecord] = ValueOf(m.runStopRecord);
  if (m.readsControlModeAtOpen) {
    TransferStep(m.controlModeRecord, m.plainTag, ReadOperation);
    Sleep(kStepPauseMs);
    KeyParamCache[m.controlModeRecord] = ValueOf(m.controlModeRecord);
  }
  GiveBackBus();
  if (KeyParamCache[m.runStopRecord] != 1 || KeyParamCache[m.controlModeRecord] != 0) {
    ParamInfoTable[m.autotuneRecord].valueColour = ErrorColour;
    if (HWND list = PageControl(m.pageAutotuneList)) {
      SendMessageW(list, CB_SETCURSEL, 0, 0);
      PaintStatusColour(list, ErrorColour);
    }
    ShowBoxOver(CurrentPage, L"Для запуска автонастройки необходимо сначала запустить регулятор. ",
                (ModelName + L" редактирование параметра At недоступно ").c_str(), MB_OK | MB_ICONWARNING);
    if (Run.ExitState != 0) EndWithExitState(kRegulatorStopped);
    return false;
  }
  if (IsRegistrationRunning()) {
    const std::wstring caption = L"  " + ModelName + L"  Конфигуратор";
    if (ShowBoxOver(Dialog, L"Запускается автонастройка. Завершить регистрацию?  ", caption.c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ShowBoxOver(Dialog, L"Для запуска автонастройки необходимо закрыть регистрацию.  ", caption.c_str(),
                  MB_OK | MB_ICONINFORMATION);
      return false;
    }
    StopWorker();
    WorkerOperation = NoWorkerOperation;
    StopRegistrationForLink();
  }
  return true;
}

// The SP and Pv0 commands (click, menu choice, read, write): the poll waits for them.
INT_PTR RunParamMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static int depth = 0;  // a click sends the dialog its read or write: the outer command decides
  const bool tuning = depth == 0 && Run.AutotuneActive == 1;
  if (tuning) StopPoll();
  INT_PTR result = 0;
  ++depth;
  const bool handled = HandlePageMessage(dialog, DialogProtocol, message, wParam, lParam, &result);
  --depth;
  if (tuning && Run.AutotuneActive == 1 && Dialog) {
    StartPoll();
    Run.AutotuneResultsPass = 0;
  }
  return handled ? TRUE : FALSE;
}

void InitDialog(HWND dialog) {
  Dialog = dialog;
  BuildDialogProtocol();
  SetWindowTextW(dialog, (L"  " + ModelName + L" Автонастройка").c_str());
  if (!MayTune()) {
    EndDialog(dialog, 0);
    Dialog = nullptr;
    return;
  }
  for (int row = 0; row < Tuning().settingCount; ++row)
    for (bool after : {false, true})
      if (Shown(row)) SendMessageW(dialog, AtShow, static_cast<WPARAM>(FieldOf(row, after)), -1);
  for (int field : {IDC_AT_SP_FIELD, IDC_AT_PV0_FIELD}) SendMessageW(dialog, AtShow, static_cast<WPARAM>(field), -1);
  if (!HasHeldValue())
    for (int id : {IDC_AT_PV0, IDC_AT_PV0_FIELD}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  HideUnusedFifthRow(dialog);

  if (DeviceConnected() && (Run.AutotuneStartedFromPage == 1 || AutoWriteMode)) {
    StartThread(AutotuneStartThread);
  } else {
    SetDlgItemTextW(dialog, IDC_AT_START_STOP, kStartText);
    StartThread(AutotuneReadValuesThread);
  }
  if (Run.ExitState == kAutotuneRunning) {
    // The caller's run: the dialog gets a taskbar button of its own.
    ShowWindow(dialog, SW_HIDE);
    SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ShowWindow(dialog, SW_SHOW);
  }
}

INT_PTR CALLBACK AutotuneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case AtShow: {
      const int field = static_cast<int>(wParam & 0xFFFF);
      if (lParam < 0) {
        SetDlgItemTextW(dialog, field, L"");
        PaintStatusColour(GetDlgItem(dialog, field), PlainColour);
      } else {
        ShowRecord(field, static_cast<int>(lParam), wParam & ~WPARAM{0xFFFF});
      }
      return TRUE;
    }
    case AtButtons:
      if (wParam == ButtonsOffStarting) {
        EnableWindow(GetDlgItem(dialog, IDC_AT_RESTORE), FALSE);
        SetDlgItemTextW(dialog, IDC_AT_START_STOP, kStopText);
      }
      EnableButtons(wParam == ButtonsOn);
      return TRUE;
    case AtPassDone:
      PassDone(wParam, lParam != 0);
      return TRUE;
    case AtStatusText:
      SetStatus(reinterpret_cast<const wchar_t*>(lParam));
      return TRUE;
    case WM_TIMER:
      PollStep();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_AT_START_STOP:
          StartStopPressed();
          return TRUE;
        case IDC_AT_RESTORE:
          if (DeviceConnected()) {
            EnableWindow(GetDlgItem(dialog, IDC_AT_RESTORE), FALSE);
            StartThread(AutotuneRestoreThread);
          }
          return TRUE;
        case IDC_AT_CLOSE:
        case IDCANCEL:
          ClosePressed();
          return TRUE;
        case IDC_AT_SP:
        case IDC_AT_PV0:
        case ReadParamCommand:
        case WriteParamCommand:
          return RunParamMessage(dialog, message, wParam, lParam);
      }
      return FALSE;
    case WM_SETCURSOR:
      ShowParamErrorHintOf(DialogProtocol, reinterpret_cast<HWND>(wParam));
      return FALSE;
    case WM_CLOSE:
      ClosePressed();
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(HatchedDialogBrush);
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<INT_PTR>(WhiteDialogBrush);
    case WM_DESTROY:
      Dialog = nullptr;
      return FALSE;
  }
  // The parameter menu's choice comes back as a message of the protocol's own.
  if (message > AtPassDone && message < 0xC000) return RunParamMessage(dialog, message, wParam, lParam);
  return FALSE;
}

}  // namespace

bool ModelHasAutotune() { return Tuning().runStopRecord != 0; }

void RunAutotuneDialog(HWND owner) {
  if (!ModelHasAutotune() || Dialog) return;
  DialogBoxParamW(AppInstance, MAKEINTRESOURCEW(IDD_AUTOTUNE), owner, AutotuneDlgProc, 0);
}

void StopAutotuneDialog() {
  if (Dialog) SendMessageW(Dialog, WM_COMMAND, IDC_AT_START_STOP, 0);
}

void StopAutotunePolling() {
  if (Dialog) KillTimer(Dialog, kPollTimer);
}

void RestartAutotunePolling() {
  if (Dialog) StartPoll();
}

void ShowAutotuneLinkLost(bool idle) {
  if (!Dialog) return;
  if (idle) SetDlgItemTextW(Dialog, IDC_AT_START_STOP, kStartText);
  SetStatus(kLinkLostStatus);
}
