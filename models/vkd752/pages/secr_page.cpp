// Page "Параметры секретности": EdPt (attributes on or off, which sets the access level at once),
// oAPt and wtPt, each with both attribute lists; m.s.t.r. and Attr ride along hidden. The page
// is painted in the error colour with blue texts. Its fields are whole numbers.
#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/page_form.h"
#include "shell/page_steps.h"
#include "shell/value_fields.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

enum SecrRecord : int { kViewProtection = 60, kChangeProtection = 61 };

constexpr COLORREF kStaticTextColour = 0xB00000;

constexpr ParamShape F = ParamShape::Field;

const PageParam kSecrParams[] = {
    {IDC_SECR_EDPT, IDC_SECR_EDPT_LIST, kProtection, kNoIndexTag, ParamShape::List, IDC_SECR_EDPT_EDIT_ATTR,
     IDC_SECR_EDPT_OWNER_ATTR},
    {IDC_SECR_OAPT, IDC_SECR_OAPT_FIELD, kViewProtection, kNoIndexTag, F, IDC_SECR_OAPT_EDIT_ATTR,
     IDC_SECR_OAPT_OWNER_ATTR},
    {IDC_SECR_WTPT, IDC_SECR_WTPT_FIELD, kChangeProtection, kNoIndexTag, F, IDC_SECR_WTPT_EDIT_ATTR,
     IDC_SECR_WTPT_OWNER_ATTR},
    // Never offered to the user (their rows are hidden), but loaded and stored with the page.
    {IDC_SECR_MSTR, IDC_SECR_MSTR_FIELD, kMaster, kNoIndexTag, F},
    {IDC_SECR_ATTR, IDC_SECR_ATTR_FIELD, kAttr, kNoIndexTag, F},
};

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {{IDC_SECR_EDPT_LIST, kOffOnItems}};

bool RefuseFraction(HWND, const PageParam& param) {
  return param.shape == ParamShape::Field && RejectNonIntegerValue() != 0;
}

// EdPt chosen: "oFF" is the operator level, "on" the user level (also over the factory level).
bool AfterListChange(HWND page, const PageParam& param) {
  if (param.record != kProtection) return true;
  HWND list = GetDlgItem(page, param.controlId);
  StoreListIndex(param, list);
  SetSavedSelection(param.record, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
  Run.CurrentAccessLevel = std::atoi(WorkTable[kProtection].value) == 1 ? UserLevel : OperatorLevel;
  ApplyPageAccessLevel();
  return true;
}

const PageProtocol kSecrProtocol{kSecrParams, static_cast<int>(std::size(kSecrParams)), NoFollowUp,
                                 AfterListChange, KeepOrigin, RefuseFraction};

const PageForm kSecrForm{kSecrProtocol, kValueLists, IDC_SECR_ATTR_HEADING, {}, {}};

}  // namespace

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(PageBrushes[ErrorBrush] ? PageBrushes[ErrorBrush] : PlainPageBrush());
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wParam), kStaticTextColour);
      return reinterpret_cast<INT_PTR>(PlainPageBrush());
    default:
      return PageFormMessage(page, kSecrForm, message, wParam, lParam);
  }
}

}  // namespace vkd752
