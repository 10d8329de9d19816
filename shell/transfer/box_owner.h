// Which window owns the boxes the link asks for: the link names none, the shell decides. A
// transfer started from a dialog or the main window keeps its boxes over that window; every
// other box belongs to the page on show.
#pragma once

#include <windows.h>

#include "link/transaction.h"

// The calling thread's box owner: the one the innermost BoxOwnerScope set, else the page on
// show (null without a page: the box has no owner).
HWND BoxOwner();

// Sets the calling thread's box owner for the transfers of one scope (null: boxes without an
// owner); the previous one comes back at its end.
class BoxOwnerScope {
 public:
  explicit BoxOwnerScope(HWND owner);
  ~BoxOwnerScope();
  BoxOwnerScope(const BoxOwnerScope&) = delete;
  BoxOwnerScope& operator=(const BoxOwnerScope&) = delete;

 private:
  HWND previousOwner_;
  bool previouslySet_;
};

// A box of the shell over `owner`, shown by the bound link host as the link's boxes are (a test's
// host records it); the answer as MessageBoxW gives it.
int ShowBoxOver(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// TransferValue with the boxes of its transfer over `owner`; a caller that shows the outcome
// keeps a BoxOwnerScope over both, for the boxes that follow the display.
TransferOutcome TransferValueOver(HWND owner, const ValueRequest& request, UnbuiltFrame unbuilt = UnbuiltFrame::NotSent);
