// The modal progress dialog of the bulk transfers (template 159): progress
// bar, read-only log field showing the transfer error log, and the button
// that reads "Отмена" while the run works and "Закрыть" once it has ended.
// The dialog starts the run's worker; its button stops it.
#pragma once

#include <windows.h>

#include <atomic>

#include "shell/progress_dialog_ids.h"

// Kept while the dialog exists (the worker addresses them); null otherwise.
extern HWND ProgressDialogWindow;
extern HWND ProgressBarWindow;
extern HWND ProgressLogField;
extern HWND ProgressCloseButton;

// Set by the run's closing sequence when it gives up the worker slot: Cancel
// then only closes. A run stopped by the link is not ended.
extern std::atomic<bool> BulkRunEnded;

// What the dialog runs: the operation (11, 22, 44) and its worker routine.
struct ProgressRun {
  int operation;
  LPTHREAD_START_ROUTINE worker;
};
// lParam: the ProgressRun. See OpenProgressDialog (bulk_run.h).
INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The link's stop of a run: the button reads "Закрыть" (sent to the dialog).
void MarkProgressClosable();

// Sent by a worker to have `action` run on the dialog's (user-interface) thread.
constexpr UINT kRunOnDialogThreadMsg = WM_APP + 59;
void RunOnDialogThread(void (*action)(void*), void* argument);
