// The named exit event of option-driven runs: the calling network program signals it to end
// the configurator; the program decides how it ends (exit state, its ordinary Exit command).
#pragma once

#include <windows.h>

#include <string>

// The event named by "/exitevent:"; null when the option is absent or its name was refused.
extern HANDLE ExitEvent;
// The watcher thread waiting on ExitEvent; null when none runs.
extern HANDLE ExitWatcherThread;

// What the program does when the event comes (on the watcher thread): it ends the run its way.
using ExitEventAction = void (*)();

// Creates (or opens, when the caller made it first) the named auto-reset event, not signalled,
// with the default security of the process, and starts the watcher. False when the event
// could not be made; no watcher then runs.
bool StartExitEventWatcher(const std::wstring& name, ExitEventAction signalled);

// The watcher: waits for the event, does what the program asked and waits for it to be done,
// then closes the handles it still finds.
DWORD WINAPI ExitEventThread(LPVOID watch);

// Closes ExitEvent and the watcher's thread handle when they are still open (the Exit command;
// the watcher itself). Each handle is closed once, whichever thread gets there first.
void CloseExitEventHandles();

// Makes a named auto-reset event, not signalled, with the default security; an existing event
// of that name is opened. Null on failure.
HANDLE CreateNamedAutoResetEvent(const std::wstring& name);
