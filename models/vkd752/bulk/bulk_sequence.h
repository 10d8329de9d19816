// The VKD752 bulk sequence: every parameter that read all, write all and write
// changed transfer, in the instrument's order, with the condition under which
// a row exists in the instrument's present structure. The three runs walk the
// same rows (shell/bulk/bulk_walk.h); the few rows with a role of their own have
// their handlers in bulk_special_rows.cpp.
#pragma once

#include <cstdint>

#include "shell/bulk/bulk_model.h"
#include "structure_rules.h"

namespace vkd752 {

// The values the conditions read. Each run seeds them and refreshes them from
// WorkTable as its rows pass (see KeyRefresh).
using SequenceKeys = StructureKeys;
// The keys of the run in hand (one bulk worker runs at a time).
extern SequenceKeys RunKeys;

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
  ValveTimes,         // tdev != 1
  SecondDisplay,      // inP2 neither 0 nor 2
  ThirdDisplay,       // inP2 = 1, CALC != 3
  FourthDisplay,      // tdev != 0
  FifthDisplay,       // tdev != 0, (tdev != 1 or inP2 = 1), CALC != 3
  GraphCurve,         // inP2 = 1, CALC = 3
  GraphPoint,         // as GraphCurve, and point <= nOdE <= 10
};

// Which key a row's value feeds once the row has passed.
enum class KeyRefresh : uint8_t {
  None,
  WhenRun,  // after the row ran
  Always,   // after the row, whether or not it ran (LBA)
};

// Rows the writes treat in their own way (bulk_special_rows.cpp; r-S and At: the shell's
// regulator rows).
extern const BulkRowHandlers RemoteOutputRow; // r.oUt: written only under remote control while connected

extern const BulkSequenceRow BulkSequence[];
extern const int BulkSequenceLength;

// The start of a run's walk: the keys as KeyParamCache holds them; read all
// first reads inP2 and CALC silently (they decide rows before their own rows
// come), write changed takes r-S from WorkTable.
void SeedKeys(int operation);
// Whether a row runs under RunKeys, and how many bar steps it gives when not.
RowVerdict Evaluate(const BulkSequenceRow& row);
// Stores the value the row just brought into RunKeys (and KeyParamCache),
// when the row is one the keys follow and the run refreshes that key.
void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation);

}  // namespace vkd752
