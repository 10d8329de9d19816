// The VKD752 configurator's model descriptor.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd752 {

extern const ConfiguratorModel Configurator;

}  // namespace vkd752
