// The structure rules of the family built on the VKD742's parameter table: which parameters a
// channel has, by its input type (in.t), output kind (toU) and DAC mode (dAC). The pages, the
// bulk rows, the report rows and the calibration fields all ask these, so that one
// configuration gives one structure however it was reached.
#pragma once

#include <cstdint>

namespace vkd742 {

// What decides whether a parameter exists in a channel's present structure.
enum class RowKind : uint8_t {
  Always,
  Sensor,             // in.t 0..20
  Signal,             // in.t 21..25
  KeyOutput,          // toU 1
  AnalogOutput,       // toU 0
  DacRegulator,       // toU 0, dAC 1
  DacRetransmission,  // toU 0, dAC 0
};

// The key values of one channel.
struct ChannelKeys {
  int inputType;   // list index: 0..20 sensors, 21..25 signals; anything else neither
  int outputKind;  // 0 analog (DAC) output, 1 key output
  int dacMode;     // 0 retransmission (registration), 1 regulator
};

constexpr bool SensorType(int type) { return type >= 0 && type <= 20; }
constexpr bool SignalType(int type) { return type >= 21 && type <= 25; }

// The one rule: whether a parameter of `kind` exists under `keys`.
constexpr bool RowExists(RowKind kind, const ChannelKeys& keys) {
  switch (kind) {
    case RowKind::Always: return true;
    case RowKind::Sensor: return SensorType(keys.inputType);
    case RowKind::Signal: return SignalType(keys.inputType);
    case RowKind::KeyOutput: return keys.outputKind == 1;
    case RowKind::AnalogOutput: return keys.outputKind == 0;
    case RowKind::DacRegulator: return keys.outputKind == 0 && keys.dacMode == 1;
    case RowKind::DacRetransmission: return keys.outputKind == 0 && keys.dacMode == 0;
  }
  return false;
}

// The keys of channel 0 or 1 as KeyParamCache holds them.
ChannelKeys CachedKeys(int channel);
// RowExists on the cached keys.
bool ChannelHas(RowKind kind, int channel);

// Takes the structure keys of both channels from WorkTable (after the tables were replaced):
// the input types and DAC modes always, the output kinds only without an instrument, whose own
// output kinds are read from it.
void TakeStructureKeysFromTable();

}  // namespace vkd742
