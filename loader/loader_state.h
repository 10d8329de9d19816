// What the loader holds in memory for its one run: the configuration header and records of the
// file read last, which row's type file that was, and the windows and texts every part shows.
#pragma once

#include <windows.h>

#include "shell/config/config_header.h"

// The header in memory and its copy from before the last read. The records are WorkTable.
extern ConfigHeader LoaderHeader;
extern ConfigHeader LoaderHeaderBackup;

// The row whose type file the header and records in memory came from; kSettingsFileInMemory
// while they are those of "VKD7xx.cf_".
constexpr int kSettingsFileInMemory = -1;
extern int TypeFileInMemory;

extern HWND LoaderMainWindow;
extern HBRUSH DialogHatchBrush;  // dialog backgrounds
extern HBRUSH StaticTextBrush;   // backgrounds of static texts

extern const wchar_t kLoaderSettingsFile[];  // "VKD7xx.cf_"
extern const wchar_t kLoaderErrorCaption[];  // "VKD640, VKD7xx  ошибка"
extern const wchar_t kRestoreFailedText[];   // the configuration could not be restored

// Colours of the loader's dialogs: the hatch behind the dialog, white behind static texts.
// Returns the brush for WM_CTLCOLORDLG / WM_CTLCOLORSTATIC, null for other messages.
INT_PTR PaintLoaderDialog(UINT message, WPARAM wParam);

// A file routine that failed to open its file asks for the loader's end; the start-up and the
// dialogs end the run when they see the request (a quit message posted at once would close the
// message boxes that still follow).
extern bool LoaderEndRequested;
inline void RequestLoaderEnd() { LoaderEndRequested = true; }

// Every state above to its start value (tests, one run).
void ResetLoaderState();
