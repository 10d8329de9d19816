// The VKD741 configurator's model descriptor.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd741 {

extern const ConfiguratorModel Configurator;

}  // namespace vkd741
