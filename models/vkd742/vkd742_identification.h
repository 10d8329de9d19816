// The VKD742's identification data: name, accepted firmware, the firmware with the address
// echo, the output kinds and key settings read on a connection.
#pragma once

#include "link/identification_model.h"

namespace vkd742 {

extern const IdentificationModel IdentificationData;

// The VKD742's identification data, which the VKD741 and VKD740 change where they differ (their
// name, firmware and key reads).
IdentificationModel FamilyIdentification();

}  // namespace vkd742
