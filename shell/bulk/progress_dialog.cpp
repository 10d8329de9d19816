/*
 * Shows the modal dialog of a run and ties its life to that of the worker. The run may start
 * before the dialog exists: an event and the opening thread's id then hold back a worker that
 * needs the window, while queued changes wait in the feed. StartRun publishes the window handles,
 * shows what was queued and releases the waiting worker, or starts the run itself. The one button
 * ends both cases, stopping a run still going or closing after a finished one, and `BulkRunEnded`
 * tells them apart.
 */
#include "shell/bulk/progress_dialog.h"
#include "shell/bulk/progress_feed.h"

#include <commctrl.h>
#include <richedit.h>

#include "link/link_state.h"
#include "shell/bulk/bulk_model.h"
#include "shell/app/command_ids.h"
#include "shell/bulk/bulk_run.h"
#include "shell/bulk/bulk_run_internal.h"
#include "shell/config/command_line.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/app/toolbar_status.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "shell/app/main_window_state.h"

HWND ProgressDialogWindow = nullptr;
HWND ProgressBarWindow = nullptr;
HWND ProgressLogField = nullptr;
HWND ProgressCloseButton = nullptr;
std::atomic<bool> BulkRunEnded{false};

namespace {

// Id of the thread making the dialog, 0 when none is being made.
std::atomic<DWORD> OpeningThread{0};
// Manual reset, so one signal releases every waiting thread, and signalled at first, so nobody
// waits before an opening has begun. Null if the event could not be created, which the callers
// test.
HANDLE DialogOpened() {
  static const HANDLE opened = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return opened;
}

// Lives on the stack of RunOnDialogThread; the message is sent, not posted, so it outlasts the
// handler's use of it.
struct DialogThreadCall {
  void (*action)(void*);
  void* argument;
};

bool OptionRunInProgress() { return Run.ExitState == ExitCode::WriteRun || Run.ExitState == ExitCode::ReadRun; }

// Posted, so the exit command is handled only after the current handler has returned.
void PostExit() {
  if (MainWindow) PostMessageW(MainWindow, WM_COMMAND, CMD_EXIT, 0);
}

// Write changed gets the read-all range here only until its worker has counted the differences.
int BarRangeOf(int operation) {
  const BulkModel& model = ActiveBulkModel();
  if (operation != WriteAllOperation) return model.readAllRange;
  return model.pageBoundRowsOnShow() ? model.writeAllWithPageRange : model.writeAllRange;
}

BOOL StartRun(HWND dialog, const ProgressRun& run) {
  const int range = BarRangeOf(run.operation);
  // The handles are set before the feed is applied below, since changes for a window that is still
  // null are dropped.
  ProgressDialogWindow = dialog;
  ProgressBarWindow = GetDlgItem(dialog, IDC_PROGRESS_BAR);
  ProgressLogField = GetDlgItem(dialog, IDC_PROGRESS_LOG);
  ProgressCloseButton = GetDlgItem(dialog, IDCANCEL);
  SendMessageW(ProgressBarWindow, PBM_SETRANGE32, 0, range);
  SendMessageW(ProgressBarWindow, PBM_SETSTEP, 1, 0);
  SendMessageW(ProgressLogField, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
  // Keeps the log's first letter off the field's border.
  RECT text{};
  GetClientRect(ProgressLogField, &text);
  // Negative amounts shrink the rectangle: a client area of 300 by 100 gives text from (4, 2) to
  // (296, 98).
  InflateRect(&text, -4, -2);
  SendMessageW(ProgressLogField, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));

  if (run.started) {
    // Needed even though the feed posts messages: items queued without a window posted none, and
    // later ones post none while the queue is not empty.
    ApplyProgressFeed();  // what the run queued while the dialog was made
    EndProgressDialogOpening();
  } else {
    LaunchProgressRun(run);
  }

  // A "/read" or "/write" run without a size of its own: bring the dialog up
  // while the main window stays minimised.
  if (OptionRunInProgress() && !WindowPlacement.width && !WindowPlacement.height) {
    ShowWindow(dialog, SW_MINIMIZE);
    ShowWindow(dialog, SW_RESTORE);
  }
  return TRUE;
}

// Runs on the dialog's thread for the button and for Esc. An unfinished run is stopped and its
// port, menu and page state released; a finished one only has its exit state settled.
void CancelOrClose(HWND dialog) {
  ApplyProgressFeed();  // what the run queued is shown before the dialog's last words
  bool exitSent = false;
  if (!BulkRunEnded) {
    GiveBackBus();  // the stopped worker would otherwise keep it taken
    StopWorker();
    ReleaseOptionRunPort();
    TakeAutoReadFromMenu();
    ActiveBulkModel().resetPageWorkerFlags();
    if (OptionRunInProgress()) {
      // With CloseAfterRun the exit state changes here, so the later test for a non-zero state
      // would hold again; `exitSent` keeps the exit from being posted twice.
      if (CloseAfterRun) Run.ExitState = ExitCode::Aborted;
      PostExit();
      exitSent = true;
    }
  } else if (OptionRunInProgress()) {
    Run.ExitState = ExitCode::Success;  // the requested operation is done
  }
  if (BulkRunKind() == ReadOperation) ReleaseToolbarButton(CMD_READ_ALL);
  if (BulkRunKind() == WriteOperation) ReleaseToolbarButton(CMD_WRITE_ALL);
  // A worker still in the slot holds this exit back.
  if (Run.ExitState != 0 && !WorkerSlotBusy() && CloseAfterRun && !exitSent) PostExit();
  if (StatusBar) SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(TransferErrorLog.Wide().c_str()));

  EndDialog(dialog, IDCANCEL);
  // The feed is closed before the handles are cleared, so changes a stopping worker still queues
  // are dropped.
  CloseProgressFeed();
  ProgressDialogWindow = ProgressBarWindow = ProgressLogField = ProgressCloseButton = nullptr;
}

}  // namespace

// The page is stored by a sent message, so the tables hold its values before the worker reads
// them. The flag is cleared before the start, or a quick worker's end could be overwritten.
// Without a worker the run is only marked as going.
void LaunchProgressRun(const ProgressRun& run) {
  if (CurrentPage) SendMessageW(CurrentPage, StorePageMsg, 0, 0);
  BulkRunEnded = false;
  if (run.worker) StartWorker(run.worker, run.operation);
}

void BeginProgressDialogOpening() {
  // Reset before the thread id is published: a worker that sees the id must find the event
  // unsignalled.
  if (HANDLE opened = DialogOpened()) ResetEvent(opened);
  OpeningThread = GetCurrentThreadId();
}

void EndProgressDialogOpening() {
  // A second call does nothing.
  if (!OpeningThread) return;
  OpeningThread = 0;
  if (HANDLE opened = DialogOpened()) SetEvent(opened);
}

bool ProgressDialogOpening() { return OpeningThread != 0; }

void WaitForProgressDialog() {
  const DWORD opening = OpeningThread;
  // The opening thread itself must not wait, as it is the one that will signal the event.
  if (opening && opening != GetCurrentThreadId())
    if (HANDLE opened = DialogOpened()) WaitForSingleObject(opened, INFINITE);
}

void MarkProgressClosable() {
  WaitForProgressDialog();
  if (!ProgressCloseButton) return;
  SendMessageW(ProgressCloseButton, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Закрыть"));
  // The focus leaves the log, which keeps Return for itself, for "Закрыть", which then takes it.
  // Posted: the dialog's own thread moves the focus.
  if (HWND dialog = ProgressDialogWindow)
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ProgressCloseButton), TRUE);
}

// Returns once `action` has run, so `argument` may live on the caller's stack. Without a dialog
// the action runs on the calling thread.
void RunOnDialogThread(void (*action)(void*), void* argument) {
  WaitForProgressDialog();
  DialogThreadCall call{action, argument};
  if (HWND dialog = ProgressDialogWindow)
    SendMessageW(dialog, kRunOnDialogThreadMsg, 0, reinterpret_cast<LPARAM>(&call));
  else
    action(argument);
}

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return StartRun(dialog, *reinterpret_cast<const ProgressRun*>(lParam));
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      CancelOrClose(dialog);
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      // For the colour messages a dialog procedure returns the brush itself instead of TRUE.
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case kProgressFeedMsg:
      ApplyProgressFeed();
      return TRUE;
    case kRunOnDialogThreadMsg: {
      const auto* call = reinterpret_cast<const DialogThreadCall*>(lParam);
      call->action(call->argument);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
