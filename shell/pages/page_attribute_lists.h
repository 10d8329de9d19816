// The attribute lists beside a page's parameters: an edit-attribute list for every parameter
// that names one, and an owner-attribute list where it names one too. Each holds two items
// whose item data is the attribute ("0", "1"); they are hidden (the access level shows them).
// A page leaves its lists out until one is asked for (AttributeList): a list not made yet holds
// what the tables hold. The load and store routines use CurrentParamIndex as their cursor.
#pragma once

#include <windows.h>

#include "shell/pages/page_protocol.h"

// Adds the items of every list of `protocol` that `page` has made, then hides them and the heading.
void CreateAttributeLists(HWND page, const PageProtocol& protocol, int headingId);
// The edit (owner) list of `param` on `page`, made now, filled and loaded from the tables when the
// page has left it out so far; nullptr when the parameter has none.
HWND AttributeList(HWND page, const PageParam& param, bool owner);
// Every made list := the item whose index is the number at the start of its attribute text;
// nothing selected for a number that is no item.
void LoadAttributeLists(HWND page, const PageProtocol& protocol);
// Every made list's selected item data into its attribute text; a list without selection (or
// not made) leaves its text as it is. The lists of measured values are neither loaded nor stored.
void StoreAttributeLists(HWND page, const PageProtocol& protocol);

// WorkTable[CurrentParamIndex]'s edit (owner) attribute := the item data of the list's
// selection in decimal; unchanged with no selection.
void StoreEditAttrFromCombo(HWND list);
void StoreOwnerAttrFromCombo(HWND list);
