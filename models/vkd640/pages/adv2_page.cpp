// Page Adv II: the output power's limits and rate, the output in the error and stop states, the
// loop-break alarm and the fast approach to the setpoint, all of the PID mode. Its own: LBA is a
// whole number of 0..9999, checked before it is sent, and the loop-break band follows LBA once
// LBA has been read or written (typing alone changes nothing).
#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "settings_pages.h"
#include "shell/pages/page_form.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr int kLongestLoopBreakTime = 9999;

constexpr PageParam Field(int button, int field, int record, int attributeList) {
  return {button, field, record, kNoIndexTag, ParamShape::Field, attributeList, 0, true};
}
constexpr PageParam List(int button, int list, int record, int attributeList) {
  return {button, list, record, kNoIndexTag, ParamShape::List, attributeList};
}

// In the page's order (mdSt stands before mvSt); LBA keeps its text as typed.
const PageParam kAdv2Params[] = {
    Field(IDC_ADV2_OLL, IDC_ADV2_OLL_FIELD, kPowerLow, IDC_ADV2_OLL_EDIT_ATTR),
    Field(IDC_ADV2_OLH, IDC_ADV2_OLH_FIELD, kPowerHigh, IDC_ADV2_OLH_EDIT_ATTR),
    Field(IDC_ADV2_ORL, IDC_ADV2_ORL_FIELD, kPowerRate, IDC_ADV2_ORL_EDIT_ATTR),
    Field(IDC_ADV2_MVER, IDC_ADV2_MVER_FIELD, kErrorOutput, IDC_ADV2_MVER_EDIT_ATTR),
    List(IDC_ADV2_MDST, IDC_ADV2_MDST_LIST, kStopMode, IDC_ADV2_MDST_EDIT_ATTR),
    Field(IDC_ADV2_MVST, IDC_ADV2_MVST_FIELD, kStopOutput, IDC_ADV2_MVST_EDIT_ATTR),
    {IDC_ADV2_LBA, IDC_ADV2_LBA_FIELD, kLoopBreakTime, kNoIndexTag, ParamShape::Field,
     IDC_ADV2_LBA_EDIT_ATTR, 0, false, false, true, 0, kLongestLoopBreakTime},
    Field(IDC_ADV2_LBAB, IDC_ADV2_LBAB_FIELD, kLoopBreakBand, IDC_ADV2_LBAB_EDIT_ATTR),
    List(IDC_ADV2_RAMP, IDC_ADV2_RAMP_LIST, kRamp, IDC_ADV2_RAMP_EDIT_ATTR),
};

const wchar_t* const kStopStateItems[] = {L"mvSt", L"o"};
const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {
    {IDC_ADV2_MDST_LIST, kStopStateItems},
    {IDC_ADV2_RAMP_LIST, kOffOnItems},
};

// LBA: a fraction is refused before its range is judged.
bool RefuseWrite(HWND, const PageParam& param) {
  return param.record == kLoopBreakTime && RejectNonIntegerValue() != 0;
}

// LBA read or written (taken or not): the loop-break band follows the value in the field.
void AfterTransfer(HWND, const PageParam*, int record, int) {
  if (record != kLoopBreakTime) return;
  TakeLoopBreakTime();
  ApplyLoopBreakRules();
}

void AfterLoad(HWND) {
  ApplyControlModeRules();
  ApplyLoopBreakRules();
}

const PageProtocol kAdv2Protocol{kAdv2Params,  static_cast<int>(std::size(kAdv2Params)),
                                 AfterTransfer, AutoWriteListChange,
                                 KeepOrigin,    RefuseWrite};
const PageForm kAdv2Form{kAdv2Protocol, kValueLists, IDC_ADV2_ATTR_HEADING, {}, {}, AfterLoad};

}  // namespace

void TakeLoopBreakTime() {
  HWND field = ValueControlOnShow(kLoopBreakTime);
  char text[16] = "";
  if (field) GetWindowTextA(field, text, sizeof text);
  KeyParamCache[kLoopBreakTime] = std::atoi(field ? text : WorkTable[kLoopBreakTime].value);
}

INT_PTR CALLBACK Adv2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kAdv2Form, message, wParam, lParam);
}

}  // namespace vkd640
