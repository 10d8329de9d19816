// The VKD640's (and the VKD750's) autotuning: the PID settings shown before and after, CP among
// them and ramP read but not shown, the control mode read when the dialog opens, no Pv0.
#pragma once

#include "shell/app/configurator_model.h"

namespace vkd640 {

extern const AutotuneModel Autotune;

}  // namespace vkd640
