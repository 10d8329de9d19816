// What the VKD640 (and the VKD750) records: PV and o; the table has no channel column.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd640 {

extern const RegistrationModel Registration;

}  // namespace vkd640
