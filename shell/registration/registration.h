// Registration to a spreadsheet: the modeless registration dialog (command 120) and the one
// registration thread that records the model's channels at the chosen interval into the
// workbook, beside the worker slot, sharing the bus through BusFreeEvent.
#pragma once

#include <windows.h>

// Command 120 of the main window: opens the dialog, or closes it when it is open.
void ToggleRegistrationDialog(HWND mainWindow);
// The dialog while it exists (null otherwise).
HWND RegistrationDialog();
// The link gave up while registration runs: the dialog stops it as its OK button does.
void StopRegistrationForLink();
// On the registration thread: its stop was asked for.
bool RegistrationStopRequested();
// Binds IsRegistrationRunning to the thread; done once at start-up.
void BindRegistration();
