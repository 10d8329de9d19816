// What the VKD752's registration records.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd752 {
extern const RegistrationModel Registration;
}  // namespace vkd752
