// The VKD741's identification data: name, accepted firmware (all of it with the address
// echo), the output kind and the key settings read on a connection.
#pragma once

#include "link/identification_model.h"

namespace vkd741 {

extern const IdentificationModel IdentificationData;

}  // namespace vkd741
