// The autotuning dialog: starts the instrument's own tuning of its regulator, polls it to its
// end, shows the settings before and after, stops it on request and can write the old settings
// back. Its transfers run in the worker slot and in the dialog's poll timer.
#pragma once

#include <windows.h>

// Whether the model tunes its regulator: only such a model knows "/at".
bool ModelHasAutotune();
// Modal; returns when the dialog has closed. Nothing for a model without autotuning.
void RunAutotuneDialog(HWND owner);
// Presses "Остановить автонастройку" when the dialog is open.
void StopAutotuneDialog();

// What the link does to the poll when it gives up or goes on.
void StopAutotunePolling();
void RestartAutotunePolling();
void ShowAutotuneLinkLost(bool idle);
