// The start and the end of a configurator's run: the start-up sequence the main window runs
// while it is created, and the Exit command that undoes it.
#pragma once

#include <windows.h>

// The start-up sequence of the main window's WM_CREATE; false when it ended the program.
bool RunStartup(HWND window);

// Posted by the start-up to the main window once it is shown: what waits until then.
constexpr UINT kAfterFirstShowMsg = WM_APP + 63;
void RunAfterFirstShow();

// Without the instrument its output kinds come from the loader's header field or from the
// configuration file, as the model says.
void TakeOfflineOutputKinds();

// The Exit command: worker stopped, commit, files and handles released, window destroyed.
void ExitConfigurator(HWND window);
