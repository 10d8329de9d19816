// Page Init 1: input 1's sensor or signal type, display precision, decimal point, measuring
// limits, square-root extractor, shift, slope, filter band and filter time. The twin of
// Init 2; what they share is input_page.cpp.
#include <windows.h>

#include "input_page.h"
#include "page_ids.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr uint16_t kInput1Tag = 0;

// A row ties a button and its value control to a record. The shared input code finds a control by
// its record through these rows, so a record without a row here, such as a setpoint limit, changes
// in WorkTable but not on this page.
const PageParam kInit1Params[] = {
    {IDC_INIT1_TYPE, IDC_INIT1_TYPE_LIST, kInputType, kInput1Tag, ParamShape::List, IDC_INIT1_TYPE_EDIT_ATTR,
     IDC_INIT1_TYPE_OWNER_ATTR},
    {IDC_INIT1_DPT, IDC_INIT1_DPT_FIELD, kDisplayPrecision, kInput1Tag, ParamShape::Field, IDC_INIT1_DPT_EDIT_ATTR,
     IDC_INIT1_DPT_OWNER_ATTR},
    {IDC_INIT1_DP, IDC_INIT1_DP_FIELD, kDecimalPoint, kInput1Tag, ParamShape::Field, IDC_INIT1_DP_EDIT_ATTR,
     IDC_INIT1_DP_OWNER_ATTR},
    {IDC_INIT1_LOW, IDC_INIT1_LOW_FIELD, kLowLimit, kInput1Tag, ParamShape::Field, IDC_INIT1_LOW_EDIT_ATTR,
     IDC_INIT1_LOW_OWNER_ATTR, true},
    {IDC_INIT1_HIGH, IDC_INIT1_HIGH_FIELD, kHighLimit, kInput1Tag, ParamShape::Field, IDC_INIT1_HIGH_EDIT_ATTR,
     IDC_INIT1_HIGH_OWNER_ATTR, true},
    {IDC_INIT1_SQR, IDC_INIT1_SQR_LIST, kSquareRoot, kInput1Tag, ParamShape::List, IDC_INIT1_SQR_EDIT_ATTR,
     IDC_INIT1_SQR_OWNER_ATTR},
    {IDC_INIT1_SH, IDC_INIT1_SH_FIELD, kShift, kInput1Tag, ParamShape::Field, IDC_INIT1_SH_EDIT_ATTR,
     IDC_INIT1_SH_OWNER_ATTR},
    {IDC_INIT1_KU, IDC_INIT1_KU_FIELD, kSlope, kInput1Tag, ParamShape::Field, IDC_INIT1_KU_EDIT_ATTR,
     IDC_INIT1_KU_OWNER_ATTR},
    {IDC_INIT1_FB, IDC_INIT1_FB_FIELD, kFilterBand, kInput1Tag, ParamShape::Field, IDC_INIT1_FB_EDIT_ATTR,
     IDC_INIT1_FB_OWNER_ATTR},
    {IDC_INIT1_INF, IDC_INIT1_INF_FIELD, kFilter, kInput1Tag, ParamShape::Field, IDC_INIT1_INF_EDIT_ATTR,
     IDC_INIT1_INF_OWNER_ATTR},
};

// Both item arrays are shared with Init 2, so a change to either shows on both pages.
const ValueListItems kValueLists[] = {
    {IDC_INIT1_TYPE_LIST, kInputTypeItems},
    {IDC_INIT1_SQR_LIST, kSquareRootItems},
};

// A new decimal point of input 1 rescales the values measured in its units.
const int kReformattedRecords[] = {kSP,        kLowLimit,     kHighLimit,   kShift,
                                   kFilterBand, kSetpointLow, kSetpointHigh, kProportional,
                                   kDeadBand,  kSetpointRate, kLoopBreakBand, kComparatorThreshold,
                                   kComparatorHysteresis};

// Declared ahead of its definition to break a circle: the callbacks below name kInput1, kInput1
// needs the form, and the form needs the callbacks. Without extern this line would be a definition
// lacking its initializer.
extern const InputPage kInput1;

// The callback signature has no place for an InputPage, so this adapter and those below add
// kInput1 and leave the work to the shared functions.
void AfterTransfer(HWND page, const PageParam* param, int record, int command) {
  InputAfterTransfer(kInput1, page, param, record, command);
}
bool AfterListChange(HWND page, const PageParam& param) { return InputAfterListChange(kInput1, page, param); }
bool RefuseWrite(HWND page, const PageParam& param) { return InputRefuseWrite(kInput1, page, param); }
void FieldKeyUp(HWND field, const PageParam& param) { InputFieldKeyUp(kInput1, field, param); }
// The load hook applies the rules of the cached type but does not ask for its defaults.
void AfterLoad(HWND) { ApplyInput1TypeRules(); }

// The initializers are positional, so the callbacks must keep this order. Protocol, form and
// kInput1 are defined in the order in which each uses the one before.
const PageProtocol kInit1Protocol{kInit1Params, static_cast<int>(std::size(kInit1Params)), AfterTransfer,
                                  AfterListChange, KeepOrigin, RefuseWrite};
const PageForm kInit1Form{kInit1Protocol, kValueLists, IDC_INIT1_ATTR_HEADING, {}, {}, AfterLoad, FieldKeyUp};

// Input index 0 makes the checked field's name "dP1", and offset 0 leaves record numbers
// unchanged. The true makes a type change also reload the setpoint limits, which are then
// reformatted with the other records of the list when no re-read is started.
const InputPage kInput1{0,
                        0,
                        kInit1Form,
                        IDC_INIT1_TYPE_LIST,
                        Input1DecimalPointRereadThread,
                        Input1TypeRereadThread,
                        true,
                        kReformattedRecords};

}  // namespace

// Gives other files access to the rules, since kInput1 itself is visible only in this one.
void ApplyInput1TypeRules() { ApplyInputTypeRules(kInput1); }
void LoadInput1TypeDefaults() { LoadInputTypeDefaults(kInput1); }

// This page handles no message itself; its special behaviour is reached through the hooks in
// kInit1Form.
INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kInit1Form, message, wParam, lParam);
}

}  // namespace vkd752
