// Page Adv I: the setpoint ramp, the control mode, the on/off regulator's hysteresis and output
// states, the PID constants and the dead band. Its own: the mode chosen in the CntL list switches
// the usable group at once (before anything is written), and so does a CntL read or written.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "settings_pages.h"
#include "shell/pages/page_form.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr PageParam Field(int button, int field, int record, int attributeList) {
  return {button, field, record, kNoIndexTag, ParamShape::Field, attributeList, 0, true};
}
constexpr PageParam List(int button, int list, int record, int attributeList) {
  return {button, list, record, kNoIndexTag, ParamShape::List, attributeList};
}

const PageParam kAdv1Params[] = {
    Field(IDC_ADV1_VSP, IDC_ADV1_VSP_FIELD, kSetpointRate, IDC_ADV1_VSP_EDIT_ATTR),
    List(IDC_ADV1_CNTL, IDC_ADV1_CNTL_LIST, kControlMode, IDC_ADV1_CNTL_EDIT_ATTR),
    Field(IDC_ADV1_HYST, IDC_ADV1_HYST_FIELD, kHysteresis, IDC_ADV1_HYST_EDIT_ATTR),
    List(IDC_ADV1_ONST, IDC_ADV1_ONST_LIST, kStartState, IDC_ADV1_ONST_EDIT_ATTR),
    List(IDC_ADV1_ONER, IDC_ADV1_ONER_LIST, kErrorState, IDC_ADV1_ONER_EDIT_ATTR),
    Field(IDC_ADV1_P, IDC_ADV1_P_FIELD, kProportional, IDC_ADV1_P_EDIT_ATTR),
    Field(IDC_ADV1_I, IDC_ADV1_I_FIELD, kIntegral, IDC_ADV1_I_EDIT_ATTR),
    Field(IDC_ADV1_D, IDC_ADV1_D_FIELD, kDerivative, IDC_ADV1_D_EDIT_ATTR),
    Field(IDC_ADV1_DB, IDC_ADV1_DB_FIELD, kDeadBand, IDC_ADV1_DB_EDIT_ATTR),
};

const wchar_t* const kControlModeItems[] = {L"Pid", L"onoF"};
const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {
    {IDC_ADV1_CNTL_LIST, kControlModeItems},
    {IDC_ADV1_ONST_LIST, kOffOnItems},
    {IDC_ADV1_ONER_LIST, kOffOnItems},
};

// The control mode is the one the CntL list shows.
void FollowControlModeList(HWND page) {
  KeyParamCache[kControlMode] =
      static_cast<int>(SendDlgItemMessageW(page, IDC_ADV1_CNTL_LIST, CB_GETCURSEL, 0, 0));
  ApplyControlModeRules();
}

void AfterTransfer(HWND page, const PageParam*, int record, int) {
  if (record == kControlMode) FollowControlModeList(page);
}

bool AfterListChange(HWND page, const PageParam& param) {
  if (param.record == kControlMode) FollowControlModeList(page);
  return true;
}

const PageProtocol kAdv1Protocol{kAdv1Params, static_cast<int>(std::size(kAdv1Params)), AfterTransfer,
                                 AfterListChange};
const PageForm kAdv1Form{kAdv1Protocol, kValueLists, IDC_ADV1_ATTR_HEADING, {}, {}, FollowControlModeList};

}  // namespace

INT_PTR CALLBACK Adv1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kAdv1Form, message, wParam, lParam);
}

}  // namespace vkd640
