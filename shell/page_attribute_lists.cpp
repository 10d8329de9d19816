#include "page_attribute_lists.h"

#include <cstdio>
#include <cstdlib>

#include "link/link_state.h"
#include "page_form.h"

namespace {

const wchar_t* const kEditAttributeItems[] = {L"не редактируемый", L"редактируемый"};
const wchar_t* const kOwnerAttributeItems[] = {L"завод", L"пользователь"};

void FillAttributeList(HWND list, const wchar_t* const (&items)[2]) {
  for (int i = 0; i < 2; ++i) {
    const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
  }
  ShowWindow(list, SW_HIDE);
}

// A measured value's lists only take the user's pick: its attributes are never shown from the
// tables nor stored from the page.
bool ListsFollowTables(const PageParam& param) { return param.shape != ParamShape::MeasuredValue; }

// A list with nothing selected (its text was no item) keeps the stored text: "-1" would reach
// the file and the instrument as an attribute that does not exist.
template <size_t N>
void StoreSelectedItemData(HWND list, char (&attribute)[N]) {
  if (!list) return;  // a list the program's template leaves out
  const LRESULT selection = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (selection == CB_ERR) return;
  const long data = static_cast<long>(SendMessageW(list, CB_GETITEMDATA, selection, 0));
  char text[16];
  std::snprintf(text, sizeof text, "%ld", data);
  CopyRecordText(attribute, text);
}

}  // namespace

void CreateAttributeLists(HWND page, const PageProtocol& protocol, int headingId) {
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    if (param.editAttrListId) FillAttributeList(GetDlgItem(page, param.editAttrListId), kEditAttributeItems);
    if (param.ownerAttrListId) FillAttributeList(GetDlgItem(page, param.ownerAttrListId), kOwnerAttributeItems);
  }
  ShowWindow(GetDlgItem(page, headingId), SW_HIDE);
}

void LoadAttributeLists(HWND page, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    if (!ListsFollowTables(param)) continue;
    const ParamRecord& work = WorkTable[param.record];
    Request.CurrentParamIndex = param.record;
    if (param.editAttrListId) SelectItemOrNothing(GetDlgItem(page, param.editAttrListId), std::atoi(work.edit));
    if (param.ownerAttrListId) SelectItemOrNothing(GetDlgItem(page, param.ownerAttrListId), std::atoi(work.owner));
  }
}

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

void StoreEditAttrFromCombo(HWND list) { StoreSelectedItemData(list, WorkTable[Request.CurrentParamIndex].edit); }

void StoreOwnerAttrFromCombo(HWND list) { StoreSelectedItemData(list, WorkTable[Request.CurrentParamIndex].owner); }
