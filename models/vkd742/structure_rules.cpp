/*
 * Keeps the structure keys of both channels (in.t, toU, dAC) in KeyParamCache, from which the
 * existence of a parameter is decided, and reloads them from the WorkTable texts once those were
 * replaced.
 */
#include "structure_rules.h"

#include <cstdlib>

#include "link/link_state.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

int32_t& Key(int record, int channel) { return KeyParamCache[record + channel * kSecondBlockOffset]; }

}  // namespace

ChannelKeys CachedKeys(int channel) {
  return {Key(kInputType, channel), Key(kOutputKind, channel), Key(kDacMode, channel)};
}

bool ChannelHas(RowKind kind, int channel) { return RowExists(kind, CachedKeys(channel)); }

void TakeStructureKeysFromTable() {
  const auto fromTable = [](int record, int channel) {
    // atoi turns an empty or non-numeric text into 0, which is a valid key: sensor type 0, analog
    // output or DAC retransmission.
    Key(record, channel) = std::atoi(WorkTable[record + channel * kSecondBlockOffset].value);
  };
  for (int channel = 0; channel < 2; ++channel) {
    fromTable(kInputType, channel);
    fromTable(kDacMode, channel);
    if (!DeviceConnected()) fromTable(kOutputKind, channel);
  }
}

}  // namespace vkd742
