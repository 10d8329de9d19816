// A parameter page described by tables: its parameters (page_protocol.h), its value lists,
// the records it never shows from the tables, the keys it refreshes when loaded, and the few
// rules of its own. Everything else every page does is here, once: creation (value lists,
// attribute lists, field procedure, buttons that need the instrument, tooltips), the page
// messages (load and store), the field procedure and the end of the page.
//
// A page file holds its tables, its rules and a dialog procedure of one line:
//
//   INT_PTR CALLBACK MyPageDlgProc(HWND page, UINT m, WPARAM w, LPARAM l) {
//     return PageFormMessage(page, kMyForm, m, w, l);
//   }
#pragma once

#include <windows.h>

#include <cstddef>

#include "shell/pages/page_attribute_lists.h"
#include "shell/pages/page_protocol.h"

// A constant table of a page: an array, or nothing.
template <class T>
struct TableRef {
  const T* items = nullptr;
  int count = 0;
  constexpr TableRef() = default;
  template <size_t N>
  constexpr TableRef(const T (&array)[N]) : items(array), count(static_cast<int>(N)) {}
  constexpr TableRef(const T* first, int n) : items(first), count(n) {}
  const T* begin() const { return items; }
  const T* end() const { return items + count; }
};

// A value list: its items in order; item data = item index = the parameter's value.
struct ValueListItems {
  int listId;
  TableRef<const wchar_t*> items;
};

// The explicit "no rule of the page's own".
void NoPageRule(HWND page);
void NoFieldCheck(HWND field, const PageParam& param);

struct PageForm {
  const PageProtocol& protocol;
  TableRef<ValueListItems> valueLists;
  // The static " Атрибут редактирования " over the attribute lists, hidden with them.
  int attributeHeadingId;
  // Records whose fields are emptied when the page is loaded: never shown from the tables
  // (measured values are never shown from them in any case).
  TableRef<int> recordsShownOnlyWhenRead;
  // KeyParamCache entries refreshed from WorkTable first thing when the page is loaded.
  TableRef<int> keysRefreshedOnLoad;
  // The page's rules at the end of loading (before CurrentParamIndex goes back to 1).
  void (*afterLoad)(HWND page) = NoPageRule;
  // A key released in a value field of the page (value checks while typing).
  void (*fieldKeyUp)(HWND field, const PageParam& param) = NoFieldCheck;
  // The read buttons of measured values disabled on a page made without an instrument (the
  // connection mode display decides about them afterwards).
  bool measuredValuesNeedInstrument = true;
};

// The dialog procedure of a page described by `form`: WM_INITDIALOG, LoadPageMsg,
// StorePageMsg, WM_DESTROY, and the page protocol for the rest.
INT_PTR PageFormMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam);

// A control of `form`'s page while that page is the one that exists; null otherwise, which
// every window call takes as nothing to do.
HWND FormControl(const PageForm& form, int id);
// The edit (owner) attribute list of `param` on `form`'s page, made when the page has left it out
// so far: for whatever shows it, transfers with it or sets its state. A list only hidden needs
// none made: FormControl finds it when it exists.
HWND FormAttributeList(const PageForm& form, const PageParam& param, bool owner);
// The same for the list of control id `id` on the page on show (a list no parameter names is
// made empty); null when that page has no such control.
HWND AttributeListOnShow(int id);

// The form of the page that exists; null while none does.
const PageForm* PageFormOnShow();

// The value control (field or list) of `record` on the page on show; null when it has none.
HWND ValueControlOnShow(int record);

// Selects item `index`, or nothing when it is no item (Wine keeps the old selection on CB_ERR).
void SelectItemOrNothing(HWND list, int index);

// A dependent parameter "on": its button and value control usable; at the user level its
// edit-attribute list as its owner attribute allows, at the factory level both its lists shown.
// "off": all unusable, both lists hidden.
void SwitchDependentParam(const PageForm& form, const PageParam& param, bool on);
// The same for the parameter of `record`, where the form has one.
void SwitchDependentRecord(const PageForm& form, int record, bool on);
// The same on whichever page is on show; nothing when that page has no parameter of `record`.
void SwitchRecordOnShow(int record, bool on);
// Only the button and value control of `record` on the page on show ("plain"): its attribute
// lists stay as they are.
void SwitchRecordPlainOnShow(int record, bool on);
