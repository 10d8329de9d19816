// The re-reads after the instrument rescaled its values: after a new input type (the values its
// range and decimals move) and after dP was written (every value shown with dP's decimals). The
// replies go into the tables only; the page on show is loaded from them at the end. The
// trigger's button and control on Init I stay disabled meanwhile.
#include "link/link_state.h"
#include "page_ids.h"
#include "settings_pages.h"
#include "vkd640_rules.h"
#include "shell/pages/page_steps.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr DWORD kSettlePause = 750;

void CloseTypeReread() { PaintInputTypeWritten(kInputType, InputTypeWritten.exchange(0) == 1); }

// The reads of the type re-read take the edit attribute too (under auto-read, at the user and
// factory levels); those of the decimal-point re-read do not.
const PageStep kInputTypeSteps[] = {
    SwitchParamStep(IDC_INIT1_TYPE, false),
    PauseStep(kSettlePause),
    SilentReadStep(kSP, kNoIndexTag),
    SilentReadStep(kDisplayPrecision, kNoIndexTag, SensorInput),
    SilentReadStep(kDecimalPoint, kNoIndexTag, SignalInput),
    SilentReadStep(kLowLimit, kNoIndexTag, SignalInput),
    SilentReadStep(kHighLimit, kNoIndexTag, SignalInput),
    SilentReadStep(kSetpointLow, kNoIndexTag),
    SilentReadStep(kSetpointHigh, kNoIndexTag),
    SilentReadStep(kShift, kNoIndexTag),
    SilentReadStep(kFilterBand, kNoIndexTag),
    SilentReadStep(kAlarmThreshold, kNoIndexTag, AlarmOn),
    SilentReadStep(kAlarmHysteresis, kNoIndexTag, AlarmOn),
    SilentReadStep(kHysteresis, kNoIndexTag, Output1Analog),
    CallStep(CloseTypeReread),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT1_TYPE, true),
};

const PageStep kDecimalPointSteps[] = {
    SwitchParamStep(IDC_INIT1_DP, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentValueReadStep(kSP, kNoIndexTag),
    SilentValueReadStep(kLowLimit, kNoIndexTag),
    SilentValueReadStep(kHighLimit, kNoIndexTag),
    SilentValueReadStep(kSetpointLow, kNoIndexTag),
    SilentValueReadStep(kSetpointHigh, kNoIndexTag),
    SilentValueReadStep(kShift, kNoIndexTag),
    SilentValueReadStep(kFilterBand, kNoIndexTag),
    SilentValueReadStep(kRegistrationLow, kNoIndexTag),
    SilentValueReadStep(kRegistrationHigh, kNoIndexTag),
    SilentValueReadStep(kAlarmThreshold, kNoIndexTag),
    SilentValueReadStep(kAlarmHysteresis, kNoIndexTag),
    SilentValueReadStep(kSetpointRate, kNoIndexTag),
    SilentValueReadStep(kHysteresis, kNoIndexTag),
    SilentValueReadStep(kProportional, kNoIndexTag),
    SilentValueReadStep(kDeadBand, kNoIndexTag),
    SilentValueReadStep(kLoopBreakBand, kNoIndexTag),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT1_DP, true),
};

}  // namespace

DWORD WINAPI Input1TypeRereadThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kInputTypeSteps), workerOperation);
}

DWORD WINAPI Input1DecimalPointRereadThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kDecimalPointSteps), workerOperation);
}

}  // namespace vkd640
