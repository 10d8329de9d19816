// The VKD741's parameter list: the VKD742's table, which the VKD741 carries unchanged (its one
// channel is the VKD742's channel 1; the twins of channel 2 stay in the file).
//
// Windows-free.
#pragma once

#include "vkd742_records.h"

namespace vkd741 {
using namespace vkd742;
}  // namespace vkd741
