// The main window: its class, creation and size, the window procedure (layout, tab and menu
// notifications, closing), the connection look and the title.
#pragma once

#include <windows.h>

#include <string>

extern HINSTANCE AppInstance;
extern HWND MainWindow;

// Base size, adjusted once at creation for the Windows version and the screen resolution; the
// window is (BaseWindowWidth - 154) x (BaseWindowHeight - 38).
extern int BaseWindowWidth;
extern int BaseWindowHeight;
extern int OsMajorVersion;
int MainWindowWidth();
int MainWindowHeight();

extern int StartMode;             // 0 end at start-up, 1 connected, 2 without the instrument
extern std::wstring CommandLine;  // the command line after the program name
extern std::wstring LoaderFolder; // where command 278 starts the loader
extern std::wstring LastConfigName;  // the last configuration file opened successfully
extern std::wstring FileTitle;       // file part of the working file's name, for the title
extern std::wstring ModelName;       // model part of the title

// Dialog background (hatched) and the static texts' background (white).
extern HBRUSH HatchedDialogBrush;
extern HBRUSH WhiteDialogBrush;

// The start mode from the leading decimal number of a command line: 0 when there is none,
// 2 for 2, 1 for any other number.
int StartModeFromCommandLine(const wchar_t* commandLine);

// Adds the adjustments of the Windows version and the resolution to the base size.
void AdjustBaseWindowSize(int majorVersion, bool win9x, int dpiX, int dpiY);

bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className);
// 1 created, 0 not (also when the start-up ended the program during the creation).
int CreateMainWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title,
                     int showCommand);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Model part of the title: ModelName cut to six characters, " Нештатный режим" appended while
// the instrument's firmware is not one the program knows.
void SetTitleModelName(HWND window);
// Shows the mode opposite to DeviceDisconnected (callers then flip the flag).
void ShowConnectionMode(HWND window);
// "  <model> - Конфигуратор  [прибор подключен|отключен]    <file>" by DeviceDisconnected.
void SetConnectionTitle(HWND window, const std::wstring& fileTitle);
// File part of a path ("" for an empty path).
std::wstring FileTitleOf(const std::wstring& path);

// Places the tab control and the page area under the toolbar and above the status bar.
void LayOutPageArea(HWND window);
// Window procedure of the page area: scrolls the page inside it.
LRESULT CALLBACK PageAreaSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
