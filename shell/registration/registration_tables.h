// The registration tables of the configurators that share one cycle with the VKD640's: the
// measured values each reads, in cycle order, with their channel tags (3: no index, 4: no index
// to the network address + 1), the number after the mnemonic in an unbuilt frame's box, and
// the time a cycle takes per value. Each program binds its table through its descriptor.
#pragma once

#include "shell/app/configurator_model.h"

// VKD741: PV alone on show (LuPV1, PV2 and LuPV2 hidden); 196 ms per value.
extern const RegistrationModel Vkd741Registration;
// VKD740: PV1, LuPV1, PV2, LuPV2, PV1 and PV2 checked at the start; 112 ms per value.
extern const RegistrationModel Vkd740Registration;
