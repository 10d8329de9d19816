// Калибровка: the compensation switch and the calibration points of both analog outputs, whole
// numbers only. An output's points are usable only while its channel has the analog output.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/pages/page_form.h"
#include "structure_rules.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

// Describes the page as data for the shared page form, which handles its messages, and adds two
// things of its own. ApplyCalibrationOutputRules switches the four point records by the output
// each channel has, and the dialog procedure resets the calibration commands when the page is
// stored. The AnalogOutput conditions also decide which points the page's read and write-group
// runs transfer.
constexpr ParamShape F = ParamShape::Field;
constexpr bool kCommaToPoint = true;

const PageParam kCalibrationParams[] = {
    {IDC_CAL_WXC, IDC_CAL_WXC_LIST, kCompensation, kNoIndexTag, ParamShape::List, IDC_CAL_WXC_EDIT_ATTR,
     IDC_CAL_WXC_OWNER_ATTR},
    {IDC_CAL_I10, IDC_CAL_I10_FIELD, kCurrent1Low, kNoIndexTag, F, IDC_CAL_I10_EDIT_ATTR, IDC_CAL_I10_OWNER_ATTR,
     kCommaToPoint},
    {IDC_CAL_I11, IDC_CAL_I11_FIELD, kCurrent1High, kNoIndexTag, F, IDC_CAL_I11_EDIT_ATTR, IDC_CAL_I11_OWNER_ATTR,
     kCommaToPoint},
    {IDC_CAL_I20, IDC_CAL_I20_FIELD, kCurrent2Low, kNoIndexTag, F, IDC_CAL_I20_EDIT_ATTR, IDC_CAL_I20_OWNER_ATTR,
     kCommaToPoint},
    {IDC_CAL_I21, IDC_CAL_I21_FIELD, kCurrent2High, kNoIndexTag, F, IDC_CAL_I21_EDIT_ATTR, IDC_CAL_I21_OWNER_ATTR,
     kCommaToPoint},
};

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {{IDC_CAL_WXC_LIST, kOffOnItems}};

// Fits the rule to the form's load hook; the window is not needed, as the rule works on
// kCalibrationForm.
void AfterLoad(HWND) { ApplyCalibrationOutputRules(); }

const PageProtocol kCalibrationProtocol{kCalibrationParams,
                                        static_cast<int>(std::size(kCalibrationParams)),
                                        NoFollowUp,
                                        AutoWriteListChange,
                                        KeepOrigin,
                                        RefuseFractionInAnyField};  // whole calibration points

const PageForm kCalibrationForm{kCalibrationProtocol, kValueLists, IDC_CAL_ATTR_HEADING, {}, {}, AfterLoad};

}  // namespace

// Takes no argument so that it can serve as a step condition; channel 1 has index 0.
bool AnalogOutput1() { return ChannelHas(RowKind::AnalogOutput, 0); }
bool AnalogOutput2() { return ChannelHas(RowKind::AnalogOutput, 1); }

// Low and high points of an output switch together: with a key output on channel 1 and an analog
// one on channel 2, both i1 records go off and both i2 records on.
void ApplyCalibrationOutputRules() {
  const bool output1 = AnalogOutput1();
  const bool output2 = AnalogOutput2();
  SwitchDependentRecord(kCalibrationForm, kCurrent1Low, output1);
  SwitchDependentRecord(kCalibrationForm, kCurrent1High, output1);
  SwitchDependentRecord(kCalibrationForm, kCurrent2Low, output2);
  SwitchDependentRecord(kCalibrationForm, kCurrent2High, output2);
}

// The form handles the message first, so the zeros written after a store are what remains in
// WorkTable. The loop relies on the records from kCalibration1 to kCalibrationS being consecutive.
INT_PTR CALLBACK CalibrationPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR result = PageFormMessage(page, kCalibrationForm, message, wParam, lParam);
  // The calibration commands have no row on the page: storing it leaves them at "StoP".
  if (message == StorePageMsg)
    for (int record = kCalibration1; record <= kCalibrationS; ++record) CopyRecordText(WorkTable[record].value, "0");
  return result;
}

}  // namespace vkd742
