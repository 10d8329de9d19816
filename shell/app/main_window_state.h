// The main window's state: the handles and names the rest of the shell reads, and the look
// that follows from them (the title, the connection mode).
#pragma once

#include <windows.h>

#include <string>

extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern int OsMajorVersion;

extern int StartMode;             // 0 end at start-up, 1 connected, 2 without the instrument
extern std::wstring CommandLine;  // the command line after the program name
extern std::wstring LoaderFolder; // where command 278 starts the loader
extern std::wstring LastConfigName;  // the last configuration file opened successfully
extern std::wstring FileTitle;       // file part of the working file's name, for the title
extern std::wstring ModelName;       // model part of the title

// Dialog background (hatched) and the static texts' background (white).
extern HBRUSH HatchedDialogBrush;
extern HBRUSH WhiteDialogBrush;
// WM_CTLCOLORDLG and WM_CTLCOLORSTATIC of the program's own dialogs: the hatched background,
// the statics transparent on white. What the dialog procedure returns.
INT_PTR HatchedDialogColour(UINT message, WPARAM wParam);

// Model part of the title: ModelName cut to six characters, " Нештатный режим" appended while
// the instrument's firmware is not one the program knows.
void SetTitleModelName(HWND window);
// Shows the mode opposite to DeviceDisconnected (callers then flip the flag).
void ShowConnectionMode(HWND window);
// "  <model> - Конфигуратор  [прибор подключен|отключен]    <file>" by DeviceDisconnected.
void SetConnectionTitle(HWND window, const std::wstring& fileTitle);
