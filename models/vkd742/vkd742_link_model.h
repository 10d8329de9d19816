// The VKD742's link data: two-channel addressing marks, record numbers, decimals, sentinel
// texts, error texts and its transaction variant.
//
// Windows-free.
#pragma once

#include <cstdint>

#include "link/link_model.h"

namespace vkd742 {

extern const LinkModel LinkData;

// The VKD742's link data, which the VKD741 and VKD740 take as they are but for what they
// change in their copy (their name, rounding, messages).
LinkModel FamilyLinkModel();

// The write of a channel's dAC refused while the channel is under remote control.
struct DacInterlock {
  int dacRecord;
  uint16_t tag;
  int remoteRecord;
  const char* text;     // UTF-8
  const char* caption;  // UTF-8
};
// The decimal point a value of the request's channel is written with: dP of channel 1 for
// index 0, of channel 2 for index 1, 4 (none) for any other tag.
int WorkingDecimalPoint();

// beforeValueWrite body: a refused dAC write becomes a read of dAC after the warning.
int CheckDacInterlocks(const DacInterlock* locks, int count);

// Makes the VKD742 the active link model (once, at start-up).
void UseLinkModel();

}  // namespace vkd742
