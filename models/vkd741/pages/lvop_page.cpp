// Page LvoP и Adu of the single-channel meter-regulator: its measured value (read only), its
// setpoint, the remote control of its regulator and the display's return time. The remote
// control follows the same rules as on the VKD742 page, with this instrument's texts.
#include <windows.h>

#include <iterator>

#include "link/reply_checks.h"
#include "remote_control.h"
#include "resources/vkd742/page_ids.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"
#include "vkd741_page_procs.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd741 {
namespace {

using namespace vkd742;

constexpr ParamShape M = ParamShape::MeasuredValue;
constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;
constexpr bool kCommaToPoint = true;
// The remote-control rows run at once even while registration runs: the regulator must not wait.
constexpr bool kNeverParked = true;
constexpr int kLongestReturnTime = 100;

const PageParam kLvopParams[] = {
    {IDC_LVOP_PV1, IDC_LVOP_PV1_FIELD, kPV, kNoIndexTag, M},
    {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, kSP, kChannel1, F, IDC_LVOP_SP1_EDIT_ATTR, IDC_LVOP_SP1_OWNER_ATTR,
     kCommaToPoint},
    {IDC_LVOP_RL1, IDC_LVOP_RL1_LIST, kRemoteControl, kNoIndexTag, L, 0, 0, false, kNeverParked},
    {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, kRemoteOutput, kNoIndexTag, F, 0, 0, kCommaToPoint, kNeverParked},
    {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, kReturnTime, kNoIndexTag, F, IDC_LVOP_REST_EDIT_ATTR,
     IDC_LVOP_REST_OWNER_ATTR, false, false, true, 0, kLongestReturnTime},
};

const wchar_t* const kRemoteControlItems[] = {L"Управление от прибора", L"Управление от ПК, RS-485"};
const ValueListItems kValueLists[] = {{IDC_LVOP_RL1_LIST, kRemoteControlItems}};

const RemoteChannel kChannels[] = {
    {kRemoteControl, kRemoteOutput, kNoIndexTag, kDacMode, kChannel1, kOutputKind,
     L"При 'dAC = Pv' запись параметра r-L невозможна. ", L"VKD741 редактирование параметра r-L недоступно ",
     L"В режиме 'Управление от прибора' запись параметра r.oUt невозможна. ",
     L"VKD741 редактирование параметра r.oUt недоступно "},
};

const PageProtocol kLvopProtocol{kLvopParams,
                                 static_cast<int>(std::size(kLvopParams)),
                                 NoFollowUp,
                                 AutoWriteListChange,
                                 LvopBeforeParamCommand<kChannels>,
                                 LvopRefuseWrite<kChannels>};

const PageForm kLvopForm{kLvopProtocol, kValueLists, IDC_LVOP_EDIT_HEADING, {}, {}, NoPageRule};

// The read leaves out nothing; the group write leaves out the measured value.
const PageStep kReadSteps[] = {
    MarkReadStep(kPageOnShow),     CommandStep(IDC_LVOP_PV1),  CommandStep(IDC_LVOP_SP1),
    CommandStep(IDC_LVOP_RL1),     CommandStep(IDC_LVOP_ROUT1), CommandStep(IDC_LVOP_REST),
    CallStep(ApplyPageAccessLevel),
};
const PageStep kWriteSteps[] = {
    CommandStep(IDC_LVOP_SP1),
    CommandStep(IDC_LVOP_RL1),
    CommandStep(IDC_LVOP_ROUT1),
    CommandStep(IDC_LVOP_REST),
};

}  // namespace

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return LvopFormMessage(page, kLvopForm, message, wParam, lParam);
}

DWORD WINAPI LvopPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kReadSteps), workerOperation); }

DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kWriteSteps), workerOperation);
}

}  // namespace vkd741
