#include "remote_control.h"

#include <cstdlib>

#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/pages/value_fields.h"
#include "vkd742_page_rules.h"

namespace vkd742 {
namespace {

const RemoteChannel* ChannelOf(TableRef<RemoteChannel> channels, int record) {
  for (const RemoteChannel& channel : channels)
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

}  // namespace

int RemoteControlInterlock(HWND page, TableRef<RemoteChannel> channels, const PageParam& param, int origin) {
  const RemoteChannel* channel = ChannelOf(channels, param.record);
  if (!channel) return origin;
  return param.record == channel->remoteControl ? RemoteControlCommand(page, *channel, origin)
                                                : RemoteOutputCommand(page, *channel, origin);
}

bool RemoteOutputRefused(HWND page, TableRef<RemoteChannel> channels, const PageParam& param) {
  const RemoteChannel* channel = ChannelOf(channels, param.record);
  if (!channel || param.record != channel->remoteOutput) return false;
  if (KeyParamCache[channel->outputKind] == 1 && RejectNonIntegerValue() != 0) return true;
  if (OutputSignalAllowed(WorkTable[param.record].value)) return false;
  ShowRangeRefusal(page, param);
  return true;
}

}  // namespace vkd742
