// The VKD752 bulk sequence: every parameter that read all, write all and write
// changed transfer, in the instrument's order, with the condition under which
// a row exists in the instrument's present structure. The three runs walk the
// same rows; what differs between them is told by RunShape and by the few
// rows with a role of their own.
#pragma once

#include <cstdint>

#include "shell/bulk_run.h"

namespace vkd752 {

// The values the conditions read. Each run seeds them and refreshes them from
// WorkTable as its rows pass (see KeyRefresh).
struct SequenceKeys {
  int inputFunction = 0;  // inP2
  int formula = 0;        // CALC
  int runState = 0;       // r-S: 0 stopped, 1 running
  int inputType[2] = {};  // in.t of input 1 and 2: 0..20 sensors, 21..25 signals
  int loopBreakTime = 0;  // LBA
  int alarmType = 0;      // ALt
  int pointCount = 1;     // nOdE
  int outputKind = 0;     // tdev: 0 key outputs, 1 analog
  int controlMode = 0;    // CntL
};

// When a row exists. The names say what the row belongs to; Evaluate() holds
// the predicates.
enum class RowCondition : uint8_t {
  Always,
  RegulatorRunning,   // r-S = 1
  RegulatorStopped,   // r-S = 0
  Input1Sensor,       // in.t 1 in 0..20
  Input1Signal,       // in.t 1 in 21..25
  Input2InUse,        // inP2 = 1
  Input2Sensor,       // inP2 = 1, in.t 2 in 0..20
  Input2Signal,       // inP2 = 1, in.t 2 in 21..25
  WeightedInputs,     // inP2 = 1, CALC != 3
  PowerLimitsHead,    // first row of the CntL block, else as PowerLimits
  PowerLimits,        // CntL = 0, (tdev != 0 or inP2 3/4)
  Regulated,          // CntL = 0
  AnalogRegulated,    // CntL = 0, tdev = 1
  LoopBreakBand,      // CntL = 0, LBA > 0, (tdev != 0 or inP2 3/4)
  AlarmType,          // tdev = 1
  AlarmLimits,        // tdev = 1, ALt != 0
  KeyOutputs,         // tdev = 0
  SecondDisplay,      // inP2 neither 0 nor 2
  AnalogDisplay,      // tdev = 1
  FifthDisplay,       // tdev != 0, (tdev != 1 or inP2 = 1), CALC != 3
  GraphCurve,         // inP2 = 1, CALC = 3
  GraphPoint,         // as GraphCurve, and point <= nOdE <= 10
};

// Blocks of rows that the runs place or leave out as a whole.
enum class RowSection : uint8_t {
  Main,     // rows 1..81
  Comm,     // Addr .. rSdL
  Secrecy,  // EdPt, oAPt, wtPt
  Self,     // Pv_1 .. Fb_
};

// Rows the writes treat in their own way.
enum class RowRole : uint8_t {
  Plain,
  RunState,      // r-S: read back after it is written
  Autotune,      // At: its value is never written
  RemoteOutput,  // r.oUt: written only under remote control while connected
  InputType,     // in.t: write changed waits for the instrument after it
};

// Which key a row's value feeds once the row has passed.
enum class KeyRefresh : uint8_t {
  None,
  WhenRun,  // after the row ran
  Always,   // after the row, whether or not it ran (LBA)
};

struct SequenceRow {
  BulkRow transfer;
  RowCondition condition;
  bool attribute;  // the edit attribute travels with the value
  RowSection section;
  RowRole role;
  KeyRefresh refresh;
};

extern const SequenceRow BulkSequence[];
extern const int BulkSequenceLength;

// Whether a row runs, and how many bar steps it gives when it does not.
struct RowVerdict {
  bool runs;
  int skipSteps;
};
RowVerdict Evaluate(const SequenceRow& row, const SequenceKeys& keys);

// Stores the value the row just brought into the keys (and KeyParamCache),
// when the row is one the keys follow and `refreshable` allows it.
struct RefreshPolicy {
  bool inputTypes;  // in.t of both inputs
  bool alarmType;   // ALt
};
void RefreshKeysAfterRow(const SequenceRow& row, bool ran, const RefreshPolicy& policy,
                         SequenceKeys& keys);

// The keys as KeyParamCache holds them now.
SequenceKeys KeysFromCache();

}  // namespace vkd752
