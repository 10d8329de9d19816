// Page Init 2: input 2's sensor or signal type, display precision, decimal point, measuring
// limits, square-root extractor, shift, slope, filter band and filter time. The twin of
// Init 1; what they share is input_page.cpp.
#include <windows.h>

#include "input_page.h"
#include "page_ids.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// Every row of the table carries this tag, which tells input 2's parameters from those of input 1
// under the same parameter set.
constexpr uint16_t kInput2Tag = 1;
// Added to an input 1 record number to reach its twin; FactoryValue subtracts the same offset to
// find the shared factory text.
constexpr int kIn2 = kSecondBlockOffset;

// Records are written as the input 1 number plus the offset, the same sum InputRecord makes from
// kInput2. The two must agree, or the shared code would look for records that have no row here.
const PageParam kInit2Params[] = {
    {IDC_INIT2_TYPE, IDC_INIT2_TYPE_LIST, kInputType + kIn2, kInput2Tag, ParamShape::List, IDC_INIT2_TYPE_EDIT_ATTR,
     IDC_INIT2_TYPE_OWNER_ATTR},
    {IDC_INIT2_DPT, IDC_INIT2_DPT_FIELD, kDisplayPrecision + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_DPT_EDIT_ATTR,
     IDC_INIT2_DPT_OWNER_ATTR},
    {IDC_INIT2_DP, IDC_INIT2_DP_FIELD, kDecimalPoint + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_DP_EDIT_ATTR,
     IDC_INIT2_DP_OWNER_ATTR},
    {IDC_INIT2_LOW, IDC_INIT2_LOW_FIELD, kLowLimit + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_LOW_EDIT_ATTR,
     IDC_INIT2_LOW_OWNER_ATTR, true},
    {IDC_INIT2_HIGH, IDC_INIT2_HIGH_FIELD, kHighLimit + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_HIGH_EDIT_ATTR,
     IDC_INIT2_HIGH_OWNER_ATTR, true},
    {IDC_INIT2_SQR, IDC_INIT2_SQR_LIST, kSquareRoot + kIn2, kInput2Tag, ParamShape::List, IDC_INIT2_SQR_EDIT_ATTR,
     IDC_INIT2_SQR_OWNER_ATTR},
    {IDC_INIT2_SH, IDC_INIT2_SH_FIELD, kShift + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_SH_EDIT_ATTR,
     IDC_INIT2_SH_OWNER_ATTR},
    {IDC_INIT2_KU, IDC_INIT2_KU_FIELD, kSlope + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_KU_EDIT_ATTR,
     IDC_INIT2_KU_OWNER_ATTR},
    {IDC_INIT2_FB, IDC_INIT2_FB_FIELD, kFilterBand + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_FB_EDIT_ATTR,
     IDC_INIT2_FB_OWNER_ATTR},
    {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, kFilter + kIn2, kInput2Tag, ParamShape::Field, IDC_INIT2_INF_EDIT_ATTR,
     IDC_INIT2_INF_OWNER_ATTR},
};

const ValueListItems kValueLists[] = {
    {IDC_INIT2_TYPE_LIST, kInputTypeItems},
    {IDC_INIT2_SQR_LIST, kSquareRootItems},
};

// A new decimal point of input 2 rescales the values measured in its units.
const int kReformattedRecords[] = {kLowLimit + kIn2, kHighLimit + kIn2, kShift + kIn2, kFilterBand + kIn2};

// The callbacks need this name before the object can be built, because its form already refers to
// them.
extern const InputPage kInput2;

// A read of the type only applies its rules; a successful write may also load defaults, and a
// written decimal point may start its own re-read.
void AfterTransfer(HWND page, const PageParam* param, int record, int command) {
  InputAfterTransfer(kInput2, page, param, record, command);
}
// The shared handler returns true on every path, also for lists other than the sensor type.
bool AfterListChange(HWND page, const PageParam& param) { return InputAfterListChange(kInput2, page, param); }
// Refuses only by the whole-number check on dPt, dP and inF of input 2; other records pass.
bool RefuseWrite(HWND page, const PageParam& param) { return InputRefuseWrite(kInput2, page, param); }
void FieldKeyUp(HWND field, const PageParam& param) { InputFieldKeyUp(kInput2, field, param); }
// Rules only: the type's defaults are loaded after a choice or a write, not from this hook.
void AfterLoad(HWND) { ApplyInput2TypeRules(); }

const PageProtocol kInit2Protocol{kInit2Params, static_cast<int>(std::size(kInit2Params)), AfterTransfer,
                                  AfterListChange, KeepOrigin, RefuseWrite};
const PageForm kInit2Form{kInit2Protocol, kValueLists, IDC_INIT2_ATTR_HEADING, {}, {}, AfterLoad, FieldKeyUp};

// Offset kSecondBlockOffset turns the shared code's input 1 numbers into input 2 records, and
// index 1 makes the checked field's name "dP2". The false keeps a type change here from resetting
// the setpoint limits, and the list holds only input 2's own records, so its decimal point does
// not reformat the setpoint.
const InputPage kInput2{1,
                        kSecondBlockOffset,
                        kInit2Form,
                        IDC_INIT2_TYPE_LIST,
                        Input2DecimalPointRereadThread,
                        Input2TypeRereadThread,
                        false,
                        kReformattedRecords};

}  // namespace

void ApplyInput2TypeRules() { ApplyInputTypeRules(kInput2); }
// Ends either in starting Input2TypeRereadThread or, without auto-read or a connection, in
// reformatting the four listed records locally.
void LoadInput2TypeDefaults() { LoadInputTypeDefaults(kInput2); }

// Messages go to the form with kInit2Form, which leads back to the adapters above and so to
// kInput2.
INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kInit2Form, message, wParam, lParam);
}

}  // namespace vkd752
