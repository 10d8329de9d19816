#include "link_lock.h"

namespace {

// The owner and depth live behind a critical section, which takes no trip to the kernel while
// nobody else holds the link: a transaction takes the lock several times over, and each trip
// would cost the line time between requests. A thread that finds the link held waits on an event
// that every release with waiters sets.
struct LinkOwnership {
  CRITICAL_SECTION guard;
  DWORD owner = 0;
  int depth = 0;
  int waiters = 0;
  HANDLE released = nullptr;  // auto-reset

  LinkOwnership() {
    InitializeCriticalSection(&guard);
    released = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }

  // True when the calling thread now holds the link; otherwise it counts as a waiter if `wait`.
  bool TryTake(DWORD thread, bool countAsWaiter, bool wasWaiter) {
    EnterCriticalSection(&guard);
    const bool taken = owner == 0 || owner == thread;
    if (taken) {
      owner = thread;
      ++depth;
      if (wasWaiter) --waiters;
    } else if (countAsWaiter) {
      ++waiters;
    }
    LeaveCriticalSection(&guard);
    return taken;
  }
};

// The action waiting for the calling thread's outermost hold to end.
struct ReleaseAction {
  void (*action)(void*) = nullptr;
  void* context = nullptr;
};
thread_local ReleaseAction AfterRelease;

void RunAfterRelease() {
  const ReleaseAction pending = AfterRelease;
  AfterRelease = ReleaseAction{};
  if (pending.action) pending.action(pending.context);
}

LinkOwnership& Ownership() {
  static LinkOwnership ownership;
  return ownership;
}

}  // namespace

void WaitServingSentMessages(HANDLE object) {
  for (;;) {
    const DWORD wait = MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE);
    if (wait != WAIT_OBJECT_0 + 1) return;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

void LockLink() {
  LinkOwnership& link = Ownership();
  const DWORD thread = GetCurrentThreadId();
  if (link.TryTake(thread, true, false)) return;
  do {
    if (link.released) WaitServingSentMessages(link.released);
    else Sleep(1);
  } while (!link.TryTake(thread, false, true));
}

void UnlockLink() {
  LinkOwnership& link = Ownership();
  EnterCriticalSection(&link.guard);
  bool released = false;
  if (link.owner == GetCurrentThreadId() && --link.depth == 0) {
    link.owner = 0;
    released = true;
    if (link.waiters > 0 && link.released) SetEvent(link.released);
  }
  LeaveCriticalSection(&link.guard);
  if (released) RunAfterRelease();
}

void WhenLinkReleased(void (*action)(void*), void* context) {
  LinkOwnership& link = Ownership();
  EnterCriticalSection(&link.guard);
  const bool held = link.owner == GetCurrentThreadId();
  LeaveCriticalSection(&link.guard);
  AfterRelease = ReleaseAction{action, context};
  if (!held) RunAfterRelease();
}
