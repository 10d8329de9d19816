// The VKD742 parameter list: record numbers and fixed facts of every record. Records 1..56 are
// channel 1 and the common parameters; record + 101 is the channel-2 twin.
//
// Windows-free.
#pragma once

#include <array>
#include <cstdint>

#include "link/link_model.h"

namespace vkd742 {

enum Record : int {
  kPV = 1,
  kLuPV = 2,
  kSP = 3,
  kInputType = 4,       // in.t
  kDecimalPoint = 6,    // dP
  kSlope = 11,          // KU
  kFilter = 13,         // inF
  kDisplayMode = 14,    // diSP
  kReturnTime = 15,     // rESt
  kDacMode = 25,        // dAC
  kAddress = 30,        // Addr
  kAddressLength = 31,  // A.LEn
  kBaudRate = 32,       // bPS
  kCalibration1 = 33,   // CLb1 (CLb2 34, CLbS 35): calibration commands no page shows
  kCalibrationS = 35,
  kCompensation = 36,   // wxC
  kCurrent1Low = 37,    // i1-0
  kCurrent1High = 38,   // i1-1
  kCurrent2Low = 39,    // i2-0
  kCurrent2High = 40,   // i2-1
  kProtection = 41,     // EdPt
  kViewProtection = 42,   // oAPt
  kWriteProtection = 43,  // wtPt
  kDeviceName = 44,     // dev
  kVersion = 45,        // ver
  kFlashVersion = 46,   // verf
  kApply = 47,          // APLY
  kOutputKind = 50,     // toU: 0 analog (DAC) output, 1 key output
  kAnswerDelay = 52,    // rSdL
  kMaster = 53,         // m.s.t.r.
  kAttr = 54,           // Attr
  kRemoteControl = 55,  // r-L
  kRemoteOutput = 56,   // r.oUt
  kLastParameter = 56,
  kNoParameterMark = 100,
  // Channel-2 twins.
  kPV2 = kPV + kSecondBlockOffset,
  kLuPV2 = kLuPV + kSecondBlockOffset,
  kSP2 = kSP + kSecondBlockOffset,
  kInputType2 = kInputType + kSecondBlockOffset,
  kDecimalPoint2 = kDecimalPoint + kSecondBlockOffset,
  kSlope2 = kSlope + kSecondBlockOffset,
  kFilter2 = kFilter + kSecondBlockOffset,
  kDacMode2 = kDacMode + kSecondBlockOffset,
  kOutputKind2 = kOutputKind + kSecondBlockOffset,
  kSecondAttr = 154,     // Attr again, the reverse of 53/54
  kSecondMaster = 155,   // m.s.t.r. again: its reply carries the edit attribute in bit 0
  kRemoteControl2 = kRemoteControl + kSecondBlockOffset,
  kRemoteOutput2 = kRemoteOutput + kSecondBlockOffset,
};

// The input and output parameters of channel 1; channel 2's are these + kSecondBlockOffset.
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

// ChannelTag: index 0 (channel 1) and 1 (channel 2) of an indexed parameter; no index; no
// index to the base address + 1 (channel 2 of the own-address parameters).
constexpr uint16_t kChannel1 = 0;
constexpr uint16_t kChannel2 = 1;
constexpr uint16_t kNoIndexTag = 3;
constexpr uint16_t kNextAddressTag = 4;

// Records 0..201: mnemonic, format and control kind.
extern const std::array<RecordFacts, kRecordCount> Records;

}  // namespace vkd742
