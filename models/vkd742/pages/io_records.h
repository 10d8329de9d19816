// The records of the VKD742's input and output parameters, channel 1; channel 2's are these
// + kSecondBlockOffset.
#pragma once

#include "vkd742_records.h"

namespace vkd742 {

enum IoRecord : int {
  kLogicInput = 5,          // iLU: the value that feeds the logic unit
  kLowLimit = 7,            // in.L
  kHighLimit = 8,           // in.H
  kSquareRoot = 9,          // Sqr
  kShift = 10,              // SH
  kFilterBand = 12,         // Fb
  kSetpointLow = 16,        // SL.L
  kSetpointHigh = 17,       // SL.H
  kComparator = 18,         // CmP
  kHysteresis = 19,         // HYS
  kOnDelay = 20,            // don
  kOffDelay = 21,           // doF
  kOnHold = 22,             // ton
  kOffHold = 23,            // toF
  kErrorState = 24,         // oEr
  kControlKind = 26,        // CtL
  kProportionalBand = 27,   // XP
  kRegistrationLow = 28,    // An.L
  kRegistrationHigh = 29,   // An.H
  kDisplayPrecision = 51,   // dPt
};

// Channel 0 or 1: the record of `channel1Record` for that channel.
constexpr int ChannelRecord(int channel, int channel1Record) {
  return channel1Record + (channel == 0 ? 0 : kSecondBlockOffset);
}

}  // namespace vkd742
