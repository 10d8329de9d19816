// Page LvoP и Adu: the working values of both channels (read only), the setpoints, the remote
// control of both regulators and the display settings. The page is its tables (page_form.h does
// the rest); its own are the two remote-control interlocks and the checks of r.oUt and rESt.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/value_fields.h"
#include "remote_control.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

constexpr ParamShape M = ParamShape::MeasuredValue;
constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;
constexpr bool kCommaToPoint = true;
// The remote-control rows run at once even while registration runs: the regulator must not wait.
constexpr bool kNeverParked = true;
constexpr int kLongestReturnTime = 100;

const PageParam kLvopParams[] = {
    {IDC_LVOP_PV1, IDC_LVOP_PV1_FIELD, kPV, kNoIndexTag, M},
    {IDC_LVOP_LUPV1, IDC_LVOP_LUPV1_FIELD, kLuPV, kNoIndexTag, M, IDC_LVOP_LUPV1_EDIT_ATTR, IDC_LVOP_LUPV1_OWNER_ATTR},
    {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, kSP, kChannel1, F, IDC_LVOP_SP1_EDIT_ATTR, IDC_LVOP_SP1_OWNER_ATTR,
     kCommaToPoint},
    // Channel 2's readings and remote control are answered on the network address + 1.
    {IDC_LVOP_PV2, IDC_LVOP_PV2_FIELD, kPV2, kNextAddressTag, M},
    {IDC_LVOP_LUPV2, IDC_LVOP_LUPV2_FIELD, kLuPV2, kNextAddressTag, M, IDC_LVOP_LUPV2_EDIT_ATTR,
     IDC_LVOP_LUPV2_OWNER_ATTR},
    {IDC_LVOP_SP2, IDC_LVOP_SP2_FIELD, kSP2, kChannel2, F, IDC_LVOP_SP2_EDIT_ATTR, IDC_LVOP_SP2_OWNER_ATTR,
     kCommaToPoint},
    {IDC_LVOP_RL1, IDC_LVOP_RL1_LIST, kRemoteControl, kNoIndexTag, L, 0, 0, false, kNeverParked},
    {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, kRemoteOutput, kNoIndexTag, F, 0, 0, kCommaToPoint, kNeverParked},
    {IDC_LVOP_RL2, IDC_LVOP_RL2_LIST, kRemoteControl2, kNextAddressTag, L, 0, 0, false, kNeverParked},
    {IDC_LVOP_ROUT2, IDC_LVOP_ROUT2_FIELD, kRemoteOutput2, kNextAddressTag, F, 0, 0, kCommaToPoint, kNeverParked},
    {IDC_LVOP_DISP, IDC_LVOP_DISP_LIST, kDisplayMode, kNoIndexTag, L, IDC_LVOP_DISP_EDIT_ATTR,
     IDC_LVOP_DISP_OWNER_ATTR},
    {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, kReturnTime, kNoIndexTag, F, IDC_LVOP_REST_EDIT_ATTR,
     IDC_LVOP_REST_OWNER_ATTR, false, false, true, 0, kLongestReturnTime},
};

const wchar_t* const kRemoteControlItems[] = {L"Управление от прибора", L"Управление от ПК, RS-485"};
const wchar_t* const kDisplayModeItems[] = {L"StAt", L"CYCL", L"botH"};
const ValueListItems kValueLists[] = {
    {IDC_LVOP_RL1_LIST, kRemoteControlItems},
    {IDC_LVOP_RL2_LIST, kRemoteControlItems},
    {IDC_LVOP_DISP_LIST, kDisplayModeItems},
};

const RemoteChannel kChannels[] = {
    {kRemoteControl, kRemoteOutput, kNoIndexTag, kDacMode, kChannel1, kOutputKind,
     L"При 'dAC1 = Pv' запись параметра r-L1 невозможна. ", L"VKD742 редактирование параметра r-L1 недоступно ",
     L"В режиме 'Управление от прибора' запись параметра r.oUt1 невозможна. ",
     L"VKD742 редактирование параметра r.oUt1 недоступно "},
    {kRemoteControl2, kRemoteOutput2, kNextAddressTag, kDacMode2, kChannel2, kOutputKind2,
     L"При 'dAC2 = Pv' запись параметра r-L2 невозможна. ", L"VKD742 редактирование параметра r-L2 недоступно ",
     L"В режиме 'Управление от прибора' запись параметра r.oUt2 невозможна. ",
     L"VKD742 редактирование параметра r.oUt2 недоступно "},
};

const PageProtocol kLvopProtocol{kLvopParams,
                                 static_cast<int>(std::size(kLvopParams)),
                                 NoFollowUp,
                                 AutoWriteListChange,
                                 LvopBeforeParamCommand<kChannels>,
                                 LvopRefuseWrite<kChannels>};

const PageForm kLvopForm{kLvopProtocol, kValueLists, IDC_LVOP_EDIT_HEADING, {}, {}, NoPageRule};

}  // namespace

INT_PTR LvopFormMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR result = PageFormMessage(page, form, message, wParam, lParam);
  // The owner column has a heading of its own on this page, hidden with its lists.
  if (message == WM_INITDIALOG) ShowWindow(GetDlgItem(page, IDC_LVOP_OWNER_HEADING), SW_HIDE);
  return result;
}

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return LvopFormMessage(page, kLvopForm, message, wParam, lParam);
}

}  // namespace vkd742
