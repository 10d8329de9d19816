// Page Adv I: the function of input 2, the computing block's formula, the weights of the
// inputs, the setpoint limits, the control type, the PID constants and the fast approach to
// the setpoint. Its own: the weights and the formula follow inP2 and CALC as soon as a list
// changes, and a written inP2 or CALC re-reads what depends on it.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "page_ids.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/transfer/worker_slot.h"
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

// inP2 decides the structure (the Init 2 tab, CALC, the weights, the GrAF tab), CALC the
// formula's part of it.
void ApplyRulesOfList(int record) {
  if (record == kInput2Function) ApplyStructureRules();
  else if (record == kFormula) ApplyCalcRules();
}

void AfterTransfer(HWND, const PageParam*, int record, int command) {
  if (record != kInput2Function && record != kFormula) return;
  ApplyRulesOfList(record);
  if (command == WriteParamCommand && AutoReadMode && DeviceConnected())
    StartWorker(record == kInput2Function ? InP2RereadThread : CalcRereadThread, ReadAllOperation);
}

bool AfterListChange(HWND, const PageParam& param) {
  ApplyRulesOfList(param.record);
  return true;
}

void AfterLoad(HWND) { ApplyStructureRules(); }

const PageProtocol kAdv1Protocol{kAdv1Params, static_cast<int>(std::size(kAdv1Params)), AfterTransfer,
                                 AfterListChange};
const PageForm kAdv1Form{kAdv1Protocol, kValueLists, IDC_ADV1_ATTR_HEADING, {}, kKeysRefreshedOnLoad, AfterLoad};

}  // namespace

INT_PTR CALLBACK Adv1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kAdv1Form, message, wParam, lParam);
}

}  // namespace vkd752
