// The VKD740's link data: the VKD742's, with its own name and value rounding.
//
// Windows-free.
#pragma once

#include "link/link_model.h"

namespace vkd740 {

extern const LinkModel LinkData;

// Makes the VKD740 the active link model (once, at start-up).
void UseLinkModel();

}  // namespace vkd740
