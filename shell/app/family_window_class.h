// The window class every program of the family registers for its main window: one class name,
// "VKD7xx", by which the loader sees that a program of the family is running.
#pragma once

#include <windows.h>

bool RegisterFamilyWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure);
