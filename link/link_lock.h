// The link's lock: one request at a time on the line, from the building of its frame to the
// decoding of its reply, whichever thread runs it (each against its own request context). While a thread waits for it, messages
// sent to that thread are served, so a worker that holds the link and sends to the
// user-interface thread never deadlocks it. Recursive for the owning thread.
#pragma once

#include <windows.h>

void LockLink();
void UnlockLink();

// Runs `action(context)` as soon as the calling thread holds the link no more: at once when it
// holds none, otherwise when its outermost hold ends. What may wait for other threads (a
// question whose answer stops them) must not run while they wait for the link.
void WhenLinkReleased(void (*action)(void*), void* context);

// Holds the link for one scope.
class LinkLock {
 public:
  LinkLock() { LockLink(); }
  ~LinkLock() { UnlockLink(); }
  LinkLock(const LinkLock&) = delete;
  LinkLock& operator=(const LinkLock&) = delete;
};

// Waits for `object` while serving the messages other threads send to this one: a thread
// blocked in SendMessage to this one may be what the wait waits for.
void WaitServingSentMessages(HANDLE object);
