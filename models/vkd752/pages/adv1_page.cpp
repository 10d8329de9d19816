// Page Adv I: the function of input 2, the computing block's formula, the weights of the
// inputs, the setpoint limits, the control type, the PID constants and the fast approach to
// the setpoint. Its own: the weights and the formula follow inP2 and CALC as soon as a list
// changes, and a written inP2 or CALC re-reads what depends on it.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "page_ids.h"
#include "shell/mode_flags.h"
#include "shell/page_form.h"
#include "shell/worker_slot.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

const PageParam kAdv1Params[] = {
    {IDC_ADV1_INP2, IDC_ADV1_INP2_LIST, kInput2Function, kNoIndexTag, ParamShape::List, IDC_ADV1_INP2_EDIT_ATTR},
    {IDC_ADV1_CALC, IDC_ADV1_CALC_LIST, kFormula, kNoIndexTag, ParamShape::List, IDC_ADV1_CALC_EDIT_ATTR},
    {IDC_ADV1_KPV1, IDC_ADV1_KPV1_FIELD, kWeight1, kNoIndexTag, ParamShape::Field, IDC_ADV1_KPV1_EDIT_ATTR, 0, true},
    {IDC_ADV1_KPV2, IDC_ADV1_KPV2_FIELD, kWeight2, kNoIndexTag, ParamShape::Field, IDC_ADV1_KPV2_EDIT_ATTR, 0, true},
    {IDC_ADV1_SLL, IDC_ADV1_SLL_FIELD, kSetpointLow, kNoIndexTag, ParamShape::Field, IDC_ADV1_SLL_EDIT_ATTR, 0, true},
    {IDC_ADV1_SLH, IDC_ADV1_SLH_FIELD, kSetpointHigh, kNoIndexTag, ParamShape::Field, IDC_ADV1_SLH_EDIT_ATTR, 0,
     true},
    {IDC_ADV1_OREU, IDC_ADV1_OREU_LIST, kControlType, kNoIndexTag, ParamShape::List, IDC_ADV1_OREU_EDIT_ATTR},
    {IDC_ADV1_PV0, IDC_ADV1_PV0_FIELD, kHeldValue, kNoIndexTag, ParamShape::Field, IDC_ADV1_PV0_EDIT_ATTR, 0, true},
    {IDC_ADV1_RAMP, IDC_ADV1_RAMP_LIST, kFastApproach, kNoIndexTag, ParamShape::List, IDC_ADV1_RAMP_EDIT_ATTR},
    {IDC_ADV1_P, IDC_ADV1_P_FIELD, kProportional, kNoIndexTag, ParamShape::Field, IDC_ADV1_P_EDIT_ATTR, 0, true},
    {IDC_ADV1_I, IDC_ADV1_I_FIELD, kIntegral, kNoIndexTag, ParamShape::Field, IDC_ADV1_I_EDIT_ATTR, 0, true},
    {IDC_ADV1_D, IDC_ADV1_D_FIELD, kDerivative, kNoIndexTag, ParamShape::Field, IDC_ADV1_D_EDIT_ATTR, 0, true},
};

const wchar_t* const kInput2FunctionItems[] = {L"oFF", L"in.t2", L"EVnt", L"V.PTR", L"V.CS"};
const wchar_t* const kFormulaItems[] = {L"A.SUM", L"rAt", L"SQPV", L"GrAF"};
const wchar_t* const kControlTypeItems[] = {L"or-r", L"or-d"};
const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {
    {IDC_ADV1_INP2_LIST, kInput2FunctionItems},
    {IDC_ADV1_CALC_LIST, kFormulaItems},
    {IDC_ADV1_OREU_LIST, kControlTypeItems},
    {IDC_ADV1_RAMP_LIST, kOffOnItems},
};

// CntL has no list on any page: the page takes it from the table.
const int kKeysRefreshedOnLoad[] = {kControlMode};

extern const PageForm kAdv1Form;

// The formula exists with input 2 in use, the weights also only while the formula is no graph.
void ApplyInput2FunctionRules() {
  if (HWND list = FormControl(kAdv1Form, IDC_ADV1_INP2_LIST))
    KeyParamCache[kInput2Function] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  if (HWND list = FormControl(kAdv1Form, IDC_ADV1_CALC_LIST))
    KeyParamCache[kFormula] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  SwitchDependentRecord(kAdv1Form, kFormula, Input2InUse());
  SwitchDependentRecord(kAdv1Form, kWeight1, WeightsInUse());
  SwitchDependentRecord(kAdv1Form, kWeight2, WeightsInUse());
}

void AfterTransfer(HWND, const PageParam*, int record, int command) {
  if (record != kInput2Function && record != kFormula) return;
  ApplyInput2FunctionRules();
  if (command == WriteParamCommand && AutoReadMode && DeviceConnected())
    StartWorker(record == kInput2Function ? InP2RereadThread : CalcRereadThread, ReadAllOperation);
}

bool AfterListChange(HWND, const PageParam& param) {
  if (param.record == kInput2Function || param.record == kFormula) ApplyInput2FunctionRules();
  return true;
}

void AfterLoad(HWND) { ApplyInput2FunctionRules(); }

const PageProtocol kAdv1Protocol{kAdv1Params, static_cast<int>(std::size(kAdv1Params)), AfterTransfer,
                                 AfterListChange};
const PageForm kAdv1Form{kAdv1Protocol, kValueLists, IDC_ADV1_ATTR_HEADING, {}, kKeysRefreshedOnLoad, AfterLoad};

}  // namespace

INT_PTR CALLBACK Adv1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kAdv1Form, message, wParam, lParam);
}

}  // namespace vkd752
