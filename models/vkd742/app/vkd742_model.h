// The VKD742 configurator's model descriptor.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd742 {

extern const ConfiguratorModel Configurator;

}  // namespace vkd742
