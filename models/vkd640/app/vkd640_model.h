// The model descriptors of the VKD640 configurator and of the VKD750 configurator: one shape,
// the same pages and transfers, each program's own names, firmware and link variant.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd640 {

extern const ConfiguratorModel Configurator;
extern const ConfiguratorModel Vkd750Configurator;

}  // namespace vkd640
