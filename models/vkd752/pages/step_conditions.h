// The conditions of the VKD752 page runs' steps, on the instrument's key values
// (KeyParamCache) as they are when the step is reached.
#pragma once

namespace vkd752 {

bool AnalogOutputs();  // tdev = 1
bool Running();        // r-S = 1

}  // namespace vkd752
