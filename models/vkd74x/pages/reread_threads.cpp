// The re-reads after an input's type, decimal point or logic-unit input changed: the dependent
// values are read into the tables only, 750 ms after the change and 14 ms apart, and the page
// on show is loaded from them at the end. The trigger's controls stay disabled meanwhile.
// Every member re-reads the changed input's own values; what else its instrument moves with
// them is the program's (InputDependents).
#include <array>
#include <cstdlib>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_steps.h"

namespace vkd742 {
namespace {

constexpr DWORD kSettlePause = 750;
constexpr int kIn2 = kSecondBlockOffset;

// A re-read run: the buttons of the parameters whose change started it disabled with their
// controls, the page stored first where asked, 750 ms for the instrument to settle, the
// input's own reads and the program's dependents, `beforeSave`, the file saved, the page
// loaded, the controls enabled again.
struct RereadRun {
  TableRef<int> triggerButtons;
  bool storePageFirst;
  PageRun reads;
  PageRun dependents;
  StepAction beforeSave = NoStepAction;
};

DWORD RunReread(const RereadRun& run, LPVOID workerOperation) {
  StepList opening;
  for (int button : run.triggerButtons) opening.Add(SwitchParamStep(button, false));
  if (run.storePageFirst) opening.Add(StorePageStep());
  opening.Add(PauseStep(kSettlePause));
  StepList closing;
  if (run.beforeSave != NoStepAction) closing.Add(CallStep(run.beforeSave));
  closing.Add(CallStep(SaveCurrentConfig));
  closing.Add(LoadPageStep());
  for (int button : run.triggerButtons) closing.Add(SwitchParamStep(button, true));
  return RunPageSteps({opening.Run(), run.reads, run.dependents, closing.Run()}, workerOperation);
}

// in.t painted written when it went to the instrument (or would have, under auto-write).
void CloseTypeReread(int typeRecord) {
  const bool editable = std::atoi(WorkTable[typeRecord].edit) == 1;
  if (InputTypeWritten == 1 || (DeviceConnected() && AutoWriteMode && editable))
    ParamInfoTable[typeRecord].valueColour = WrittenColour;
  InputTypeWritten = 0;
}
void CloseInput1TypeReread() { CloseTypeReread(kInputType); }
void CloseInput2TypeReread() { CloseTypeReread(kInputType + kIn2); }

// What decides the reads of an input and of the logic unit it feeds.
struct Channel {
  int offset;
  uint16_t tag;
  StepCondition sensor, signal, keyOutput, dacRegulator, dacRegistration;
  StepAction closeTypeReread;
  int typeButton, decimalPointButton;
};
constexpr Channel kChannels[2] = {
    {0, kChannel1, Input1Sensor, Input1Signal, KeyOutput1, DacRegulator1, DacRegistration1, CloseInput1TypeReread,
     IDC_LVIN1_TYPE, IDC_LVIN1_DP},
    {kIn2, kChannel2, Input2Sensor, Input2Signal, KeyOutput2, DacRegulator2, DacRegistration2,
     CloseInput2TypeReread, IDC_LVIN2_TYPE, IDC_LVIN2_DP},
};

template <size_t N>
constexpr PageRun RunOfSteps(const std::array<PageStep, N>& steps) {
  return {steps.data(), static_cast<int>(N)};
}

// The input's own values that its type sets: the setpoint, the display precision of a sensor
// or the range of a signal, the shift and the filter band (with their attributes).
constexpr std::array<PageStep, 8> OwnTypeReads(const Channel& c) {
  const int o = c.offset;
  return {SilentReadStep(kSP + o, c.tag),          SilentReadStep(kDisplayPrecision + o, c.tag, c.sensor),
          SilentReadStep(kDecimalPoint + o, c.tag, c.signal), SilentReadStep(kLowLimit + o, c.tag, c.signal),
          SilentReadStep(kHighLimit + o, c.tag, c.signal),    SilentReadStep(kSquareRoot + o, c.tag, c.signal),
          SilentReadStep(kShift + o, c.tag),       SilentReadStep(kFilterBand + o, c.tag)};
}
// The values printed with the input's decimal point.
constexpr std::array<PageStep, 5> OwnDecimalPointReads(const Channel& c) {
  const int o = c.offset;
  return {SilentValueReadStep(kSP + o, c.tag), SilentValueReadStep(kLowLimit + o, c.tag),
          SilentValueReadStep(kHighLimit + o, c.tag), SilentValueReadStep(kShift + o, c.tag),
          SilentValueReadStep(kFilterBand + o, c.tag)};
}

// The VKD742's logic unit follows its input: setpoint limits, hysteresis, proportional band and
// recorder range, those of its output kind and DAC mode after a type change.
constexpr std::array<PageStep, 6> UnitTypeReads(const Channel& c) {
  const int o = c.offset;
  return {SilentReadStep(kSetpointLow + o, c.tag),
          SilentReadStep(kSetpointHigh + o, c.tag),
          SilentReadStep(kHysteresis + o, c.tag, c.keyOutput),
          SilentReadStep(kProportionalBand + o, c.tag, c.dacRegulator),
          SilentReadStep(kRegistrationLow + o, c.tag, c.dacRegistration),
          SilentReadStep(kRegistrationHigh + o, c.tag, c.dacRegistration)};
}
constexpr std::array<PageStep, 6> UnitDecimalPointReads(const Channel& c) {
  const int o = c.offset;
  return {SilentValueReadStep(kSetpointLow + o, c.tag),       SilentValueReadStep(kSetpointHigh + o, c.tag),
          SilentValueReadStep(kHysteresis + o, c.tag),        SilentValueReadStep(kProportionalBand + o, c.tag),
          SilentValueReadStep(kRegistrationLow + o, c.tag),   SilentValueReadStep(kRegistrationHigh + o, c.tag)};
}

constexpr std::array<PageStep, 8> kOwnTypeReads[2] = {OwnTypeReads(kChannels[0]), OwnTypeReads(kChannels[1])};
constexpr std::array<PageStep, 5> kOwnDecimalPointReads[2] = {OwnDecimalPointReads(kChannels[0]),
                                                          OwnDecimalPointReads(kChannels[1])};
constexpr std::array<PageStep, 6> kUnitTypeReads[2] = {UnitTypeReads(kChannels[0]), UnitTypeReads(kChannels[1])};
constexpr std::array<PageStep, 6> kUnitDecimalPointReads[2] = {UnitDecimalPointReads(kChannels[0]),
                                                           UnitDecimalPointReads(kChannels[1])};
// iLU of either input moves the setpoint limits of both logic units.
const PageStep kSetpointLimitsReads[] = {
    SilentValueReadStep(kSetpointLow, kChannel1),
    SilentValueReadStep(kSetpointHigh, kChannel1),
    SilentValueReadStep(kSetpointLow + kIn2, kChannel2),
    SilentValueReadStep(kSetpointHigh + kIn2, kChannel2),
};

const InputDependents kVkd742Dependents{
    {RunOfSteps(kUnitTypeReads[0]), RunOfSteps(kUnitTypeReads[1])},
    {RunOfSteps(kUnitDecimalPointReads[0]), RunOfSteps(kUnitDecimalPointReads[1])},
    RunOf(kSetpointLimitsReads),
};
const InputDependents* BoundDependents = &kVkd742Dependents;

const int kLogicInputButtons[] = {IDC_LVIN1_ILU, IDC_LVIN2_ILU};

DWORD TypeReread(int channel, LPVOID op) {
  const Channel& c = kChannels[channel];
  return RunReread({TableRef<int>(&c.typeButton, 1), false, RunOfSteps(kOwnTypeReads[channel]),
                    BoundDependents->afterType[channel], c.closeTypeReread},
                   op);
}

DWORD DecimalPointReread(int channel, LPVOID op) {
  return RunReread({TableRef<int>(&kChannels[channel].decimalPointButton, 1), true,
                    RunOfSteps(kOwnDecimalPointReads[channel]), BoundDependents->afterDecimalPoint[channel]},
                   op);
}

DWORD WINAPI Input1TypeRereadThread(LPVOID op) { return TypeReread(0, op); }
DWORD WINAPI Input2TypeRereadThread(LPVOID op) { return TypeReread(1, op); }
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) { return DecimalPointReread(0, op); }
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) { return DecimalPointReread(1, op); }
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) {
  return RunReread({kLogicInputButtons, true, {}, BoundDependents->afterLogicInput}, op);
}

}  // namespace

const InputRereadThreads InputRereads{{Input1TypeRereadThread, Input2TypeRereadThread},
                                      {Input1DecimalPointRereadThread, Input2DecimalPointRereadThread},
                                      SetpointLimitsRereadThread};

void BindInputDependents(const InputDependents& dependents) { BoundDependents = &dependents; }

}  // namespace vkd742
