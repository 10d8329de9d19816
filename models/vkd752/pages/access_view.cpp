// What the VKD752 shows of the access level on the page on show: per page, the parameters
// whose attributes the user level reads and shows (in the instrument's order, each while it
// exists) and the page's rules after the operator's and the user's view.
#include <cstdlib>

#include "link/link_state.h"
#include "shell/app/access_levels.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// Added to an input 1 record number, this gives the record of the same parameter for input 2, as
// kShift + kIn2 does in kInit2Walk.
constexpr int kIn2 = kSecondBlockOffset;
constexpr int kAddress = 43, kAddressLength = 44, kBaudRate = 45;
constexpr int kOwnerProtection = 60, kWriteProtection = 61;
constexpr int kFirstGraphY = 191;
constexpr uint16_t kInput1Tag = 0, kInput2Tag = 1;

// The walk reads the run state before At and LBA before LbAb: later conditions use them.
bool RunStateTaken() {
  // This condition is asked for its side effect: it copies r-S from WorkTable into KeyParamCache
  // as a number (0 for empty text) and returns true, so At is never skipped.
  KeyParamCache[kRunStop] = std::atoi(WorkTable[kRunStop].value);
  return true;
}
// When the output limits do not apply, LBA is skipped and the cache keeps the loop-break time it
// had.
bool LoopBreakTimeTaken() {
  if (!ManualOutputLimits()) return false;
  KeyParamCache[kLoopBreakTime] = std::atoi(WorkTable[kLoopBreakTime].value);
  return true;
}
// Input 2's type as the Init 2 page knows it (the page exists only with input 2 in use).
bool Input2SensorType() { return static_cast<unsigned>(KeyParamCache[kInputType2]) <= 20; }
// Types 21..25 pass. A type above 25 is neither sensor nor signal, so only the unconditional rows
// of kInit2Walk remain.
bool Input2SignalType() {
  // The cast turns a negative type into a huge number, so -1 fails the upper bound here and in
  // Input2SensorType alike.
  const unsigned type = static_cast<unsigned>(KeyParamCache[kInputType2]);
  return type > 20 && type <= 25;
}

constexpr auto A = AlwaysApplies;

// r-S has to stand before At, whose condition takes the run state from the table.
const LevelParam kLvopWalk[] = {{kPV, A}, {kSP, A}, {kRunStop, A}, {kAutotune, RunStateTaken}};
const LevelParam kInit1Walk[] = {
    {kInputType, A},        {kDisplayPrecision, Input1Sensor}, {kDecimalPoint, Input1Signal},
    {kLowLimit, Input1Signal}, {kHighLimit, Input1Signal}, {kSquareRoot, Input1Signal},
    {kShift, A},            {kSlope, A},            {kFilterBand, A},   {kFilter, A}};
const LevelParam kInit2Walk[] = {
    {kInputType2, A},
    {kDisplayPrecision + kIn2, Input2SensorType},
    {kDecimalPoint2, Input2SignalType},
    {kLowLimit + kIn2, Input2SignalType},
    {kHighLimit + kIn2, Input2SignalType},
    {kSquareRoot + kIn2, Input2SignalType},
    {kShift + kIn2, A},
    {kSlope + kIn2, A},
    {kFilterBand + kIn2, A},
    {kFilter + kIn2, A}};
const LevelParam kAdv1Walk[] = {
    {kInput2Function, Stopped}, {kFormula, Input2InUse}, {kWeight1, WeightsInUse},
    {kWeight2, WeightsInUse},           {kSetpointLow, A},       {kSetpointHigh, A},
    {kControlType, A},                  {kHeldValue, A},         {kFastApproach, A},
    {kProportional, A},                 {kIntegral, A},          {kDerivative, A}};
// LBA has to stay ahead of LbAb, because its own condition refreshes the cached loop-break time.
const LevelParam kAdv2Walk[] = {
    {kDeadBand, A},          {kSetpointRate, A},
    {kPowerLow, ManualOutputLimits}, {kPowerHigh, ManualOutputLimits},
    {kErrorOutput, ManualControl},   {kStopState, ManualAnalogOutputs},
    {kStopOutput, ManualControl},    {kLoopBreakTime, LoopBreakTimeTaken},
    {kLoopBreakBand, LoopBreakBandInUse},
    {kComparatorLogic, AnalogOutputs},      {kComparatorThreshold, ComparatorSet},
    {kComparatorHysteresis, ComparatorSet}};
const LevelParam kValvWalk[] = {
    {kValveTravel, A},         {kValveDeadBand, A},          {kValveBacklash, ValveTimesInUse},
    {kValveReversal, ValveTimesInUse}, {kTrimPause, ValveTimesInUse}, {kDisplay1, A},
    {kDisplay2, Display2InUse}, {kDisplay3, Display3InUse},    {kDisplay4, Display4InUse},
    {kDisplay5, Display5InUse}, {kProgrammingTimeout, A}};
// Of the graph points only the first X and the first Y are walked; the other points have no row
// here.
const LevelParam kGrafWalk[] = {{kGraphPointCount, A}, {kFirstGraphX, A}, {kFirstGraphY, A}};
const LevelParam kCommWalk[] = {{kAddress, A}, {kAddressLength, A}, {kBaudRate, A}, {kAnswerDelay, A}};
const LevelParam kSecrWalk[] = {{kProtection, A}, {kOwnerProtection, A}, {kWriteProtection, A}};

void NoRules() {}
void ValvRules() { ApplyStructureRules(); }
// The two rules switch different records: the first LbAb, the second mdSt, ALt and the
// comparator's threshold and hysteresis. The operator's view of this page runs only the second.
void Adv2UserRules() {
  ApplyLoopBreakRules();
  ApplyOutputKindRules();
}

// Each row holds the page type, the index tag, the walk, then the rules after the operator's view
// and those after the user's view. NoRules fills a rule place with nothing to do, and the SELF
// page has an empty walk, so it lists no attributes to read.
const PageAccessView kViews[] = {
    {kLvopPageType, kNoIndexTag, kLvopWalk, NoRules, ApplyRunStateRules},
    {1, kInput1Tag, kInit1Walk, NoRules, ApplyInput1TypeRules},
    {2, kInput2Tag, kInit2Walk, NoRules, ApplyInput2TypeRules},
    {3, kNoIndexTag, kAdv1Walk, ApplyInP2Rules, ApplyInP2Rules},
    {4, kNoIndexTag, kAdv2Walk, ApplyOutputKindRules, Adv2UserRules},
    {kValvPageType, kNoIndexTag, kValvWalk, ValvRules, NoRules},
    {kGrafPageType, kNoIndexTag, kGrafWalk, ApplyGraphPointCount, NoRules},
    {kCommPageType, kNoIndexTag, kCommWalk, NoRules, NoRules},
    {kSecrPageType, kNoIndexTag, kSecrWalk, NoRules, NoRules},
    {kSelfPageType, kNoIndexTag, {}, NoRules, NoRules},
};

}  // namespace

void ApplyPageAccessLevel752() { ApplyPageAccessView(kViews); }

}  // namespace vkd752
