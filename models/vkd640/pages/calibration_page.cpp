// Page Калибровка: the compensation switch and the 4 mA and 20 mA points of both output devices.
// The points are whole numbers whatever dP is; their bounds are the instrument's own. An output's
// points are usable only while it is analogue, however the page was reached: its load and the
// access view at every level end with the rule of "Новый" and the bulk runs.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "settings_pages.h"
#include "shell/pages/page_form.h"
#include "vkd640_records.h"
#include "vkd640_rules.h"

namespace vkd640 {
namespace {

constexpr PageParam Point(int button, int field, int record, int attributeList) {
  return {button, field, record, kNoIndexTag, ParamShape::Field, attributeList, 0, true};
}

const PageParam kCalibrationParams[] = {
    {IDC_CAL_WXC, IDC_CAL_WXC_LIST, kCompensation, kNoIndexTag, ParamShape::List, IDC_CAL_WXC_EDIT_ATTR},
    Point(IDC_CAL_I10, IDC_CAL_I10_FIELD, kCurrent1Low, IDC_CAL_I10_EDIT_ATTR),
    Point(IDC_CAL_I11, IDC_CAL_I11_FIELD, kCurrent1High, IDC_CAL_I11_EDIT_ATTR),
    Point(IDC_CAL_I20, IDC_CAL_I20_FIELD, kCurrent2Low, IDC_CAL_I20_EDIT_ATTR),
    Point(IDC_CAL_I21, IDC_CAL_I21_FIELD, kCurrent2High, IDC_CAL_I21_EDIT_ATTR),
};

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {{IDC_CAL_WXC_LIST, kOffOnItems}};

const PageProtocol kCalibrationProtocol{kCalibrationParams,
                                        static_cast<int>(std::size(kCalibrationParams)),
                                        NoFollowUp,
                                        AutoWriteListChange,
                                        KeepOrigin,
                                        RefuseFractionInAnyField};  // whole calibration points
void AfterLoad(HWND) { ApplyPerOutputRules(); }

const PageForm kCalibrationForm{kCalibrationProtocol, kValueLists, IDC_CAL_ATTR_HEADING, {}, {}, AfterLoad};

}  // namespace

INT_PTR CALLBACK CalibrationPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kCalibrationForm, message, wParam, lParam);
}

}  // namespace vkd640
