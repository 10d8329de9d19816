// The network-settings dialog "Сетевые параметры программы" (command 123): the PC side of the
// link (COM port, baud rate, converter) and the instrument's address and address length.
// Without an instrument it edits the settings in force; with one connected the address,
// address length and baud rate describe the instrument: they go into the pending settings, are
// written to the instrument (then APLY), and the program switches its link only to what the
// instrument took.
#pragma once

#include <windows.h>

// The modal dialog over `owner`; IDOK when the settings were applied, 0 on cancel.
INT_PTR OpenNetworkSettingsDialog(HWND owner);
INT_PTR CALLBACK NetworkSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// With an instrument connected: the pending address, address length and baud rate written to
// the instrument's records (those it lets the user change), APLY, and the program's link
// switched to the values the instrument took. Returns 0.
int WritePendingNetworkSettings(HWND owner);
