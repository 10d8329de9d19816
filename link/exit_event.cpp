#include "exit_event.h"

#include "link_state.h"

HANDLE ExitEvent = nullptr;
HANDLE ExitWatcherThread = nullptr;

namespace {

constexpr int kAbortedExitState = 205;

void CloseOnce(HANDLE& slot) {
  HANDLE handle = InterlockedExchangePointer(&slot, nullptr);
  if (handle) CloseHandle(handle);
}

}  // namespace

HANDLE CreateNamedAutoResetEvent(const std::wstring& name) {
  // Default security: the caller's process may open the event under its own account.
  return CreateEventW(nullptr, FALSE, FALSE, name.c_str());
}

DWORD WINAPI ExitEventThread(LPVOID waitHandle) {
  // The watcher waits on its own duplicate, so that the Exit command may close ExitEvent at
  // any time without pulling the handle from under a running wait.
  HANDLE wait = static_cast<HANDLE>(waitHandle);
  if (WaitForSingleObject(wait, INFINITE) == WAIT_OBJECT_0) {
    Run.ExitState = kAbortedExitState;
    if (Run.MainWindow) SendMessageW(reinterpret_cast<HWND>(Run.MainWindow), WM_COMMAND, kExitCommand, 0);
  }
  CloseHandle(wait);
  CloseExitEventHandles();
  return 0;
}

bool StartExitEventWatcher(const std::wstring& name) {
  HANDLE event = CreateNamedAutoResetEvent(name);
  if (!event) return false;
  ExitEvent = event;
  HANDLE wait = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &wait, SYNCHRONIZE, FALSE, 0))
    return true;  // the event stands; only its watcher is missing
  HANDLE thread = CreateThread(nullptr, 0, ExitEventThread, wait, CREATE_SUSPENDED, nullptr);
  if (!thread) {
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
