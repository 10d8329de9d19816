// The VKD741's link data: the VKD742's, with its own name, value rounding, messages without a
// channel digit, the dAC interlock of its one channel and the attribute no-answer rule.
//
// Windows-free.
#pragma once

#include "link/link_model.h"

namespace vkd741 {

extern const LinkModel LinkData;

// Makes the VKD741 the active link model (once, at start-up).
void UseLinkModel();

}  // namespace vkd741
