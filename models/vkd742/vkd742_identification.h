// The VKD742's identification data: name, accepted firmware, the firmware with the address
// echo, the output kinds and key settings read on a connection.
#pragma once

#include "link/identification_model.h"

namespace vkd742 {

extern const IdentificationModel IdentificationData;

}  // namespace vkd742
