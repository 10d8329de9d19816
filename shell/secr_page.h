// The secrecy page every configurator shows: EdPt (attributes on or off), which sets the access
// level as soon as it is chosen, the protection levels as whole numbers, and the page painted in
// the error colour with blue texts. A model gives its table (a PageForm whose protocol names the
// rules below); its dialog procedure is one line:
//
//   INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT m, WPARAM w, LPARAM l) {
//     return SecrPageMessage(page, kSecrForm, m, w, l);
//   }
#pragma once

#include <windows.h>

#include "shell/page_form.h"

INT_PTR SecrPageMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam);

// The page's rules, for its PageProtocol: the fields take whole numbers only; EdPt chosen
// ("oFF" the operator level, "on" the user level) applies the access level at once.
bool SecrRefuseFraction(HWND page, const PageParam& param);
bool SecrAfterListChange(HWND page, const PageParam& param);

// The bodies of the page's threads: the rows offered to the user (those with attribute lists) in
// order; the read then counts the page of `pageType` as read and applies the access level.
DWORD RunSecrPageRead(const PageForm& form, int pageType, LPVOID workerOperation);
DWORD RunSecrGroupWrite(const PageForm& form, LPVOID workerOperation);
