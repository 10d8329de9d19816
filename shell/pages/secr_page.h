// The secrecy page every configurator shows: EdPt (attributes on or off), which sets the access
// level as soon as it is chosen ("oFF" the operator level, "on" the user level), the protection
// levels oAPt and wtPt as whole numbers, m.s.t.r. and Attr hidden but loaded and stored, and the
// page painted in the error colour with blue texts. A model names its records in a
// SecrPageModel (0 for a row its instrument does not have: the row is neither made, loaded nor
// run); its dialog procedure and threads are one line each.
#pragma once

#include <windows.h>

#include "shell/pages/page_attribute_lists.h"
#include "shell/pages/secr_page_ids.h"

struct SecrPageModel {
  int protection;        // EdPt
  int viewProtection;    // oAPt
  int changeProtection;  // wtPt
  int master;            // m.s.t.r.
  int attr;              // Attr
};

INT_PTR SecrPageMessage(HWND page, const SecrPageModel& model, UINT message, WPARAM wParam, LPARAM lParam);

// The bodies of the page's threads: EdPt, oAPt and wtPt in order; the read then counts the page
// of `pageType` as read and applies the access level.
DWORD RunSecrPageRead(int pageType, LPVOID workerOperation);
DWORD RunSecrGroupWrite(LPVOID workerOperation);
