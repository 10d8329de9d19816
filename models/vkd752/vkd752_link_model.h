// The VKD752's link data: record numbers, marks, limits and texts.
//
// Windows-free.
#pragma once

#include "link/link_model.h"

namespace vkd752 {

extern const LinkModel LinkData;

// Makes the VKD752 the active link model (once, at start-up).
void UseLinkModel();

}  // namespace vkd752
