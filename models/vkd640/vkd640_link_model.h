// The link data of the VKD640 and of the VKD750, the same program with its own data: no-index
// requests, decimals, the PV sentinels, write limits, error texts and boxes, and the rounding
// that the VKD640 applies before a value is packed.
//
// Windows-free.
#pragma once

#include "link/link_model.h"

namespace vkd640 {

extern const LinkModel LinkData;     // VKD640
extern const LinkModel Vkd750LinkData;

// Makes the model's link data active (once, at start-up).
void UseLinkModel();
void UseVkd750LinkModel();

// The VKD640's rounding of a Float24 value before it is packed (Values.PackedValue of the
// request's CurrentParamIndex): the instrument shows these records with the working decimal
// point and truncates, so a value typed with those decimals is nudged up to survive it.
void RoundValueForDecimals();

}  // namespace vkd640
