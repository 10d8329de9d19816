// What the VKD742's registration records.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd742 {
extern const RegistrationModel Registration;
}  // namespace vkd742
