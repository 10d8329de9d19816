// The rules that do not belong to one page's form: they act on whichever page is on show.
// The input-type and alarm-type rules live with the Init pages' forms.
#include "vkd640_rules.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "link/link_state.h"
#include "link/text_codepage.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"
#include "shell/transfer/worker_slot.h"
#include "settings_pages.h"
#include "vkd640_records.h"

namespace vkd640 {


namespace {

// Upper bound of the dP range that ReformatInputValues accepts; a table value outside 0..3 leaves
// the texts as they are.
constexpr int kLargestDecimalPoint = 3;

// The number is cut at the first character that does not belong to it, so "12.5" gives 12, and
// text that starts with no number gives 0, which the rules treat as a real key value.
int32_t CacheFromTable(int record) { return KeyParamCache[record] = std::atoi(WorkTable[record].value); }

void Switch(std::initializer_list<int> records, bool on) {
  for (int record : records) SwitchRecordOnShow(record, on);
}

void SwitchPlain(std::initializer_list<int> records, bool on) {
  for (int record : records) SwitchRecordPlainOnShow(record, on);
}

}  // namespace

// The table's number goes in first and stands only if the record has no control on show. The
// control must be a list, because its selection index is taken as the value; a list with nothing
// selected gives -1, which matches neither 0 nor 1 in the rules.
int32_t RefreshKeyFromPage(int record) {
  CacheFromTable(record);
  if (HWND list = ValueControlOnShow(record))
    KeyParamCache[record] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  return KeyParamCache[record];
}

// Takes CntL from the cache but r-S and, under PID, LBA from the table, leaving both in the cache
// for the rules that follow. A CntL other than 0 or 1 switches neither parameter group.
void ApplyControlModeRules() {
  const int32_t controlMode = KeyParamCache[kControlMode];
  if (controlMode == 1) {
    Switch({kHysteresis, kStartState, kErrorState}, true);
    Switch({kProportional, kIntegral, kDerivative, kDeadBand, kPowerLow, kPowerHigh, kPowerRate, kErrorOutput,
            kStopOutput, kStopMode, kLoopBreakTime, kLoopBreakBand, kRamp},
           false);
  } else if (controlMode == 0) {
    Switch({kProportional, kIntegral, kDerivative, kDeadBand, kPowerLow, kPowerHigh, kPowerRate, kErrorOutput,
            kStopOutput, kStopMode, kLoopBreakTime, kRamp},
           true);
    // The band is left out of the list above because it also needs LBA of at least 1. With LBA 0
    // it is not touched here; ApplyLoopBreakRules switches it off from the key cached by this
    // line.
    if (CacheFromTable(kLoopBreakTime) >= 1) SwitchRecordOnShow(kLoopBreakBand, true);
    Switch({kHysteresis, kStartState, kErrorState}, false);
  }
  // The control mode changes only while the regulator is stopped.
  const int32_t running = CacheFromTable(kRunStop);
  if (running == 0 || running == 1) SwitchRecordOnShow(kControlMode, running == 0);
}

void ApplyOutput2KindRules() {
  const int32_t kind = KeyParamCache[kOutput2Kind];
  if (kind != 0 && kind != 1) return;
  SwitchPlain({kRegistrationLow, kRegistrationHigh}, kind == 1);
  SwitchPlain({kAlarmThreshold, kAlarmHysteresis}, kind == 0);
}

// Works from cached keys alone. LBA 5 under on/off control matches neither branch, so the band
// stays off as ApplyControlModeRules left it.
void ApplyLoopBreakRules() {
  const int32_t loopBreakTime = KeyParamCache[kLoopBreakTime];
  if (loopBreakTime == 0)
    SwitchRecordOnShow(kLoopBreakBand, false);
  else if (loopBreakTime >= 1 && KeyParamCache[kControlMode] == 0)
    SwitchRecordOnShow(kLoopBreakBand, true);
}

// An analogue output has its two calibration points, a key output none; an output whose kind is
// neither leaves its points as they are.
void ApplyPerOutputRules() {
  struct OutputCalibration {
    int kindRecord;
    bool (*analog)();
    int zeroRecord, fullRecord;
  };
  constexpr OutputCalibration kOutputs[] = {{kOutput1Kind, Output1Analog, kCurrent1Low, kCurrent1High},
                                            {kOutput2Kind, Output2Analog, kCurrent2Low, kCurrent2High}};
  for (const OutputCalibration& output : kOutputs) {
    const int32_t kind = KeyParamCache[output.kindRecord];
    if (kind == 0 || kind == 1) SwitchPlain({output.zeroRecord, output.fullRecord}, output.analog());
  }
}

void ApplyRunStateRules() {
  const int32_t running = RefreshKeyFromPage(kRunStop);
  const int32_t controlMode = KeyParamCache[kControlMode];
  // Autotuning can be started only while a PID regulator runs.
  if (running == 0 || controlMode == 1)
    SwitchRecordOnShow(kAutotune, false);
  else if (running == 1)
    SwitchRecordOnShow(kAutotune, true);
  // Called for its effect on KeyParamCache only; the result is not needed here.
  RefreshKeyFromPage(kEventOutput);
  const int32_t autotune = RefreshKeyFromPage(kAutotune);
  // Under PID, r-S 1 with At 0 enables the manual output, while r-S 1 with At 1 disables it.
  if (controlMode == 0)
    SwitchRecordOnShow(kEditedOutput, running == 1 && autotune == 0);
  else if (controlMode == 1)
    SwitchRecordOnShow(kEditedOutput, false);
}

// The control-mode rule has to precede the loop-break rule, which reads the LBA key it caches.
void ApplyEveryRule() {
  ApplyControlModeRules();
  ApplyOutput2KindRules();
  ApplyAlarmTypeRules();
  ApplyLoopBreakRules();
  ApplyPerOutputRules();
  ApplyRunStateRules();
}

void ApplyKeyRule(int record) {
  if (record == kControlMode) ApplyControlModeRules();
}

void ReformatInputValues() {
  if (AutoReadMode && DeviceConnected()) {
    // The return below matters: going on would rewrite table texts while the worker is re-reading
    // them.
    StartWorker(Input1TypeRereadThread, ReadAllOperation);
    return;
  }
  const int decimalPoint = std::atoi(WorkTable[kDecimalPoint].value);
  if (decimalPoint < 0 || decimalPoint > kLargestDecimalPoint) return;
  // The same sixteen records as the reads of kDecimalPointSteps; a parameter scaled by dP belongs
  // in both lists.
  for (int record : {kSP, kLowLimit, kHighLimit, kSetpointLow, kSetpointHigh, kShift, kFilterBand, kRegistrationLow,
                     kRegistrationHigh, kAlarmThreshold, kAlarmHysteresis, kSetpointRate, kHysteresis,
                     kProportional, kDeadBand, kLoopBreakBand}) {
    char text[32];
    // With dP 1, "12.345" becomes "12.3"; with dP 2, "7" becomes "7.00". The dropped digits are
    // gone, since the result replaces the table text.
    std::snprintf(text, sizeof text, "%.*f", decimalPoint, std::atof(WorkTable[record].value));
    CopyRecordText(WorkTable[record].value, text);
    if (HWND field = ValueControlOnShow(record)) SetWindowTextW(field, Cp1251ToWide(text).c_str());
  }
}

}  // namespace vkd640
