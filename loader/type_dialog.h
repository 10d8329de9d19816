// The instrument-type dialog: the loader's one working window. It ends with 0 (nothing is
// started), 1 (start the configurator connected) or 2 (start it without the instrument).
#pragma once

#include <windows.h>

INT_PTR CALLBACK InstrumentTypeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The row of the list's selection (its item data), or -1.
int SelectedTypeListRow(HWND dialog);
// Selects the item of `row` in the list.
void SelectTypeListRow(HWND dialog, int row);
// Whether "Автоматическое определение" is checked in the dialog.
bool AutomaticModeChecked(HWND dialog);
