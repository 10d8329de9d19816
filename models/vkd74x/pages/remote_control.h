// The remote control of a regulator on an LvoP page: r-L hands its output to the PC, r.oUt is
// the output signal the PC then sets. Both are written only while the instrument allows it;
// otherwise the command becomes a read. Each program gives its channels (with its own texts);
// the rules are the same for all.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link/reply_checks.h"
#include "shell/pages/page_form.h"
#include "vkd742_records.h"

namespace vkd742 {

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

// Before a parameter command: the origin to go on with (a read where the instrument would
// refuse the write); other parameters keep theirs.
int RemoteControlInterlock(HWND page, TableRef<RemoteChannel> channels, const PageParam& param, int origin);
// A write's own check of r.oUt: a number within 0..1, with a key output 0 or 1 only; true when
// refused (the page has said why). Other parameters pass.
bool RemoteOutputRefused(HWND page, TableRef<RemoteChannel> channels, const PageParam& param);

// The LvoP page's protocol hooks over a program's channels: the interlock before a command;
// before a write, rESt in whole numbers and r.oUt by its check.
template <const auto& channels>
int LvopBeforeParamCommand(HWND page, const PageParam& param, int origin) {
  return RemoteControlInterlock(page, channels, param, origin);
}
template <const auto& channels>
bool LvopRefuseWrite(HWND page, const PageParam& param) {
  if (param.record == kReturnTime) return RejectNonIntegerValue() != 0;
  return RemoteOutputRefused(page, channels, param);
}

}  // namespace vkd742
