// The identification data of the VKD640 and of the VKD750: name, accepted firmware, and the key
// settings read on a connection (output kinds, decimal point, alarm and control settings,
// protection).
#pragma once

#include "link/identification_model.h"

namespace vkd640 {

extern const IdentificationModel IdentificationData;
extern const IdentificationModel Vkd750IdentificationData;

}  // namespace vkd640
