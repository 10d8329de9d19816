// Page Adv II: the regulator's dead band and setpoint rate, the output limits, the output in
// the error and stop states, the loop-break diagnosis and the comparator. Its own: LBA is a
// whole number of 0..9999, mvEr and mvSt whole numbers with key outputs, and the loop-break
// band and the comparator's threshold and hysteresis follow LBA, the output kind and ALt; a
// written ALt re-reads the threshold and hysteresis.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/pages/alarm_type_rule.h"
#include "shell/pages/page_form.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int32_t kLongestLoopBreakTime = 9999;

const PageParam kAdv2Params[] = {
    {IDC_ADV2_DB, IDC_ADV2_DB_FIELD, kDeadBand, kNoIndexTag, ParamShape::Field, IDC_ADV2_DB_EDIT_ATTR, 0, true},
    {IDC_ADV2_VSP, IDC_ADV2_VSP_FIELD, kSetpointRate, kNoIndexTag, ParamShape::Field, IDC_ADV2_VSP_EDIT_ATTR, 0, true},
    {IDC_ADV2_OLL, IDC_ADV2_OLL_FIELD, kPowerLow, kNoIndexTag, ParamShape::Field, IDC_ADV2_OLL_EDIT_ATTR, 0, true},
    {IDC_ADV2_OLH, IDC_ADV2_OLH_FIELD, kPowerHigh, kNoIndexTag, ParamShape::Field, IDC_ADV2_OLH_EDIT_ATTR, 0, true},
    {IDC_ADV2_MVER, IDC_ADV2_MVER_FIELD, kErrorOutput, kNoIndexTag, ParamShape::Field, IDC_ADV2_MVER_EDIT_ATTR, 0,
     true},
    {IDC_ADV2_MDST, IDC_ADV2_MDST_LIST, kStopState, kNoIndexTag, ParamShape::List, IDC_ADV2_MDST_EDIT_ATTR},
    {IDC_ADV2_MVST, IDC_ADV2_MVST_FIELD, kStopOutput, kNoIndexTag, ParamShape::Field, IDC_ADV2_MVST_EDIT_ATTR, 0,
     true},
    // LBA is an integer: its text is sent as typed.
    {IDC_ADV2_LBA, IDC_ADV2_LBA_FIELD, kLoopBreakTime, kNoIndexTag, ParamShape::Field, IDC_ADV2_LBA_EDIT_ATTR, 0,
     false, false, true, 0, kLongestLoopBreakTime},
    {IDC_ADV2_LBAB, IDC_ADV2_LBAB_FIELD, kLoopBreakBand, kNoIndexTag, ParamShape::Field, IDC_ADV2_LBAB_EDIT_ATTR, 0,
     true},
    {IDC_ADV2_ALT, IDC_ADV2_ALT_LIST, kComparatorLogic, kNoIndexTag, ParamShape::List, IDC_ADV2_ALT_EDIT_ATTR},
    {IDC_ADV2_ALD, IDC_ADV2_ALD_FIELD, kComparatorThreshold, kNoIndexTag, ParamShape::Field, IDC_ADV2_ALD_EDIT_ATTR,
     0, true},
    {IDC_ADV2_ALH, IDC_ADV2_ALH_FIELD, kComparatorHysteresis, kNoIndexTag, ParamShape::Field, IDC_ADV2_ALH_EDIT_ATTR,
     0, true},
};

const wchar_t* const kStopStateItems[] = {L"mvSt", L"o"};
const wchar_t* const kComparatorLogicItems[] = {L"00", L"01", L"02", L"03", L"04", L"05", L"06", L"07",
                                                L"08", L"09", L"10", L"11", L"12", L"13", L"14"};
const ValueListItems kValueLists[] = {
    {IDC_ADV2_MDST_LIST, kStopStateItems},
    {IDC_ADV2_ALT_LIST, kComparatorLogicItems},
};

extern const PageForm kAdv2Form;

}  // namespace

// LbAb: off without the loop-break time or the output limits; on with them, unless the
// regulator is under external control.
void ApplyLoopBreakRules() {
  const int32_t loopBreakTime = KeyParamCache[kLoopBreakTime];
  if (loopBreakTime == 0 || !OutputLimitsInUse()) {
    SwitchDependentRecord(kAdv2Form, kLoopBreakBand, false);
    return;
  }
  if (loopBreakTime >= 1 && ManualControl()) SwitchDependentRecord(kAdv2Form, kLoopBreakBand, true);
}

// The comparator's threshold and hysteresis exist while ALt is set (the list's choice on show).
void ApplyAlarmTypeRules() {
  ApplyAlarmTypeRule(kAdv2Form, {IDC_ADV2_ALT_LIST, kComparatorLogic, kComparatorThreshold, kComparatorHysteresis});
}

// mdSt, ALt and the comparator exist only with analog outputs.
void ApplyOutputKindRules() {
  const int32_t outputKind = KeyParamCache[kOutputKind];
  if (outputKind != 0 && outputKind != 1) return;
  SwitchDependentRecord(kAdv2Form, kStopState, outputKind == 1);
  SwitchDependentRecord(kAdv2Form, kComparatorLogic, outputKind == 1);
  const bool comparator = ComparatorSet();
  SwitchDependentRecord(kAdv2Form, kComparatorThreshold, comparator);
  SwitchDependentRecord(kAdv2Form, kComparatorHysteresis, comparator);
}

namespace {

void AfterTransfer(HWND, const PageParam*, int record, int command) {
  if (record == kLoopBreakTime) ApplyLoopBreakRules();
  if (record != kComparatorLogic) return;
  ApplyAlarmTypeRules();
  if (command == WriteParamCommand) StartAlarmReread();
}

bool AfterListChange(HWND, const PageParam& param) {
  if (param.record == kComparatorLogic) ApplyAlarmTypeRules();
  return true;
}

// LBA is a whole number whatever the decimal point; so are mvEr and mvSt with key outputs.
bool RefuseWrite(HWND, const PageParam& param) {
  const bool keyOutputs = KeyParamCache[kOutputKind] == 0;
  if (param.record == kLoopBreakTime || (keyOutputs && (param.record == kErrorOutput || param.record == kStopOutput)))
    return RejectNonIntegerValue() != 0;
  return false;
}

void AfterLoad(HWND) {
  ApplyStructureRules();
  ApplyLoopBreakRules();
  ApplyAlarmTypeRules();
  ApplyOutputKindRules();
}

const PageProtocol kAdv2Protocol{kAdv2Params, static_cast<int>(std::size(kAdv2Params)), AfterTransfer,
                                 AfterListChange, KeepOrigin, RefuseWrite};
const PageForm kAdv2Form{kAdv2Protocol, kValueLists, IDC_ADV2_ATTR_HEADING, {}, {}, AfterLoad};

}  // namespace

INT_PTR CALLBACK Adv2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kAdv2Form, message, wParam, lParam);
}

}  // namespace vkd752
