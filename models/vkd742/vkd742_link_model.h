// The VKD742's link data: two-channel addressing marks, record numbers, decimals, sentinel
// texts, error texts and its transaction variant.
//
// Windows-free.
#pragma once

#include "link/link_model.h"

namespace vkd742 {

extern const LinkModel LinkData;

// Makes the VKD742 the active link model (once, at start-up).
void UseLinkModel();

}  // namespace vkd742
