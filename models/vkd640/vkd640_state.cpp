/*
 * Defines the flags that input-type writes and re-reads share, and judges output kinds from the
 * cached toU1 and toU2.
 */
#include "vkd640_state.h"

namespace vkd640 {

std::atomic<int> TypeDefaultsEnabled{1};
std::atomic<int> Init1WriteGroupRunning{0};
std::atomic<int> InputTypeWritten{0};

bool Output1Analog() { return KeyParamCache[kOutput1Kind] == 1; }
bool Output2Analog() { return KeyParamCache[kOutput2Kind] == 1; }

void ResetInputTypeFlags() {
  TypeDefaultsEnabled = 1;
  InputTypeWritten = 0;
}

}  // namespace vkd640
