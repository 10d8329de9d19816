// Page LvoP и Adu: the working values of both channels (read only), the setpoints, the remote
// control of both regulators and the display settings. The page is its tables (page_form.h does
// the rest); its own are the two remote-control interlocks and the checks of r.oUt and rESt.
#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/mode_flags.h"
#include "shell/page_form.h"
#include "shell/value_fields.h"
#include "vkd742_page_rules.h"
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

// The remote control of one channel and what it depends on.
struct RemoteChannel {
  int remoteControl;  // r-L: 0 the instrument controls the output, 1 the PC
  int remoteOutput;   // r.oUt
  uint16_t ownTag;    // the tag of both
  int dacMode;        // dAC: 0 "Pv" (meter-recorder), 1 "o" (proportional regulator)
  uint16_t indexTag;  // the tag of dAC
  int outputKind;     // toU: 0 analog (DAC) output, 1 key output
  const wchar_t* dacRefusal;
  const wchar_t* dacCaption;
  const wchar_t* localRefusal;
  const wchar_t* localCaption;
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

const RemoteChannel* ChannelOf(int record) {
  for (const RemoteChannel& channel : kChannels)
    if (channel.remoteControl == record || channel.remoteOutput == record) return &channel;
  return nullptr;
}

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

// Reads `record` into the tables only (no control), as the page's own read command.
void ReadHidden(HWND page, int record, uint16_t tag) {
  Request.ChannelTag = tag;
  Request.CurrentParamIndex = record;
  Request.ValueControl = nullptr;
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(ReadParamCommand, 0), 0);
}

// r-L may be written only while its DAC output regulates (dAC "o"): with an analog output the
// page asks the instrument for dAC first and otherwise turns the command into a read.
int RemoteControlCommand(HWND page, const RemoteChannel& channel, int origin) {
  if (!DeviceConnected() || KeyParamCache[channel.outputKind] != 0) return origin;
  ReadHidden(page, channel.dacMode, channel.indexTag);
  if (ValueOf(channel.dacMode) != 0) return origin;
  if (origin == WriteOrigin && AutoWriteMode) {
    Host().ShowBox(CurrentPage, channel.dacRefusal, channel.dacCaption, MB_OK | MB_ICONWARNING);
    LastEditedField.buttonId = 0;
  }
  return ReadOrigin;
}

// r.oUt may be written only while the PC controls the output (r-L = 1): the page asks the
// instrument first, without recolouring r-L, and otherwise turns the command into a read.
int RemoteOutputCommand(HWND page, const RemoteChannel& channel, int origin) {
  if (!DeviceConnected()) return origin;
  const uint32_t remoteControlColour = ParamInfoTable[channel.remoteControl].valueColour;
  ReadHidden(page, channel.remoteControl, channel.ownTag);
  ParamInfoTable[channel.remoteControl].valueColour = remoteControlColour;
  if (ValueOf(channel.remoteControl) != 0) return origin;
  if (origin == WriteOrigin && AutoWriteMode && ParamInfoTable[channel.remoteOutput].valueColour == ChangedColour) {
    HWND focus = GetFocus();
    Host().ShowBox(CurrentPage, channel.localRefusal, channel.localCaption, MB_OK | MB_ICONWARNING);
    LastEditedField.buttonId = 0;
    if (focus) SetFocus(focus);
  }
  return ReadOrigin;
}

int BeforeParamCommand(HWND page, const PageParam& param, int origin) {
  const RemoteChannel* channel = ChannelOf(param.record);
  if (!channel) return origin;
  return param.record == channel->remoteControl ? RemoteControlCommand(page, *channel, origin)
                                                : RemoteOutputCommand(page, *channel, origin);
}

// The output signal of a channel is a number within 0..1, with a key output 0 or 1 only.
bool RemoteOutputRefused(HWND page, const PageParam& param, const RemoteChannel& channel) {
  if (KeyParamCache[channel.outputKind] == 1 && RejectNonIntegerValue() != 0) return true;
  if (OutputSignalAllowed(WorkTable[param.record].value)) return false;
  ShowRangeRefusal(page, param);
  return true;
}

bool RefuseWrite(HWND page, const PageParam& param) {
  if (param.record == kReturnTime) return RejectNonIntegerValue() != 0;
  const RemoteChannel* channel = ChannelOf(param.record);
  return channel && param.record == channel->remoteOutput && RemoteOutputRefused(page, param, *channel);
}

const PageProtocol kLvopProtocol{kLvopParams,         static_cast<int>(std::size(kLvopParams)), NoFollowUp,
                                 AutoWriteListChange, BeforeParamCommand,                       RefuseWrite};

const PageForm kLvopForm{kLvopProtocol, kValueLists, IDC_LVOP_EDIT_HEADING, {}, {}, NoPageRule};

}  // namespace

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR result = PageFormMessage(page, kLvopForm, message, wParam, lParam);
  // The owner column has a heading of its own on this page, hidden with its lists.
  if (message == WM_INITDIALOG) ShowWindow(GetDlgItem(page, IDC_LVOP_OWNER_HEADING), SW_HIDE);
  return result;
}

}  // namespace vkd742
