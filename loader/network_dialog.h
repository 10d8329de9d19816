// The loader's network settings dialog, opened from the instrument-type dialog for the row in
// InstrumentType. The settings are edited on a copy and reach the header only on an accepted
// "Применить"; it ends with 1 (applied, port reopened) or 0.
#pragma once

#include <windows.h>

// `typeDialog` is the instrument-type dialog, whose mode decides which files are written.
INT_PTR RunLoaderNetworkDialog(HWND typeDialog);

INT_PTR CALLBACK LoaderNetworkSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
