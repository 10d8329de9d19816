// The conditions of the VKD742 page runs, on the cached keys as they are when a step is
// reached (a step's own read may have changed them).
#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "shell/input_types.h"

namespace vkd742 {
namespace {

int TypeOf(int channel) { return KeyParamCache[ChannelRecord(channel, kInputType)]; }
int OutputKindOf(int channel) { return KeyParamCache[ChannelRecord(channel, kOutputKind)]; }
int DacModeOf(int channel) { return KeyParamCache[ChannelRecord(channel, kDacMode)]; }
bool Sensor(int channel) { return TypeOf(channel) >= 0 && TypeOf(channel) <= kLastSensorType; }
bool Signal(int channel) { return TypeOf(channel) > kLastSensorType && TypeOf(channel) <= kLastInputType; }

}  // namespace

bool Input1Sensor() { return Sensor(0); }
bool Input1Signal() { return Signal(0); }
bool Input2Sensor() { return Sensor(1); }
bool Input2Signal() { return Signal(1); }
bool KeyOutput1() { return OutputKindOf(0) == 1; }
bool KeyOutput2() { return OutputKindOf(1) == 1; }
bool DacOutput1() { return OutputKindOf(0) == 0; }
bool DacOutput2() { return OutputKindOf(1) == 0; }
bool DacRegulator1() { return DacOutput1() && DacModeOf(0) == 1; }
bool DacRegulator2() { return DacOutput2() && DacModeOf(1) == 1; }
bool DacRegistration1() { return DacOutput1() && DacModeOf(0) == 0; }
bool DacRegistration2() { return DacOutput2() && DacModeOf(1) == 0; }

}  // namespace vkd742
