// What the VKD752's autotuning reads, shows and writes back.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd752 {
extern const AutotuneModel Autotune;
}  // namespace vkd752
