#include "shell/transfer/box_owner.h"

#include "link/link_host.h"
#include "shell/pages/page_host.h"

namespace {

// Per thread: a worker's transfers keep their boxes over the window that started them while
// the user-interface thread's own transfers name theirs.
thread_local HWND ScopedOwner = nullptr;
thread_local bool OwnerSet = false;

}  // namespace

HWND BoxOwner() { return OwnerSet ? ScopedOwner : CurrentPage; }

BoxOwnerScope::BoxOwnerScope(HWND owner) : previousOwner_(ScopedOwner), previouslySet_(OwnerSet) {
  ScopedOwner = owner;
  OwnerSet = true;
}

BoxOwnerScope::~BoxOwnerScope() {
  ScopedOwner = previousOwner_;
  OwnerSet = previouslySet_;
}

int ShowBoxOver(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  const BoxOwnerScope boxes(owner);
  return Host().ShowBox(text, caption, type);
}

TransferOutcome TransferValueOver(HWND owner, const ValueRequest& request, UnbuiltFrame unbuilt) {
  const BoxOwnerScope boxes(owner);
  return TransferValue(request, unbuilt);
}
