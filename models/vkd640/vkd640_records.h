// The VKD640 parameter list (the VKD750 carries the same one): record numbers and fixed facts of
// every record. Records 1..88 are the parameters; record + 101 repeats records 1..78.
//
// Windows-free.
#pragma once

#include <array>
#include <cstdint>

#include "link/link_model.h"

namespace vkd640 {

enum Record : int {
  kPV = 1,
  kLuPV = 2,
  kSP = 3,
  kRunStop = 4,            // r-S
  kAutotune = 5,           // At
  kOutputPower = 6,        // o
  kInputType = 7,          // in-t: list index, + 1 on the wire
  kDisplayPrecision = 8,   // dPt
  kDecimalPoint = 9,       // dP
  kLowLimit = 10,          // in-L
  kHighLimit = 11,         // in-H
  kSetpointLow = 12,       // SL-L
  kSetpointHigh = 13,      // SL-H
  kShift = 14,             // SH
  kSlope = 15,             // KU
  kFilter = 16,            // inF
  kFilterBand = 17,        // Fb
  kRegistrationLow = 18,   // An-L
  kRegistrationHigh = 19,  // An-H
  kEventOutput = 20,       // Ev-1
  kAlarmType = 21,         // ALt
  kAlarmThreshold = 22,    // AL-d
  kAlarmHysteresis = 23,   // AL-H
  kControlType = 24,       // orEU
  kControlPeriod = 25,     // CP
  kSetpointRate = 26,      // vSP
  kControlMode = 27,       // CntL
  kHysteresis = 28,        // HYSt
  kStartState = 29,        // onSt
  kErrorState = 30,        // onEr
  kProportional = 31,      // P
  kIntegral = 32,          // i
  kDerivative = 33,        // d
  kDeadBand = 34,          // db
  kPowerLow = 35,          // oL-L
  kPowerHigh = 36,         // oL-H
  kPowerRate = 37,         // orL
  kErrorOutput = 38,       // mvEr
  kStopOutput = 39,        // mvSt
  kStopMode = 40,          // mdSt
  kLoopBreakTime = 41,     // LBA
  kLoopBreakBand = 42,     // LbAb
  kAddress = 43,           // Addr
  kAddressLength = 44,     // A.LEn
  kBaudRate = 45,          // bPS
  kAnswerDelay = 46,       // rSdL
  kDataLength = 47,        // LEn
  kParity = 48,            // PrtY
  kStopBits = 49,          // Sbit
  kVersion = 50,           // ver
  kDeviceName = 51,        // dev
  kApply = 52,             // APLY
  kInit = 53,              // INIT
  kErrorName = 54,         // N.err
  kMaster = 55,            // m.s.t.r.
  kAttr = 56,              // Attr
  kEditedOutput = 57,      // o-Ed
  kManualOutput = 58,      // o.
  kProtection = 59,        // EdPt
  kStandard = 60,          // Stnd
  kCalibrationFactor = 61,     // kCLb
  kCompensationFactor = 62,    // kXC
  kCalibrationE0 = 63,     // E0 (E1..E4: 64..67)
  kCalibrationE4 = 67,
  kCorrection = 68,        // Corr
  kOutput1Kind = 69,       // toU1
  kOutput2Kind = 70,       // toU2
  kWriteEnable = 71,       // wtv
  kCalibrationCommand = 72,    // CLbd
  kCalibrationSave = 73,       // CLbS
  kCompensation = 74,      // wXC
  kCurrent1Low = 75,       // i1-0
  kCurrent1High = 76,      // i1-1
  kCurrent2Low = 77,       // i2-0
  kCurrent2High = 78,      // i2-1
  kTunedPv1 = 79,          // Pv_1 .. koF (79..87): the autotuning's results
  kTunedPv2 = 80,
  kTunedTime1 = 81,        // tA_1
  kTunedTime2 = 82,        // tA_2
  kTunedOutput1 = 83,      // mv_1
  kTunedOutput2 = 84,      // mv_2
  kTunedSetpoint = 85,     // vSP_
  kTunedPv0 = 86,          // kPv0
  kTunedFactor = 87,       // koF
  kRamp = 88,              // ramP
  kLastParameter = 88,
  kSecondBlockMark = 101,  // "xxxx" again
  // The twin of dP, which the requests with index 1 take their decimals from.
  kDecimalPoint2 = kDecimalPoint + kSecondBlockOffset,
};

// Records 102..179 repeat 1..78.
constexpr int kLastTwinnedRecord = 78;

// ChannelTag: every VKD640 request goes without an index; 4 is the same to the network
// address + 1; 0 and 1 are indices appended to the data.
constexpr uint16_t kFirstIndexTag = 0;
constexpr uint16_t kSecondIndexTag = 1;
constexpr uint16_t kNoIndexTag = 3;
constexpr uint16_t kNextAddressTag = 4;

// Records 0..201: mnemonic, format and control kind.
extern const std::array<RecordFacts, kRecordCount> Records;

}  // namespace vkd640
