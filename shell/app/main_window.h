// The main window: its class, its creation (the start-up runs inside it) and its window
// procedure (layout, tab and menu notifications, commands, closing).
#pragma once

#include <windows.h>

bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className);
// 1 created, 0 not (also when the start-up ended the program during the creation).
int CreateMainWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title,
                     int showCommand);
