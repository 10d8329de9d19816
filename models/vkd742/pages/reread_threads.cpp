// The re-reads after an input's type, decimal point or logic-unit input changed: the dependent
// values are read into the tables only, 750 ms after the change and 14 ms apart, and the page
// on show is loaded from them at the end. The trigger's controls stay disabled meanwhile.
#include <cstdlib>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/mode_flags.h"
#include "shell/page_steps.h"

namespace vkd742 {
namespace {

constexpr DWORD kSettlePause = 750;
constexpr int kIn2 = kSecondBlockOffset;

// in.t painted written when it went to the instrument (or would have, under auto-write).
void CloseTypeReread(int typeRecord) {
  const bool editable = std::atoi(WorkTable[typeRecord].edit) == 1;
  if (InputTypeWritten == 1 || (DeviceConnected() && AutoWriteMode && editable))
    ParamInfoTable[typeRecord].valueColour = WrittenColour;
  InputTypeWritten = 0;
}

#define TYPE_STEPS(n, o, tag, sensor, signal, key, regulator, registration)                           \
  {                                                                                                   \
    SwitchParamStep(IDC_LVIN##n##_TYPE, false), PauseStep(kSettlePause), SilentReadStep(kSP + (o), tag), \
        SilentReadStep(kDisplayPrecision + (o), tag, sensor), SilentReadStep(kDecimalPoint + (o), tag, signal), \
        SilentReadStep(kLowLimit + (o), tag, signal), SilentReadStep(kHighLimit + (o), tag, signal),   \
        SilentReadStep(kSquareRoot + (o), tag, signal), SilentReadStep(kShift + (o), tag),             \
        SilentReadStep(kFilterBand + (o), tag), SilentReadStep(kSetpointLow + (o), tag),               \
        SilentReadStep(kSetpointHigh + (o), tag), SilentReadStep(kHysteresis + (o), tag, key),         \
        SilentReadStep(kProportionalBand + (o), tag, regulator),                                      \
        SilentReadStep(kRegistrationLow + (o), tag, registration),                                    \
        SilentReadStep(kRegistrationHigh + (o), tag, registration),                                   \
        CallStep(CloseInput##n##TypeReread), CallStep(SaveCurrentConfig), LoadPageStep(),     \
        SwitchParamStep(IDC_LVIN##n##_TYPE, true)                                                     \
  }
const PageStep kInput1TypeSteps[] =
    TYPE_STEPS(1, 0, kChannel1, Input1Sensor, Input1Signal, KeyOutput1, DacRegulator1, DacRegistration1);
const PageStep kInput2TypeSteps[] =
    TYPE_STEPS(2, kIn2, kChannel2, Input2Sensor, Input2Signal, KeyOutput2, DacRegulator2, DacRegistration2);
#undef TYPE_STEPS

#define DECIMAL_POINT_STEPS(n, o, tag)                                                                \
  {                                                                                                   \
    SwitchParamStep(IDC_LVIN##n##_DP, false), StorePageStep(), PauseStep(kSettlePause),               \
        SilentValueReadStep(kSP + (o), tag), SilentValueReadStep(kLowLimit + (o), tag),               \
        SilentValueReadStep(kHighLimit + (o), tag), SilentValueReadStep(kShift + (o), tag),           \
        SilentValueReadStep(kFilterBand + (o), tag), SilentValueReadStep(kSetpointLow + (o), tag),     \
        SilentValueReadStep(kSetpointHigh + (o), tag), SilentValueReadStep(kHysteresis + (o), tag),   \
        SilentValueReadStep(kProportionalBand + (o), tag), SilentValueReadStep(kRegistrationLow + (o), tag), \
        SilentValueReadStep(kRegistrationHigh + (o), tag), CallStep(SaveCurrentConfig), LoadPageStep(), \
        SwitchParamStep(IDC_LVIN##n##_DP, true)                                                       \
  }
const PageStep kInput1DecimalPointSteps[] = DECIMAL_POINT_STEPS(1, 0, kChannel1);
const PageStep kInput2DecimalPointSteps[] = DECIMAL_POINT_STEPS(2, kIn2, kChannel2);
#undef DECIMAL_POINT_STEPS

// iLU of either input moves the setpoint limits of both logic units.
const PageStep kSetpointLimitsSteps[] = {
    SwitchParamStep(IDC_LVIN1_ILU, false),
    SwitchParamStep(IDC_LVIN2_ILU, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentValueReadStep(kSetpointLow, kChannel1),
    SilentValueReadStep(kSetpointHigh, kChannel1),
    SilentValueReadStep(kSetpointLow + kIn2, kChannel2),
    SilentValueReadStep(kSetpointHigh + kIn2, kChannel2),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_LVIN1_ILU, true),
    SwitchParamStep(IDC_LVIN2_ILU, true),
};

}  // namespace

void CloseInput1TypeReread() { CloseTypeReread(kInputType); }
void CloseInput2TypeReread() { CloseTypeReread(kInputType + kIn2); }

DWORD WINAPI Input1TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1TypeSteps), op); }
DWORD WINAPI Input2TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2TypeSteps), op); }
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1DecimalPointSteps), op); }
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2DecimalPointSteps), op); }
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) { return RunPageSteps(RunOf(kSetpointLimitsSteps), op); }

}  // namespace vkd742
