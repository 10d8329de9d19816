// The conditions of the VKD742 page runs, on the cached keys as they are when a step is
// reached (a step's own read may have changed them).
#include "io_pages.h"
#include "structure_rules.h"

namespace vkd742 {

bool Input1Sensor() { return ChannelHas(RowKind::Sensor, 0); }
bool Input1Signal() { return ChannelHas(RowKind::Signal, 0); }
bool Input2Sensor() { return ChannelHas(RowKind::Sensor, 1); }
bool Input2Signal() { return ChannelHas(RowKind::Signal, 1); }
bool KeyOutput1() { return ChannelHas(RowKind::KeyOutput, 0); }
bool KeyOutput2() { return ChannelHas(RowKind::KeyOutput, 1); }
bool DacOutput1() { return ChannelHas(RowKind::AnalogOutput, 0); }
bool DacOutput2() { return ChannelHas(RowKind::AnalogOutput, 1); }
bool DacRegulator1() { return ChannelHas(RowKind::DacRegulator, 0); }
bool DacRegulator2() { return ChannelHas(RowKind::DacRegulator, 1); }
bool DacRegistration1() { return ChannelHas(RowKind::DacRetransmission, 0); }
bool DacRegistration2() { return ChannelHas(RowKind::DacRetransmission, 1); }

}  // namespace vkd742
