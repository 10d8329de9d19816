// The VKD740's parameter list: the VKD742's table, which the VKD740 carries unchanged (its two
// inputs are the VKD742's two channels).
//
// Windows-free.
#pragma once

#include "vkd742_records.h"

namespace vkd740 {
using namespace vkd742;
}  // namespace vkd740
