/*
 * Lists the parameters of a bulk transfer in the order they are handled and decides, row by row,
 * which of them apply to the instrument's present structure. SeedKeys must fill RunKeys before the
 * first row is judged. Evaluate then answers from those keys whether a row runs and how far the
 * progress bar moves, and RefreshKeysAfterRow feeds a key value back after its row, so that later
 * rows are judged by it. Changed keys are also copied to KeyParamCache, which keeps the cache in
 * step with the run.
 */
#include "bulk_sequence.h"

#include <cstdlib>
#include <iterator>

#include "link/link_state.h"
#include "shell/bulk/bulk_regulator_rows.h"
#include "shell/bulk/bulk_run.h"
#include "shell/transfer/worker_slot.h"
#include "vkd752_records.h"

namespace vkd752 {

// State shared by the whole run: SeedKeys replaces it entirely, RefreshKeysAfterRow updates single
// keys, and Evaluate only reads it.
SequenceKeys RunKeys;

namespace {

using C = RowCondition;
using S = BulkSection;
using K = KeyRefresh;

// Rows the writes treat in their own way.
enum class R : uint8_t {
  Plain,
  RunState,      // r-S
  Autotune,      // At
  RemoteOutput,  // r.oUt
  InputType,     // in.t: write changed waits for the instrument after it
};

constexpr uint16_t kInput1 = 0;
constexpr uint16_t kInput2 = 1;

// InputType has no handlers of its own and falls to the plain ones; what sets it apart is the flag
// that Make derives from the role.
constexpr const BulkRowHandlers* HandlersOf(R role) {
  switch (role) {
    case R::RunState: return &RegulatorRunStateRow;
    case R::Autotune: return &RegulatorAutotuneRow;
    case R::RemoteOutput: return &RemoteOutputRow;
    default: return &PlainBulkRow;
  }
}

// The condition and refresh enums are stored as bytes here and cast back in Evaluate and
// RefreshKeysAfterRow.
constexpr BulkSequenceRow Make(BulkRow transfer, C condition, bool attribute, S section, R role, K refresh) {
  return {transfer, attribute, section, role == R::InputType, static_cast<uint8_t>(condition),
          static_cast<uint8_t>(refresh), HandlersOf(role)};
}
constexpr BulkSequenceRow Row(int record, C condition, bool attribute, R role = R::Plain, K refresh = K::None) {
  return Make({record, kNoIndexTag, RowLabel::Unnumbered}, condition, attribute, S::Main, role, refresh);
}
// The tag counts inputs from 0 and the label from 1: input 2 has tag 1 and is shown as number 2.
constexpr BulkSequenceRow Input(int record, uint16_t input, C condition, R role = R::Plain, K refresh = K::None) {
  return Make({record, input, RowLabel::Numbered, static_cast<uint8_t>(input + 1)}, condition, true, S::Main, role,
              refresh);
}
// Point 3 gets tag 2 and label 3, and Evaluate adds the 1 back to compare point numbers. Only
// point 1 carries the attribute flag, on both its X and its Y row.
constexpr BulkSequenceRow Point(int record, int point) {
  return Make({record, static_cast<uint16_t>(point - 1), RowLabel::Numbered, static_cast<uint8_t>(point)},
              C::GraphPoint, point == 1, S::Main, R::Plain, K::None);
}
constexpr BulkSequenceRow Link(int record, S section) {
  return Make({record, kNoIndexTag, RowLabel::Comm}, C::Always, true, section, R::Plain, K::None);
}
constexpr BulkSequenceRow Self(int record) {
  return Make({record, kNoIndexTag, RowLabel::Unnumbered}, C::Always, true, S::PageBound, R::Plain, K::None);
}

constexpr int kSecond = kSecondBlockOffset;
// X takes records 181 to 190 and Y 191 to 200. The ranges adjoin, so an eleventh X point would
// fall on the first Y record.
constexpr int kGraphX = 180;  // + point number 1..10
constexpr int kGraphY = 190;

}  // namespace

// The order is part of the logic, because a refreshed key affects only the rows below it. r-S
// therefore stands before At and inP2, each in.t before the sensor and signal rows of its input,
// LBA before LbAb, ALt before the alarm limits, and nOdE before the graph points. Every row with a
// refresh mode needs a matching case in KeyOf, or its refresh does nothing.
const BulkSequenceRow BulkSequence[] = {
    Row(3, C::Always, true),                                     // SP
    Row(4, C::Always, true, R::RunState, K::WhenRun),            // r-S
    Row(5, C::RegulatorRunning, true, R::Autotune),              // At
    Row(91, C::Always, false),                                   // r-L
    Row(92, C::Always, false, R::RemoteOutput),                  // r.oUt
    Input(7, kInput1, C::Always, R::InputType, K::WhenRun),      // in.t
    Input(8, kInput1, C::Input1Sensor),                          // dPt
    Input(9, kInput1, C::Input1Signal),                          // dP
    Input(10, kInput1, C::Input1Signal),                         // in.L
    Input(11, kInput1, C::Input1Signal),                         // in.H
    Input(20, kInput1, C::Input1Signal),                         // Sqr
    Input(14, kInput1, C::Always),                               // SH
    Input(15, kInput1, C::Always),                               // KU
    Input(17, kInput1, C::Always),                               // Fb
    Input(16, kInput1, C::Always),                               // inF
    Input(7 + kSecond, kInput2, C::Input2InUse, R::InputType, K::WhenRun),
    Input(8 + kSecond, kInput2, C::Input2Sensor),
    Input(9 + kSecond, kInput2, C::Input2Signal),
    Input(10 + kSecond, kInput2, C::Input2Signal),
    Input(11 + kSecond, kInput2, C::Input2Signal),
    Input(20 + kSecond, kInput2, C::Input2Signal),
    Input(14 + kSecond, kInput2, C::Input2InUse),
    Input(15 + kSecond, kInput2, C::Input2InUse),
    Input(17 + kSecond, kInput2, C::Input2InUse),
    Input(16 + kSecond, kInput2, C::Input2InUse),
    Row(29, C::RegulatorStopped, true, R::Plain, K::WhenRun),    // inP2
    Row(30, C::Input2InUse, true, R::Plain, K::WhenRun),         // CALC
    Row(18, C::WeightedInputs, true),                            // KPV1
    Row(19, C::WeightedInputs, true),                            // KPV2
    Row(12, C::Always, true),                                    // SL-L
    Row(13, C::Always, true),                                    // SL-H
    Row(24, C::Always, true),                                    // orEU
    Row(86, C::Always, true),                                    // Pv0
    Row(88, C::Always, true),                                    // ramP
    Row(31, C::Always, true),                                    // P
    Row(32, C::Always, true),                                    // i
    Row(33, C::Always, true),                                    // d
    Row(34, C::Always, true),                                    // db
    Row(26, C::Always, true),                                    // vSP
    Row(35, C::PowerLimitsHead, true),                           // oL-L
    Row(36, C::PowerLimits, true),                               // oL-H
    Row(38, C::Regulated, true),                                 // mvEr
    Row(40, C::AnalogRegulated, true),                           // mdSt
    Row(39, C::Regulated, true),                                 // mvSt
    Row(41, C::PowerLimits, true, R::Plain, K::Always),          // LBA
    Row(42, C::LoopBreakBand, true),                             // LbAb
    Row(21, C::AlarmType, true, R::Plain, K::WhenRun),           // ALt
    Row(22, C::AlarmLimits, true),                               // AL-d
    Row(23, C::AlarmLimits, true),                               // AL-H
    Row(75, C::Always, true),                                    // V.MOt
    Row(78, C::Always, true),                                    // V.db
    Row(76, C::ValveTimes, true),                                // V.GAP
    Row(77, C::ValveTimes, true),                                // V.rEV
    Row(93, C::ValveTimes, true),                                // V.tOF
    Row(63, C::Always, true),                                    // diS1
    Row(64, C::SecondDisplay, true),                             // diS2
    Row(65, C::ThirdDisplay, true),                              // diS3
    Row(66, C::FourthDisplay, true),                             // diS4
    Row(67, C::FifthDisplay, true),                              // diS5
    Row(68, C::Always, true),                                    // rEt
    Row(25, C::GraphCurve, true, R::Plain, K::WhenRun),          // nOdE
    Point(kGraphX + 1, 1),  Point(kGraphY + 1, 1),
    Point(kGraphX + 2, 2),  Point(kGraphY + 2, 2),
    Point(kGraphX + 3, 3),  Point(kGraphY + 3, 3),
    Point(kGraphX + 4, 4),  Point(kGraphY + 4, 4),
    Point(kGraphX + 5, 5),  Point(kGraphY + 5, 5),
    Point(kGraphX + 6, 6),  Point(kGraphY + 6, 6),
    Point(kGraphX + 7, 7),  Point(kGraphY + 7, 7),
    Point(kGraphX + 8, 8),  Point(kGraphY + 8, 8),
    Point(kGraphX + 9, 9),  Point(kGraphY + 9, 9),
    Point(kGraphX + 10, 10), Point(kGraphY + 10, 10),
    Link(43, S::Network),   // Addr
    Link(44, S::Network),   // A.LEn
    Link(45, S::Network),   // bPS
    Link(46, S::Network),   // rSdL
    Link(59, S::ReadOnly),  // EdPt
    Link(60, S::ReadOnly),  // oAPt
    Link(61, S::ReadOnly),  // wtPt
    Self(79), Self(80), Self(81), Self(82), Self(83),  // Pv_1 Pv_2 tA_1 tA_2 mv_1
    Self(84), Self(85), Self(87), Self(89), Self(90),  // mv_2 vSP_ koF inF_ Fb_
};

const int BulkSequenceLength = static_cast<int>(std::size(BulkSequence));

namespace {

// The rows of the CntL block step the bar this often in all when CntL = 1
// skips them (and not at all for another CntL value).
constexpr int kControlBlockStepsWhenManual = 9;

// Both ends are included.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// A row that is skipped still moves the bar by one step, so the bar's total does not depend on
// whether the condition holds.
RowVerdict Runs(bool holds) { return {holds, 1}; }
// A row whose deciding value lies outside the values its condition names gives no bar step.
RowVerdict RunsIfKnown(bool holds, bool known) { return {holds, known ? 1 : 0}; }

// Type 22 makes the signal rows run and the sensor rows be skipped, each with one step. Type 30
// lies outside 0 to 25, so neither kind runs or moves the bar.
RowVerdict InputTypeVerdict(int type, int low, int high) {
  return RunsIfKnown(InRange(type, low, high), InRange(type, 0, 25));
}

// Gives the place of a record's key inside the caller's keys, or null when the record is not a key
// refreshed from a row. The control mode and output kind have no case, so refreshing leaves them
// as SeedKeys took them.
int* KeyOf(int record, SequenceKeys& keys) {
  switch (record) {
    case kRunStop: return &keys.runState;
    case kInputType: return &keys.inputType[0];
    case kInputType2: return &keys.inputType[1];
    case kInput2Function: return &keys.inputFunction;
    case kFormula: return &keys.formula;
    case kLoopBreakTime: return &keys.loopBreakTime;
    case kComparatorLogic: return &keys.alarmType;
    case kGraphPointCount: return &keys.pointCount;
    default: return nullptr;
  }
}

// A failed read keeps the value in use.
void SilentKeyRead(int record, int& key) {
  // Zero means the read succeeded. The cache line below runs either way, so after a failure it
  // receives the kept key and still agrees with the run.
  if (SilentRead(record) == 0) key = std::atoi(WorkTable[record].value);
  KeyParamCache[record] = key;
}

}  // namespace

// Changes nothing, but its answer holds only for the keys of the moment, so a row has to be judged
// after the rows above it have been refreshed.
RowVerdict Evaluate(const BulkSequenceRow& row) {
  const SequenceKeys& k = RunKeys;
  const bool input2 = Input2InUse(k);
  const bool knownOutputKind = InRange(k.outputKind, 0, 1);
  const auto condition = static_cast<C>(row.condition);
  switch (condition) {
    case C::Always: return Runs(true);
    case C::RegulatorRunning: return Runs(k.runState == 1);
    case C::RegulatorStopped: return Runs(k.runState == 0);
    case C::Input1Sensor: return InputTypeVerdict(k.inputType[0], 0, 20);
    case C::Input1Signal: return InputTypeVerdict(k.inputType[0], 21, 25);
    case C::Input2InUse: return Runs(input2);
    // The type of input 2 counts only while that input is in use. Otherwise the row is skipped
    // with one step, even if the type is out of range.
    case C::Input2Sensor: return input2 ? InputTypeVerdict(k.inputType[1], 0, 20) : Runs(false);
    case C::Input2Signal: return input2 ? InputTypeVerdict(k.inputType[1], 21, 25) : Runs(false);
    case C::WeightedInputs: return Runs(WeightsInUse(k));
    case C::PowerLimitsHead:
    case C::PowerLimits:
    case C::Regulated:
    case C::AnalogRegulated:
    case C::LoopBreakBand:
      // Outside control mode 0 none of these rows runs. In mode 1 the head row, oL-L, gives all 9
      // steps for the block and the others give 0; in mode 2 every one gives 0.
      if (k.controlMode != 0) {
        const bool head = condition == C::PowerLimitsHead;
        return {false, k.controlMode == 1 && head ? kControlBlockStepsWhenManual : 0};
      }
      switch (condition) {
        case C::Regulated: return Runs(true);
        case C::AnalogRegulated: return RunsIfKnown(AnalogOutputs(k), knownOutputKind);
        case C::LoopBreakBand:
          // Without output limits the row is skipped with one step. With them, a break time of 5
          // runs it, 0 skips it with one step, and a negative value skips it with none.
          if (!OutputLimitsInUse(k)) return Runs(false);
          return RunsIfKnown(k.loopBreakTime > 0, k.loopBreakTime >= 0);
        // In control mode 0 the head row is judged like the other power limit rows.
        default: return Runs(OutputLimitsInUse(k));
      }
    // The output kind must be 0 or 1 for the alarm rows to move the bar, whether they run or not.
    case C::AlarmType: return RunsIfKnown(ComparatorExists(k), knownOutputKind);
    case C::AlarmLimits: return RunsIfKnown(ComparatorSet(k), knownOutputKind);
    case C::ValveTimes: return Runs(ValveTimesInUse(k));
    case C::SecondDisplay: return Runs(SecondDisplayInUse(k));
    case C::ThirdDisplay: return Runs(ThirdDisplayInUse(k));
    case C::FourthDisplay: return Runs(FourthDisplayInUse(k));
    case C::FifthDisplay: return Runs(FifthDisplayInUse(k));
    case C::GraphCurve: return Runs(GraphInUse(k));
    case C::GraphPoint: return Runs(GraphPointInUse(k, row.transfer.channelTag + 1));
  }
  // Reached only by a condition byte that matches no case: the row is skipped with one step.
  return Runs(false);
}

// Takes the key from the working table, so it must be called once the row's value is there and
// before the next row is judged. If a read all brings in.t 22 for input 1, dPt is then skipped
// while dP to Sqr run. WhenRun leaves the key alone after a skipped row; Always, used for LBA,
// takes the table's value even then.
void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation) {
  const auto refresh = static_cast<K>(row.refresh);
  if (refresh == K::None || (refresh == K::WhenRun && !ran)) return;
  const int record = row.transfer.record;
  // Only read all takes the input types from its rows; write changed keeps ALt as the pages left it.
  if ((record == kInputType || record == kInputType2) && operation != ReadAllOperation) return;
  if (record == kComparatorLogic && operation == WriteChangedOperation) return;
  int* key = KeyOf(record, RunKeys);
  // A row marked for refresh whose record is not a key ends here, with neither the keys nor the
  // cache touched.
  if (!key) return;
  *key = std::atoi(WorkTable[record].value);
  // Conditions outside the run work from the cache, so it has to follow the key.
  KeyParamCache[record] = *key;
}

void SeedKeys(int operation) {
  SequenceKeys& keys = RunKeys;
  // The whole set is replaced first; the assignments below correct single keys and would be lost
  // if they came before it. Other operations start from the cached keys alone.
  keys = CachedStructureKeys();
  if (operation == ReadAllOperation) {
    // The rows for these two keys stand below those of input 2. Reading both ahead lets earlier
    // rows be judged by the instrument's present values instead of the cached ones; if a read
    // fails, the cached value stays.
    SilentKeyRead(kInput2Function, keys.inputFunction);
    SilentKeyRead(kFormula, keys.formula);
  } else if (operation == WriteChangedOperation) {
    // Write changed judges At and inP2 by the run state in the working table, not by the cached
    // one. Text that does not start with a number gives 0, which counts as stopped.
    keys.runState = std::atoi(WorkTable[kRunStop].value);
  }
}

}  // namespace vkd752
