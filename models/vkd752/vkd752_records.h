// The VKD752 parameter list: record numbers and fixed facts of every record.
//
// Windows-free.
#pragma once

#include <array>
#include <cstdint>

#include "link/link_model.h"

namespace vkd752 {

// The highest address the configurator takes with 11-bit addresses: one below what 11 bits hold.
constexpr unsigned kHighestAddress = 2046;

// Record numbers the link and the pages name. Second-input twins are the
// record + kSecondBlockOffset.
enum Record : int {
  kPV = 1,
  kLuPV = 2,
  kSP = 3,
  kRunStop = 4,         // r-S
  kAutotune = 5,        // At
  kOutputPower = 6,     // o
  kInputType = 7,       // in.t
  kDecimalPoint = 9,    // dP
  kSlope = 15,          // KU
  kFilter = 16,         // inF
  kComparatorLogic = 21,  // ALt
  kGraphPointCount = 25,  // nOdE
  kControlMode = 27,    // CntL
  kInput2Function = 29,  // inP2
  kFormula = 30,        // CALC
  kIntegral = 32,       // i
  kDerivative = 33,     // d
  kPowerLow = 35,       // oL-L
  kPowerHigh = 36,      // oL-H
  kPowerRate = 37,      // orL
  kErrorOutput = 38,    // mvEr
  kStopOutput = 39,     // mvSt
  kLoopBreakTime = 41,  // LBA
  kAnswerDelay = 46,    // rSdL
  kVersion = 50,        // ver
  kDeviceName = 51,     // dev
  kApply = 52,          // APLY
  kErrorName = 54,      // N.err
  kMaster = 55,         // m.s.t.r.
  kAttr = 56,           // Attr
  kProtection = 59,     // EdPt
  kOutputKind = 69,     // tdev
  kRemoteControl = 91,  // r-L
  kRemoteOutput = 92,   // r.oUt
  kPV2 = kPV + kSecondBlockOffset,
  kLuPV2 = kLuPV + kSecondBlockOffset,
  kInputType2 = kInputType + kSecondBlockOffset,
  kDecimalPoint2 = kDecimalPoint + kSecondBlockOffset,
  kSecondAttr = kAttr + kSecondBlockOffset,
  kSetpointInForce = 176,  // SEt.P
  kFirstGraphX = 181,
  kLastGraphY = 200,

  // Input 1 (the twins of input 2 are + kSecondBlockOffset) and the regulation parameters.
  kDisplayPrecision = 8,   // dPt
  kLowLimit = 10,          // in.L
  kHighLimit = 11,         // in.H
  kSetpointLow = 12,       // SL-L
  kSetpointHigh = 13,      // SL-H
  kShift = 14,             // SH
  kFilterBand = 17,        // Fb
  kWeight1 = 18,           // KPV1
  kWeight2 = 19,           // KPV2
  kSquareRoot = 20,        // Sqr
  kComparatorThreshold = 22,   // AL-d
  kComparatorHysteresis = 23,  // AL-H
  kControlType = 24,       // orEU
  kSetpointRate = 26,      // vSP
  kProportional = 31,      // P
  kDeadBand = 34,          // db
  kStopState = 40,         // mdSt
  kLoopBreakBand = 42,     // LbAb
  kDisplay1 = 63,          // diS1
  kDisplay2 = 64,          // diS2
  kDisplay3 = 65,          // diS3
  kDisplay4 = 66,          // diS4
  kDisplay5 = 67,          // diS5
  kProgrammingTimeout = 68,  // rEt
  kValveTravel = 75,       // V.MOt
  kValveBacklash = 76,     // V.GAP
  kValveReversal = 77,     // V.rEV
  kValveDeadBand = 78,     // V.db
  kTrimPause = 93,         // V.tOF
  kHeldValue = 86,         // Pv0
  kFastApproach = 88,      // ramP
};

// ChannelTag marks of the VKD752: no index; no index and the network address + 1 (input 2's
// measured value answers there).
constexpr uint16_t kNoIndexTag = '!';
constexpr uint16_t kNextAddressTag = ',';

// Records 0..201: mnemonic, format and control kind.
extern const std::array<RecordFacts, kRecordCount> Records;

}  // namespace vkd752
