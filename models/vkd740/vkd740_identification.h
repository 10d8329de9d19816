// The VKD740's identification data: name, accepted firmware, the firmware with the address
// echo and the key settings read on a connection (a meter: no output kind is read).
#pragma once

#include "link/identification_model.h"

namespace vkd740 {

extern const IdentificationModel IdentificationData;

}  // namespace vkd740
