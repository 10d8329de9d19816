/*
 * Holds the ordered table of parameters that the bulk runs transfer and the functions that decide,
 * row by row, whether a row applies. SeedKeys has to record the operation first, because Evaluate
 * and CaptionBlank both consult it. Evaluate then judges a row's condition against KeyParamCache,
 * the row's handlers do the transfer, and RefreshKeysAfterRow may copy the row's value from
 * WorkTable back into KeyParamCache. Rows further down are therefore judged by values that rows
 * above them have just put there.
 */
#include "bulk_sequence.h"

#include <cstdlib>
#include <iterator>

#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_regulator_rows.h"
#include "shell/bulk/bulk_run.h"
#include "shell/transfer/worker_slot.h"
#include "vkd640_records.h"
#include "vkd640_state.h"

namespace vkd640 {
namespace {

using C = RowCondition;
using S = BulkSection;
using K = KeyRefresh;

int RunOperation = 0;

// Write changed offers the edit attribute of these rows whether or not their value exists
// under the present input type or output kind; the value follows the condition.
bool WriteChangedAttributeAlways(const BulkSequenceRow& row, BulkWalk& walk) {
  // A row that exists takes the ordinary write-changed path; one that doesn't still sends its edit
  // attribute but leaves its value alone. With in-t 16 (a sensor), the row of kDecimalPoint gets
  // only its attribute here.
  if (Evaluate(row).runs) return WriteChangedRow(row, walk);
  TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
  return true;
}

// Returning false reports the row as not run, and RefreshKeysAfterRow leaves the keys alone for
// such a row.
bool NotWritten(const BulkSequenceRow&, BulkWalk&) { return false; }

const BulkRowHandlers AttributeAlwaysRow{ReadRow, WriteRow, WriteChangedAttributeAlways};
// o-Ed: read by read all; the writes carry its attribute with At's.
const BulkRowHandlers ManualOutputRow{ReadRow, NotWritten, NotWritten};

enum class R : uint8_t { Plain, RunState, Autotune, ManualOutput, AttributeAlways, InputType };

// Plain and InputType share the default handlers; InputType differs only through the flag that
// Make sets from the role.
constexpr const BulkRowHandlers* HandlersOf(R role) {
  switch (role) {
    case R::RunState: return &RegulatorRunStateRow;
    case R::Autotune: return &RegulatorAutotuneRow;
    case R::ManualOutput: return &ManualOutputRow;
    case R::AttributeAlways: return &AttributeAlwaysRow;
    default: return &PlainBulkRow;
  }
}

// The initialisers are positional, so their order must match the fields of BulkSequenceRow.
// Condition and refresh are stored as uint8_t, the enums' own underlying type, and are cast back
// in Evaluate and RefreshKeysAfterRow.
constexpr BulkSequenceRow Make(int record, RowLabel label, S section, C condition, R role, K refresh) {
  return {{record, kNoIndexTag, label}, true, section, role == R::InputType, static_cast<uint8_t>(condition),
          static_cast<uint8_t>(refresh), HandlersOf(role)};
}
constexpr BulkSequenceRow Row(int record, C condition = C::Always, R role = R::Plain, K refresh = K::None) {
  return Make(record, RowLabel::Unnumbered, S::Main, condition, role, refresh);
}
constexpr BulkSequenceRow Link(int record) { return Make(record, RowLabel::Comm, S::Network, C::Always, R::Plain, K::None); }
// Read by read all only: the calibration switches and currents, the protection.
constexpr BulkSequenceRow ReadOnly(int record, C condition = C::Always) {
  return Make(record, RowLabel::Unnumbered, S::ReadOnly, condition, R::Plain, K::None);
}
// The autotuning results: written only while the SELF page is on show.
constexpr BulkSequenceRow Self(int record) {
  return Make(record, RowLabel::Unnumbered, S::PageBound, C::Always, R::Plain, K::None);
}

}  // namespace

// Order matters: a row that feeds a key must stand above the rows whose conditions read it, as r-S
// does before At and o-Ed, in-t before the sensor and signal rows, ALt before its threshold and
// hysteresis, and LBA before its band. Moved below them, it would leave them judged by the older
// cached value. kEventOutput is listed twice under opposite conditions, so a run takes just one of
// the two.
const BulkSequenceRow BulkSequence[] = {
    Row(kSP),
    Row(kEventOutput, C::WritesOnly),
    Row(kRunStop, C::Always, R::RunState, K::AllRuns),
    Row(kAutotune, C::RegulatorRunning, R::Autotune, K::WritesOnly),
    Row(kEditedOutput, C::ManualOutput, R::ManualOutput),
    Row(kInputType, C::Always, R::InputType, K::ReadAllOnly),
    Row(kDisplayPrecision, C::Sensor, R::AttributeAlways),
    Row(kDecimalPoint, C::Signal, R::AttributeAlways),
    Row(kLowLimit, C::Signal, R::AttributeAlways),
    Row(kHighLimit, C::Signal, R::AttributeAlways),
    Row(kSetpointLow),
    Row(kSetpointHigh),
    Row(kShift),
    Row(kSlope),
    Row(kFilter),
    Row(kFilterBand),
    Row(kRegistrationLow, C::Output2Analog, R::AttributeAlways),
    Row(kRegistrationHigh, C::Output2Analog),
    Row(kEventOutput, C::ReadAllOnly),
    Row(kAlarmType, C::Always, R::Plain, K::NotChanged),
    Row(kAlarmThreshold, C::AlarmSet),
    Row(kAlarmHysteresis, C::AlarmSet),
    Row(kControlType),
    Row(kControlPeriod),
    Row(kSetpointRate),
    Row(kControlMode, C::RegulatorStopped),
    Row(kHysteresis, C::OnOff),
    Row(kStartState, C::OnOff),
    Row(kErrorState, C::OnOff),
    Row(kProportional, C::Pid),
    Row(kIntegral, C::Pid),
    Row(kDerivative, C::Pid),
    Row(kDeadBand, C::Pid),
    Row(kPowerLow, C::Pid),
    Row(kPowerHigh, C::Pid),
    Row(kPowerRate, C::Pid),
    Row(kErrorOutput, C::Pid),
    Row(kStopMode, C::Pid),
    Row(kStopOutput, C::Pid),
    Row(kLoopBreakTime, C::Pid, R::Plain, K::AllRuns),
    Row(kLoopBreakBand, C::LoopBreakBand),
    Row(kRamp, C::Pid),
    Link(kAddress),
    Link(kAddressLength),
    Link(kBaudRate),
    Link(kAnswerDelay),
    ReadOnly(kCompensation),
    ReadOnly(kCurrent1Low, C::Output1Analog),
    ReadOnly(kCurrent1High, C::Output1Analog),
    ReadOnly(kCurrent2Low, C::Output2Analog),
    ReadOnly(kCurrent2High, C::Output2Analog),
    ReadOnly(kProtection),
    Self(kTunedPv1),
    Self(kTunedPv2),
    Self(kTunedTime1),
    Self(kTunedTime2),
    Self(kTunedOutput1),
    Self(kTunedOutput2),
    Self(kTunedSetpoint),
    Self(kTunedPv0),
    Self(kTunedFactor),
};

// The header declares the array without a size, so its length can be taken only here, after the
// definition.
const int BulkSequenceLength = static_cast<int>(std::size(BulkSequence));

namespace {

int32_t Key(int record) { return KeyParamCache[record]; }

// A row runs when `runs`; otherwise it steps the bar once when `skips`, else not at all (a key
// outside the values the instrument can have).
RowVerdict Verdict(bool runs, bool skips) { return {runs, !runs && skips ? 1 : 0}; }
// A row that runs while `key` = `runValue`, steps once for `skipValue` and not for another value.
RowVerdict ByKey(int record, int runValue, int skipValue) {
  return Verdict(Key(record) == runValue, Key(record) == skipValue);
}
// Type 16 runs the sensor rows and gives each signal row one step; type 23 does the reverse. A
// type outside 0..25, such as -1, runs neither group and adds no steps.
RowVerdict ByInputType(bool signalRow) {
  const int32_t type = Key(kInputType);
  const bool sensor = type >= 0 && type <= 20;
  const bool signal = type >= 21 && type <= 25;
  return Verdict(signalRow ? signal : sensor, signalRow ? sensor : signal);
}

}  // namespace

RowVerdict Evaluate(const BulkSequenceRow& row) {
  switch (static_cast<C>(row.condition)) {
    case C::Always: return {true, 0};
    // The two event-output rows give no step when they don't run, since the same record has its
    // turn at the other position.
    case C::WritesOnly: return {RunOperation != ReadAllOperation, 0};
    case C::ReadAllOnly: return {RunOperation == ReadAllOperation, 0};
    case C::RegulatorRunning: return Verdict(Key(kRunStop) == 1, true);
    case C::ManualOutput:
      return Verdict(Key(kControlMode) == 0 && Key(kRunStop) == 1 && Key(kAutotune) == 0, true);
    case C::Sensor: return ByInputType(false);
    case C::Signal: return ByInputType(true);
    case C::Output1Analog: return Verdict(Output1Analog(), Key(kOutput1Kind) == 0);
    // The table has no row for the output kinds, so this condition rests on the kind already in
    // the cache.
    case C::Output2Analog: return Verdict(Output2Analog(), Key(kOutput2Kind) == 0);
    case C::AlarmSet: return Verdict(Key(kAlarmType) != 0, true);
    case C::RegulatorStopped: return ByKey(kRunStop, 0, 1);
    case C::OnOff: return ByKey(kControlMode, 1, 0);
    case C::Pid: return ByKey(kControlMode, 0, 1);
    case C::LoopBreakBand:
      // The control mode is judged first: with CntL 1 the row steps once whatever LBA holds. With
      // CntL 0, LBA 120 runs the row, LBA 0 steps once, and a negative LBA does neither.
      if (Key(kControlMode) != 0) return Verdict(false, Key(kControlMode) == 1);
      return Verdict(Key(kLoopBreakTime) >= 1, Key(kLoopBreakTime) == 0);
  }
  // Reached only by a condition value outside the enum: the row neither runs nor moves the bar.
  return {false, 0};
}

void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation) {
  // A row that didn't run must not feed its key, because its text in WorkTable was not transferred
  // in this run.
  if (!ran) return;
  bool refreshes = false;
  switch (static_cast<K>(row.refresh)) {
    case K::None: break;
    case K::AllRuns: refreshes = true; break;
    case K::ReadAllOnly: refreshes = operation == ReadAllOperation; break;
    case K::NotChanged: refreshes = operation != WriteChangedOperation; break;
    case K::WritesOnly: refreshes = operation != ReadAllOperation; break;
  }
  const int record = row.transfer.record;
  // The same record number indexes both tables. atoi stops at the first character that isn't a
  // digit, so "120" gives 120, and text without a leading number gives 0.
  if (refreshes) KeyParamCache[record] = std::atoi(WorkTable[record].value);
}

void SeedKeys(int operation) { RunOperation = operation; }

bool CaptionBlank(const BulkRow& row) {
  if (row.label != RowLabel::Unnumbered) return false;
  for (const BulkSequenceRow& sequenceRow : BulkSequence) {
    // The first row with the record decides. That is enough for kEventOutput too, as both of its
    // rows are in the main section.
    if (sequenceRow.transfer.record != row.record) continue;
    switch (sequenceRow.section) {
      case S::Main: return !(RunOperation == WriteAllOperation && row.record == kRunStop);
      case S::PageBound: return RunOperation != ReadAllOperation;
      default: return false;
    }
  }
  return false;
}

}  // namespace vkd640
