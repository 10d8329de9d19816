// Page Init I: the input's sensor or signal type, the display precision, decimal point,
// measuring range, setpoint limits, shift and slope. A chosen type loads its defaults; a
// written decimal point re-reads the values scaled by it.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "lvop_init_pages.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "shell/pages/input_types.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr uint16_t kTag = kNoIndexTag;
constexpr ParamShape F = ParamShape::Field;
constexpr bool kCommaToPoint = true;

// dPt and dP are whole numbers and keep their text as typed.
const PageParam kInit1Params[] = {
    {IDC_INIT1_TYPE, IDC_INIT1_TYPE_LIST, kInputType, kTag, ParamShape::List, IDC_INIT1_TYPE_EDIT_ATTR},
    {IDC_INIT1_DPT, IDC_INIT1_DPT_FIELD, kDisplayPrecision, kTag, F, IDC_INIT1_DPT_EDIT_ATTR},
    {IDC_INIT1_DP, IDC_INIT1_DP_FIELD, kDecimalPoint, kTag, F, IDC_INIT1_DP_EDIT_ATTR},
    {IDC_INIT1_LOW, IDC_INIT1_LOW_FIELD, kLowLimit, kTag, F, IDC_INIT1_LOW_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT1_HIGH, IDC_INIT1_HIGH_FIELD, kHighLimit, kTag, F, IDC_INIT1_HIGH_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT1_SLL, IDC_INIT1_SLL_FIELD, kSetpointLow, kTag, F, IDC_INIT1_SLL_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT1_SLH, IDC_INIT1_SLH_FIELD, kSetpointHigh, kTag, F, IDC_INIT1_SLH_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT1_SH, IDC_INIT1_SH_FIELD, kShift, kTag, F, IDC_INIT1_SH_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT1_KU, IDC_INIT1_KU_FIELD, kSlope, kTag, F, IDC_INIT1_KU_EDIT_ATTR, 0, kCommaToPoint},
};

const ValueListItems kValueLists[] = {{IDC_INIT1_TYPE_LIST, kInputTypeItems}};

extern const PageForm kInit1Form;

void AfterTransfer(HWND, const PageParam*, int record, int command) {
  if (command == ReadParamCommand) {
    if (record == kInputType) ApplyInput1TypeRules();
    return;
  }
  if (command != WriteParamCommand) return;
  if (record == kInputType) {
    if (ParamInfoTable[kInputType].valueColour != WrittenColour) {
      Init1WriteGroupRunning = 0;
      return;
    }
    InputTypeWritten = 1;
    ApplyInput1TypeRules();
    if (Init1WriteGroupRunning != 1) LoadInput1TypeDefaults();
  }
  // Confirmed or not: the instrument may have rescaled what depends on the decimal point.
  if (record == kDecimalPoint && AutoReadMode == 1 && DeviceConnected())
    StartWorker(Input1DecimalPointRereadThread, ReadAllOperation);
  Init1WriteGroupRunning = 0;
}

// A chosen type: the whole page into WorkTable, then the type's rules and defaults at once,
// unless registration holds an auto-write back (its replay applies them when confirmed). The
// defaults paint the type plain: the choice is compared again after them.
bool AfterListChange(HWND page, const PageParam& param) {
  if (param.record != kInputType) return true;
  SendMessageW(page, StorePageMsg, 0, 0);
  if (!(IsRegistrationRunning() && AutoWriteMode)) {
    ApplyInput1TypeRules();
    LoadInput1TypeDefaults();
    MarkChangedControl(GetDlgItem(page, param.controlId), kInputType, ListCompare);
  }
  return true;
}

// dPt and dP are whole numbers whatever the decimal point in force.
bool RefuseWrite(HWND, const PageParam& param) {
  if (param.record != kDisplayPrecision && param.record != kDecimalPoint) return false;
  return RejectNonIntegerValue() != 0;
}

void FieldKeyUp(HWND field, const PageParam& param) {
  if (param.record == kDecimalPoint) CheckTypedDecimalPoint(field, kDecimalPoint, L"dP");
}

void AfterLoad(HWND) { ApplyInput1TypeRules(); }

const PageProtocol kInit1Protocol{kInit1Params, static_cast<int>(std::size(kInit1Params)), AfterTransfer,
                                  AfterListChange, KeepOrigin, RefuseWrite};
const PageForm kInit1Form{kInit1Protocol, kValueLists, IDC_INIT1_ATTR_HEADING, {}, {}, AfterLoad, FieldKeyUp};

}  // namespace

// The signal rows (dP, in-L, in-H) have no square root here: the fourth is none.
void ApplyInput1TypeRules() {
  ApplyInputTypeRule(kInit1Form, {IDC_INIT1_TYPE_LIST, kInputType, kDisplayPrecision,
                                  {kDecimalPoint, kLowLimit, kHighLimit, 0}});
}

INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kInit1Form, message, wParam, lParam);
}

}  // namespace vkd640
