// Conversions of one parameter value between its control-protocol text, its stored form and
// its wire bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame_codec.h"
#include "instrument.h"
#include "param_model.h"

namespace vkdsim {

std::size_t ValueByteCount(std::uint8_t format);

// Parses a control-protocol value text into `slot` (attributes untouched). Empty on success,
// else the reason. Measured values also take "sentinel:XX" (XX one of F0, F7, FD, FE).
std::string ParseValueText(const ParamDef& def, std::uint8_t format, std::string_view text,
                           Slot& slot);
std::string FormatValueText(const ParamDef& def, std::uint8_t format, const Slot& slot);

void AppendValueBytes(const ParamDef& def, std::uint8_t format, const Slot& slot, Bytes& out);
// Stores the value bytes of a write (ValueByteCount(format) bytes at `bytes`).
void StoreValueBytes(const ParamDef& def, std::uint8_t format, const std::uint8_t* bytes,
                     Slot& slot);

}  // namespace vkdsim
