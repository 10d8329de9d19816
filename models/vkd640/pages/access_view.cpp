// What the VKD640 shows of the access level on the page on show: per page, the parameters whose
// attributes the user level reads once and shows by their owner attribute (in the instrument's
// order, each while it exists), and the page's rules after the walk.
#include "link/link_state.h"
#include "vkd640_rules.h"
#include "settings_pages.h"
#include "shell/app/access_levels.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {


// The run state is taken between r-S and At (from the list on show, where a read has just put
// it): At's condition and o-Ed's use it.
bool RunStateTaken() {
  RefreshKeyFromPage(kRunStop);
  return true;
}
bool ManualOutputSet() { return PidControl() && KeyParamCache[kAutotune] == 0; }
bool LoopBreakTimeTaken() {
  TakeLoopBreakTime();
  return LoopBreakWatched();
}
bool Output1Key() { return KeyParamCache[kOutput1Kind] == 0; }
bool Output2Key() { return KeyParamCache[kOutput2Kind] == 0; }

constexpr auto A = AlwaysApplies;
constexpr auto Pid = PidControl;

const LevelParam kLvopWalk[] = {
    {kPV, A}, {kSP, A}, {kRunStop, A}, {kAutotune, RunStateTaken}, {kEditedOutput, ManualOutputSet}};
const LevelParam kLvopHidden[] = {{kEditedOutput, A}};
const LevelParam kInit1Walk[] = {
    {kInputType, A},      {kDisplayPrecision, SensorInput}, {kDecimalPoint, SignalInput},
    {kLowLimit, SignalInput}, {kHighLimit, SignalInput},    {kSetpointLow, A},
    {kSetpointHigh, A},   {kShift, A},                      {kSlope, A}};
const LevelParam kInit2Walk[] = {
    {kFilter, A},
    {kFilterBand, A},  {kRegistrationLow, Output2Analog}, {kRegistrationHigh, Output2Analog},
    {kEventOutput, A},
    {kAlarmType, A},   {kAlarmThreshold, AlarmOn},       {kAlarmHysteresis, AlarmOn},
    {kControlType, A}, {kControlPeriod, A}};
const LevelParam kAdv1Walk[] = {
    {kSetpointRate, A},        {kControlMode, RegulatorStopped}, {kHysteresis, OnOffControl},
    {kStartState, OnOffControl}, {kErrorState, OnOffControl}, {kProportional, Pid},
    {kIntegral, Pid},          {kDerivative, Pid},               {kDeadBand, Pid}};
const LevelParam kAdv2Walk[] = {
    {kPowerLow, Pid},      {kPowerHigh, Pid},   {kPowerRate, Pid},
    {kErrorOutput, Pid},   {kStopMode, Pid},   {kStopOutput, Pid},
    {kLoopBreakTime, Pid}, {kLoopBreakBand, LoopBreakTimeTaken}, {kRamp, Pid}};
const LevelParam kCommWalk[] = {
    {kAddress, A}, {kAddressLength, A}, {kBaudRate, A}, {kAnswerDelay, A}};
const LevelParam kCalibrationWalk[] = {
    {kCompensation, A},
    {kCurrent1Low, Output1Analog}, {kCurrent1High, Output1Analog},
    {kCurrent2Low, Output2Analog}, {kCurrent2High, Output2Analog}};
const LevelParam kCalibrationHidden[] = {
    {kCurrent1Low, Output1Key}, {kCurrent1High, Output1Key},
    {kCurrent2Low, Output2Key}, {kCurrent2High, Output2Key}};
const LevelParam kSecrWalk[] = {{kProtection, A}};

void NoRules() {}
void Init2Rules() {
  ApplyOutput2KindRules();
  ApplyAlarmTypeRules();
}
void Adv2Rules() {
  ApplyControlModeRules();
  ApplyLoopBreakRules();
}

const PageAccessView kViews[] = {
    {0, kNoIndexTag, kLvopWalk, NoRules, ApplyRunStateRules, kLvopHidden},
    {1, kNoIndexTag, kInit1Walk, NoRules, ApplyInput1TypeRules},
    {2, kNoIndexTag, kInit2Walk, NoRules, Init2Rules},
    {kAdv1PageType, kNoIndexTag, kAdv1Walk, NoRules, ApplyControlModeRules},
    {kAdv2PageType, kNoIndexTag, kAdv2Walk, NoRules, Adv2Rules},
    {kCommPageType, kNoIndexTag, kCommWalk, NoRules, NoRules},
    {kCalibrationPageType, kNoIndexTag, kCalibrationWalk, ApplyPerOutputRules, ApplyPerOutputRules,
     kCalibrationHidden},
    {kSecrPageType, kNoIndexTag, kSecrWalk, NoRules, NoRules},
    {kSelfPageType, kNoIndexTag, {}, NoRules, NoRules},
};

}  // namespace

void ApplyPageAccessLevel640() { ApplyPageAccessView(kViews); }

}  // namespace vkd640
