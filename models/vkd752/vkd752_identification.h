// The VKD752's identification data: name, accepted firmware, the records of
// the identification and the key settings read at start-up.
//
// Windows-free.
#pragma once

#include "link/identification_model.h"

namespace vkd752 {

// Pass to SetIdentificationModel at start-up.
extern const IdentificationModel IdentificationData;

}  // namespace vkd752
