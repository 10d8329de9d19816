// The modal progress dialog of the bulk transfers (template 159): progress
// bar, read-only log field showing the transfer error log, and the button
// that reads "Отмена" while the run works and "Закрыть" once it has ended.
// The dialog starts the run's worker; its button stops it.
#pragma once

#include <windows.h>

#include <atomic>

#include "shell/bulk/progress_dialog_ids.h"

// Kept while the dialog exists (the worker addresses them); null otherwise.
extern HWND ProgressDialogWindow;
extern HWND ProgressBarWindow;
extern HWND ProgressLogField;
extern HWND ProgressCloseButton;

// Set by the run's closing sequence when it gives up the worker slot: Cancel
// then only closes. A run stopped by the link is not ended.
extern std::atomic<bool> BulkRunEnded;

// What the dialog runs: the operation (11, 22, 44) and its worker routine, which has been
// started (the run goes on while the dialog is made) or is started by the dialog.
struct ProgressRun {
  int operation;
  LPTHREAD_START_ROUTINE worker;
  bool started;
};

// The run's start: the page on show stored into the tables, the run marked going, its worker
// started.
void LaunchProgressRun(const ProgressRun& run);

// The run starts while its dialog is being made, which takes longer than the run's first
// requests. Between these two calls on the dialog's thread, a worker that needs the dialog
// (its closing, a question with the dialog as owner) waits in WaitForProgressDialog until it is
// made or has failed.
void BeginProgressDialogOpening();
void EndProgressDialogOpening();
void WaitForProgressDialog();
// True between BeginProgressDialogOpening and EndProgressDialogOpening.
bool ProgressDialogOpening();
// lParam: the ProgressRun. See OpenProgressDialog (bulk_run.h).
INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The link's stop of a run: the button reads "Закрыть" (sent to the dialog).
void MarkProgressClosable();

// Sent by a worker to have `action` run on the dialog's (user-interface) thread.
constexpr UINT kRunOnDialogThreadMsg = WM_APP + 59;
void RunOnDialogThread(void (*action)(void*), void* argument);
