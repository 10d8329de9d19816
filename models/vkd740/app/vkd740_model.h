// The VKD740 configurator's model descriptor.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd740 {

extern const ConfiguratorModel Configurator;

}  // namespace vkd740
