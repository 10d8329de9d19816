/*
 * Connects the edit and owner attribute lists of a page with the attribute texts in WorkTable.
 * Lists are filled and hidden when the page is created, or on first request through AttributeList
 * if the page has no such control yet. Loading selects items from the tables, and storing writes
 * the selected item's data back as decimal text. Each item's data is its position in the caption
 * array, so the captions' order is part of the stored format.
 */
#include "shell/pages/page_attribute_lists.h"

#include <cstdio>
#include <cstdlib>

#include "link/link_state.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_template.h"
#include "shell/pages/value_fields.h"

namespace {

const wchar_t* const kEditAttributeItems[] = {L"не редактируемый", L"редактируемый"};
const wchar_t* const kOwnerAttributeItems[] = {L"завод", L"пользователь"};

void FillAttributeList(HWND list, bool owner) {
  const wchar_t* const (&items)[2] = owner ? kOwnerAttributeItems : kEditAttributeItems;
  for (int i = 0; i < 2; ++i) {
    // The returned index is used for the item data because a sorted list may insert the item
    // elsewhere than at i.
    const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
  }
  ShowWindow(list, SW_HIDE);
}

// A measured value's lists only take the user's pick: its attributes are never shown from the
// tables nor stored from the page.
bool ListsFollowTables(const PageParam& param) { return param.shape != ParamShape::MeasuredValue; }

int ListId(const PageParam& param, bool owner) { return owner ? param.ownerAttrListId : param.editAttrListId; }

void LoadAttributeList(HWND list, const PageParam& param, bool owner) {
  if (!list || !ListsFollowTables(param)) return;
  const ParamRecord& work = WorkTable[param.record];
  SelectItemOrNothing(list, std::atoi(owner ? work.owner : work.edit));
}

// A list with nothing selected (its text was no item) keeps the stored text: "-1" would reach
// the file and the instrument as an attribute that does not exist.
template <size_t N>
void StoreSelectedItemData(HWND list, char (&attribute)[N]) {
  if (!list) return;  // a list the program's template leaves out
  const LRESULT selection = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (selection == CB_ERR) return;
  // The item data is stored, not the caption: picking the second caption stores "1".
  const long data = static_cast<long>(SendMessageW(list, CB_GETITEMDATA, selection, 0));
  char text[16];
  std::snprintf(text, sizeof text, "%ld", data);
  CopyRecordText(attribute, text);
}

}  // namespace

void CreateAttributeLists(HWND page, const PageProtocol& protocol, int headingId) {
  for (int i = 0; i < protocol.count; ++i)
    for (bool owner : {false, true})
      if (const int id = ListId(protocol.params[i], owner))
        if (HWND list = GetDlgItem(page, id)) FillAttributeList(list, owner);
  ShowWindow(GetDlgItem(page, headingId), SW_HIDE);
}

// Null when the parameter has no such list or none can be made. An existing list is returned as it
// stands, without loading it again.
HWND AttributeList(HWND page, const PageParam& param, bool owner) {
  const int id = ListId(param, owner);
  if (!id) return nullptr;
  if (HWND list = GetDlgItem(page, id)) return list;
  HWND list = PageControlOnDemand(page, id);
  if (!list) return nullptr;
  // The items must be in the list before LoadAttributeList can select one.
  FillAttributeList(list, owner);
  LoadAttributeList(list, param, owner);
  AddPageTooltip(page, list);
  return list;
}

void LoadAttributeLists(HWND page, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    if (!ListsFollowTables(param)) continue;
    Request.CurrentParamIndex = param.record;
    // GetDlgItem is used here, so loading a page creates no lists; one made later takes its
    // selection from WorkTable in AttributeList.
    for (bool owner : {false, true})
      if (const int id = ListId(param, owner)) LoadAttributeList(GetDlgItem(page, id), param, owner);
  }
}

// Lists without an id, without a control or without a selection leave their stored text alone.
void StoreAttributeLists(HWND page, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    if (!ListsFollowTables(param)) continue;
    ParamRecord& work = WorkTable[param.record];
    Request.CurrentParamIndex = param.record;
    if (param.editAttrListId) StoreSelectedItemData(GetDlgItem(page, param.editAttrListId), work.edit);
    if (param.ownerAttrListId) StoreSelectedItemData(GetDlgItem(page, param.ownerAttrListId), work.owner);
  }
}

// Request.CurrentParamIndex must already name the list's record. The parameter's shape is not
// checked here, so a measured value's pick can be stored this way.
void StoreEditAttrFromCombo(HWND list) { StoreSelectedItemData(list, WorkTable[Request.CurrentParamIndex].edit); }

void StoreOwnerAttrFromCombo(HWND list) { StoreSelectedItemData(list, WorkTable[Request.CurrentParamIndex].owner); }
