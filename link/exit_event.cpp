#include "exit_event.h"

HANDLE ExitEvent = nullptr;
HANDLE ExitWatcherThread = nullptr;

namespace {

// What the watcher thread is handed: its own wait handle and what the program does.
struct Watch {
  HANDLE wait;
  ExitEventAction signalled;
};

void CloseOnce(HANDLE& slot) {
  HANDLE handle = InterlockedExchangePointer(&slot, nullptr);
  if (handle) CloseHandle(handle);
}

}  // namespace

HANDLE CreateNamedAutoResetEvent(const std::wstring& name) {
  // Default security: the caller's process may open the event under its own account.
  return CreateEventW(nullptr, FALSE, FALSE, name.c_str());
}

DWORD WINAPI ExitEventThread(LPVOID watchParameter) {
  // The watcher waits on its own duplicate, so that the Exit command may close ExitEvent at
  // any time without pulling the handle from under a running wait.
  const Watch watch = *static_cast<Watch*>(watchParameter);
  delete static_cast<Watch*>(watchParameter);
  if (WaitForSingleObject(watch.wait, INFINITE) == WAIT_OBJECT_0) watch.signalled();
  CloseHandle(watch.wait);
  CloseExitEventHandles();
  return 0;
}

bool StartExitEventWatcher(const std::wstring& name, ExitEventAction signalled) {
  HANDLE event = CreateNamedAutoResetEvent(name);
  if (!event) return false;
  ExitEvent = event;
  HANDLE wait = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &wait, SYNCHRONIZE, FALSE, 0))
    return true;  // the event stands; only its watcher is missing
  auto* watch = new Watch{wait, signalled};
  HANDLE thread = CreateThread(nullptr, 0, ExitEventThread, watch, CREATE_SUSPENDED, nullptr);
  if (!thread) {
    delete watch;
    CloseHandle(wait);
    return true;
  }
  ExitWatcherThread = thread;
  ResumeThread(thread);
  return true;
}

void CloseExitEventHandles() {
  CloseOnce(ExitEvent);
  CloseOnce(ExitWatcherThread);
}
