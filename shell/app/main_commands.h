// The commands of the main window's menu, toolbar and accelerators.
#pragma once

#include <windows.h>

// Carries out command `id`; false for an id that is not one of the main window's commands.
bool HandleMainCommand(HWND window, int id);

// Check connection: the identification's result, or -1 when it did not run (a worker busy,
// the registration running).
int CheckConnection(HWND window);
