#include "step_conditions.h"

#include "link/link_state.h"
#include "vkd752_records.h"

namespace vkd752 {

bool AnalogOutputs() { return KeyParamCache[kOutputKind] == 1; }
bool Running() { return KeyParamCache[kRunStop] == 1; }

}  // namespace vkd752
