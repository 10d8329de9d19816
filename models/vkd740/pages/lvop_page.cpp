// Page LvoP и Adu of the two-channel meter: the measured values and the values passed on to
// each channel's regulator or recorder (all read only; channel 2's on the network address + 1)
// and the display's return time. No setpoint and no remote control: nothing to interlock.
#include <windows.h>

#include <iterator>

#include "link/reply_checks.h"
#include "resources/vkd742/page_ids.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"
#include "vkd740_page_procs.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd740 {
namespace {

using namespace vkd742;

constexpr ParamShape M = ParamShape::MeasuredValue;
constexpr int kLongestReturnTime = 100;

const PageParam kLvopParams[] = {
    {IDC_LVOP_PV1, IDC_LVOP_PV1_FIELD, kPV, kNoIndexTag, M},
    {IDC_LVOP_LUPV1, IDC_LVOP_LUPV1_FIELD, kLuPV, kNoIndexTag, M},
    {IDC_LVOP_PV2, IDC_LVOP_PV2_FIELD, kPV2, kNextAddressTag, M},
    {IDC_LVOP_LUPV2, IDC_LVOP_LUPV2_FIELD, kLuPV2, kNextAddressTag, M},
    {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, kReturnTime, kNoIndexTag, ParamShape::Field, IDC_LVOP_REST_EDIT_ATTR,
     IDC_LVOP_REST_OWNER_ATTR, false, false, true, 0, kLongestReturnTime},
};

bool RefuseWrite(HWND, const PageParam& param) {
  return param.record == kReturnTime && RejectNonIntegerValue() != 0;
}

const PageProtocol kLvopProtocol{kLvopParams,         static_cast<int>(std::size(kLvopParams)), NoFollowUp,
                                 AutoWriteListChange, KeepOrigin,                               RefuseWrite};

// The measured values are read on demand even without an instrument: the link says what
// became of it.
const PageForm kLvopForm{kLvopProtocol, {}, IDC_LVOP_EDIT_HEADING, {}, {}, NoPageRule, NoFieldCheck, false};

const PageStep kReadSteps[] = {
    MarkReadStep(kPageOnShow),      CommandStep(IDC_LVOP_PV1),  CommandStep(IDC_LVOP_LUPV1),
    CommandStep(IDC_LVOP_PV2),      CommandStep(IDC_LVOP_LUPV2), CommandStep(IDC_LVOP_REST),
    CallStep(ApplyPageAccessLevel),
};
const PageStep kWriteSteps[] = {CommandStep(IDC_LVOP_REST)};

}  // namespace

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return LvopFormMessage(page, kLvopForm, message, wParam, lParam);
}

DWORD WINAPI LvopPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kReadSteps), workerOperation); }

DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kWriteSteps), workerOperation);
}

}  // namespace vkd740
