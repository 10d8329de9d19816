/*
 * Answers the link layer's calls with the shell's boxes, logs, progress and stop actions.
 * Run.ExitState steers much of it: it first holds the kind of option run and is later overwritten
 * with the outcome, so the order of the calls matters. LinkFailed asks the user and, on a no, goes
 * to AbandonLink, which winds down the worker, the registration and the autotuning. Boxes mostly
 * go over BoxOwner(), which depends on the calling thread.
 */
#include "shell/transfer/shell_link_host.h"

#include <commctrl.h>

#include "shell/config/command_line.h"
#include "link/device_errors.h"
#include "link/error_log.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "shell/autotune/autotune_dialog.h"
#include "shell/transfer/box_owner.h"
#include "shell/transfer/transfer_display.h"
#include "shell/bulk/bulk_run.h"
#include "shell/app/command_ids.h"
#include "shell/app/main_window_state.h"
#include "shell/app/program_settings.h"
#include "shell/pages/page_host.h"
#include "shell/bulk/progress_dialog.h"
#include "shell/bulk/progress_feed.h"
#include "shell/app/toolbar_status.h"
#include "shell/pages/value_fields.h"
#include "shell/registration/registration.h"
#include "shell/transfer/worker_slot.h"

namespace {

const wchar_t kLinkFailureQuestion[] =
    L"Программа не получила ответной квитанции от прибора,  \n"
    L"возможно отсутствует связь. Продолжить?  ";
const wchar_t kLinkFailureCaption[] = L"  Конфигуратор - ошибка связи";

// Exit states of option runs.
constexpr int kUnansweredExitState = ExitCode::NoAnswer;              // a transfer went unanswered
constexpr int kDeviceErrorExitState = ExitCode::InstrumentError;      // an error was reported ("/read", "/write")
constexpr int kAbortedExitState = ExitCode::Aborted;                  // unanswered, and the user gave the link up
constexpr int kWrongInstrumentExitState = ExitCode::WrongInstrument;  // another model or firmware on the line
// The instrument is busy with another task: attribute replies may say so quietly.
constexpr int kOtherTaskRunning = 65;
// The instrument refuses a combination of values: the models explain it for some parameters.
constexpr int kCombinationRefused = 71;

// True only until the first outcome replaces the run's kind in ExitState; after that, a further
// device error leaves the state as it is.
bool IsReadOrWriteRun() { return Run.ExitState == ExitCode::WriteRun || Run.ExitState == ExitCode::ReadRun; }

// Any one reason is enough: a running worker, a live autotune timer, a record the model keeps
// silent, or code 65 on an attribute when the model asks for that.
bool GeneralBoxSuppressed(int record, int side, int code) {
  const LinkModel& m = Model();
  return IsWorkerRunning() || Run.AutotuneTimer != 0 || m.silentBoxRecords.Contains(record) ||
         (m.silentCode65OnAttributes && code == kOtherTaskRunning && side == AttributeSide);
}

// Posted, so the exit command is handled from the message loop and the caller still finishes its
// own work first. Without a main window nothing happens.
void PostExit() {
  if (MainWindow) PostMessageW(MainWindow, WM_COMMAND, CMD_EXIT, 0);
}

}  // namespace

std::wstring ShellLinkHost::MakerSite() { return ReadMakerSite(); }

int ShellLinkHost::ShowBox(const wchar_t* text, const wchar_t* caption, UINT type) {
  return ShowBox(BoxOwner(), text, caption, type);
}

int ShellLinkHost::ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}

void ShellLinkHost::LinkFailed() {
  // A message box runs its own message loop, in which timers still fire; polling stops first so
  // that no poll starts another transfer behind the question.
  if (Run.AutotuneActive == 1) {
    StopAutotunePoll();
    Run.AutotuneStartedFromPage = 0;
    Run.AutotuneTimer = 0;
    Run.AutotuneResultsPass = 0;
  }
  const int answer = ShowBox(BoxOwner(), kLinkFailureQuestion, kLinkFailureCaption, MB_ICONQUESTION | MB_YESNO | MB_TOPMOST);
  if (answer == IDNO) AbandonLink();
  // Tested again because AbandonLink clears the flag: after a no the polling stays off, after a
  // yes it resumes.
  if (Run.AutotuneActive == 1) {
    StartAutotunePoll();
    Run.AutotuneResultsPass = 0;
  }
}

void ShellLinkHost::DeviceError(const DeviceErrorReport& report) {
  // A report with an explanation gets no general box here. The error text and the exit state below
  // are recorded even when no box is shown.
  if (!report.explanation && !GeneralBoxSuppressed(report.record, report.side, report.code))
    ShowBox(BoxOwner(), report.message.c_str(), report.caption.c_str(), MB_OK | MB_ICONWARNING);

  Report.LastErrorText = report.message;
  if (IsReadOrWriteRun()) Run.ExitState = kDeviceErrorExitState;
  // Tested after the change above, so a read or write run logs the error; a state equal to Success
  // logs nothing.
  if (Run.ExitState != ExitCode::Success) AppendErrorLogLine(kMessageLine);
}

// The model's own explanation comes first, over the page; the general text for code 71 follows
// unless it is suppressed. With a worker running neither appears.
void ShellLinkHost::ExplainRefusal(const Code71Box& box, TransferSide transferSide) {
  if (IsWorkerRunning()) return;
  ShowBox(CurrentPage, Utf8ToWide(box.text).c_str(), Utf8ToWide(box.caption).c_str(), MB_OK | MB_ICONWARNING);
  const int side = transferSide == TransferSide::Attribute ? AttributeSide : ValueSide;
  if (!GeneralBoxSuppressed(box.record, side, kCombinationRefused))
    ShowBox(BoxOwner(), DeviceErrorReportText(box.record, side, kCombinationRefused).c_str(),
            DeviceErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
}

void ShellLinkHost::LinkTransferEnded(const TransferOutcome& outcome) { ShowTransferStatus(outcome); }

void ShellLinkHost::TransferUnanswered(int side) {
  // State 0 means there is no option run to report on, so neither the state nor the log is
  // touched.
  if (Run.ExitState == 0) return;
  // Only the state set without a log file makes AbandonLink end the program. With a log file the
  // run takes the device error state, and giving the link up merely stops the work.
  Run.ExitState = ErrorLogPath.empty() ? kUnansweredExitState : kDeviceErrorExitState;
  AppendErrorLogLine(side == AttributeSide ? kUnansweredAttributeLine : kUnansweredValueLine);
}

void ShellLinkHost::AbandonLink() {
  // Applies to an option run whose transfer went unanswered. The exit is only posted, so the steps
  // after this block still run.
  if (Run.ExitState == kUnansweredExitState) {
    Run.ExitState = kAbortedExitState;
    if (IsRegistrationRunning()) ReleaseBus();
    if (IsWorkerRunning()) StopWorkerInSlot();
    PostExit();
  }
  // Asked afresh, since the block above may already have stopped the worker. The progress window
  // is made closable before the stop.
  if (IsWorkerRunning()) {
    MarkProgressClosable();
    if (IsRegistrationRunning()) ReleaseBus();
    StopWorkerInSlot();
  }
  if (IsRegistrationRunning()) StopRegistration();
  // Clearing AutotuneActive also tells LinkFailed, which called this, not to restart the polling.
  if (Run.AutotuneActive == 1) {
    ShowAutotuneStopped();
    Run.AutotuneActive = 0;
    Run.AutotuneResultsPass = 0;
  }
}

void ShellLinkHost::WrongInstrumentForRun() {
  // Replaces whatever the state held, including an earlier error, before the exit is posted.
  Run.ExitState = kWrongInstrumentExitState;
  PostExit();
}

void ShellLinkHost::LinkLostWhileAutotuning() { ShowAutotuneLinkLost(false); }

void ShellLinkHost::LogTransferLine(const std::wstring& line) {
  // Once the bulk run is stopped, late lines from its transfers are dropped.
  if (!BulkRunStopped()) AppendBulkLogLine(line);
}

void ShellLinkHost::StepProgress() {
  if (!BulkRunStopped()) StepBulkProgress(1);
}

// The active page set and its afterKeyRead rule must be in place before the link reads a key;
// neither is tested here.
void ShellLinkHost::ApplyKeyRule(int record) { ActivePageSet->rules.afterKeyRead(record); }

void ShellLinkHost::RecreatePageTooltips() {
  // The leading colons reach the free function; without them the name would mean this member,
  // which takes no arguments.
  if (CurrentPage) ::RecreatePageTooltips(CurrentPage, AppInstance);
}

// One answer serves both kinds of background work: a request to stop the registration or the
// worker is enough.
bool ShellLinkHost::StopRequested() { return RegistrationStopRequested() || WorkerStopRequested(); }

void ShellLinkHost::TakeBus(DWORD timeoutMs) { ::TakeBus(timeoutMs); }

void ShellLinkHost::ReleaseBus() { GiveBackBus(); }

void ShellLinkHost::StopWorkerInSlot() { StopWorker(); }

void ShellLinkHost::MarkProgressClosable() { ::MarkProgressClosable(); }

void ShellLinkHost::StopRegistration() { StopRegistrationForLink(); }
void ShellLinkHost::StopAutotunePoll() { StopAutotunePolling(); }
void ShellLinkHost::StartAutotunePoll() { RestartAutotunePolling(); }
// Passes true where LinkLostWhileAutotuning passes false; both end in the same display function.
void ShellLinkHost::ShowAutotuneStopped() { ShowAutotuneLinkLost(true); }

ShellLinkHost& ConfiguratorLinkHost() {
  // Built on the first call and kept until exit, so callers share one host and may hold the
  // reference.
  static ShellLinkHost host;
  return host;
}
