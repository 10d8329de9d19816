#include "link_lock.h"

namespace {

HANDLE LinkMutex() {
  static const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  return mutex;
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
  // An abandoned mutex (its thread ended inside a transaction) is owned now all the same.
  if (HANDLE mutex = LinkMutex()) WaitServingSentMessages(mutex);
}

void UnlockLink() {
  if (HANDLE mutex = LinkMutex()) ReleaseMutex(mutex);
}
