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
// Distance from a channel 1 record to its channel 2 twin, 101: dPt is record 51 for channel 1 and
// 51 + 101 = 152 for channel 2.
constexpr int kIn2 = kSecondBlockOffset;

// in.t painted written when it went to the instrument (or would have, under auto-write).
void CloseTypeReread(int typeRecord) {
  // An empty attribute text converts to 0 and so counts as not editable.
  const bool editable = std::atoi(WorkTable[typeRecord].edit) == 1;
  // The flag alone is enough; without it, connection, auto-write and the editable attribute must
  // all hold. Otherwise the colour stays as it was.
  if (InputTypeWritten == 1 || (DeviceConnected() && AutoWriteMode && editable))
    ParamInfoTable[typeRecord].valueColour = WrittenColour;
  // Cleared whether or not the colour changed, so one change of type cannot mark the next as
  // written. Both inputs share this flag.
  InputTypeWritten = 0;
}

// Builds one channel's list: o is added to each record, and the last five arguments are conditions
// for rows that exist only in some structures. SP, SH, Fb, SL.L and SL.H carry no condition. With
// a signal input such as in.t 22, the signal rows dP, in.L, in.H and Sqr apply and the sensor row
// dPt does not.
#define TYPE_READS(o, tag, sensor, signal, key, regulator, registration)                                      \
  {                                                                                                           \
    SilentReadStep(kSP + (o), tag), SilentReadStep(kDisplayPrecision + (o), tag, sensor),                     \
        SilentReadStep(kDecimalPoint + (o), tag, signal), SilentReadStep(kLowLimit + (o), tag, signal),       \
        SilentReadStep(kHighLimit + (o), tag, signal), SilentReadStep(kSquareRoot + (o), tag, signal),        \
        SilentReadStep(kShift + (o), tag), SilentReadStep(kFilterBand + (o), tag),                            \
        SilentReadStep(kSetpointLow + (o), tag), SilentReadStep(kSetpointHigh + (o), tag),                    \
        SilentReadStep(kHysteresis + (o), tag, key), SilentReadStep(kProportionalBand + (o), tag, regulator), \
        SilentReadStep(kRegistrationLow + (o), tag, registration),                                            \
        SilentReadStep(kRegistrationHigh + (o), tag, registration)                                            \
  }
const PageStep kInput1TypeReads[] =
    TYPE_READS(0, kChannel1, Input1Sensor, Input1Signal, KeyOutput1, DacRegulator1, DacRegistration1);
// Offset, tag and all five conditions must name the same channel; a mixture would ask for one
// channel's record under the other's tag or structure.
const PageStep kInput2TypeReads[] =
    TYPE_READS(kIn2, kChannel2, Input2Sensor, Input2Signal, KeyOutput2, DacRegulator2, DacRegistration2);
#undef TYPE_READS

// Eleven reads without conditions, so they do not depend on the input type or output kind. The
// decimal point itself is not among them, as it is the value that has just changed.
#define DECIMAL_POINT_READS(o, tag)                                                                            \
  {                                                                                                            \
    SilentValueReadStep(kSP + (o), tag), SilentValueReadStep(kLowLimit + (o), tag),                            \
        SilentValueReadStep(kHighLimit + (o), tag), SilentValueReadStep(kShift + (o), tag),                    \
        SilentValueReadStep(kFilterBand + (o), tag), SilentValueReadStep(kSetpointLow + (o), tag),             \
        SilentValueReadStep(kSetpointHigh + (o), tag), SilentValueReadStep(kHysteresis + (o), tag),            \
        SilentValueReadStep(kProportionalBand + (o), tag), SilentValueReadStep(kRegistrationLow + (o), tag),   \
        SilentValueReadStep(kRegistrationHigh + (o), tag)                                                      \
  }
const PageStep kInput1DecimalPointReads[] = DECIMAL_POINT_READS(0, kChannel1);
const PageStep kInput2DecimalPointReads[] = DECIMAL_POINT_READS(kIn2, kChannel2);
#undef DECIMAL_POINT_READS

// iLU of either input moves the setpoint limits of both logic units.
const PageStep kSetpointLimitsReads[] = {
    SilentValueReadStep(kSetpointLow, kChannel1),
    SilentValueReadStep(kSetpointHigh, kChannel1),
    SilentValueReadStep(kSetpointLow + kIn2, kChannel2),
    SilentValueReadStep(kSetpointHigh + kIn2, kChannel2),
};

}  // namespace

// Frames the caller's reads with an opening and a closing list and runs the three as one sequence.
// Each run differs only in its trigger buttons, its reads, whether the page is stored first and
// what is called before the save.
DWORD RunReread(const RereadRun& run, LPVOID workerOperation) {
  StepList opening;
  for (int button : run.triggerButtons) opening.Add(SwitchParamStep(button, false));
  // The closing load refills the page from the tables, so what the page holds has to be in them
  // before the reads begin.
  if (run.storePageFirst) opening.Add(StorePageStep());
  opening.Add(PauseStep(kSettlePause));
  StepList closing;
  // Called ahead of the save and the page load, so that a colour set by CloseTypeReread is already
  // in ParamInfoTable when they run.
  if (run.beforeSave != NoStepAction) closing.Add(CallStep(run.beforeSave));
  closing.Add(CallStep(SaveCurrentConfig));
  closing.Add(LoadPageStep());
  // Goes through the same buttons as the opening loop, and only after the page is loaded, so the
  // trigger cannot be used again halfway through a run.
  for (int button : run.triggerButtons) closing.Add(SwitchParamStep(button, true));
  return RunPageSteps({opening.Run(), run.reads, closing.Run()}, workerOperation);
}

// A step action takes no arguments, so each input needs its own function to fix the record.
void CloseInput1TypeReread() { CloseTypeReread(kInputType); }
void CloseInput2TypeReread() { CloseTypeReread(kInputType + kIn2); }

// The inner dimension of 1 keeps each entry an array, which RunReread can loop over as its list of
// trigger buttons.
const int kInputTypeButtons[2][1] = {{IDC_LVIN1_TYPE}, {IDC_LVIN2_TYPE}};
const int kDecimalPointButtons[2][1] = {{IDC_LVIN1_DP}, {IDC_LVIN2_DP}};
const int kLogicInputButtons[2] = {IDC_LVIN1_ILU, IDC_LVIN2_ILU};

// The type runs do not store the page first, and they alone pass a closing action, which settles
// the colour of in.t.
DWORD WINAPI Input1TypeRereadThread(LPVOID op) {
  return RunReread({kInputTypeButtons[0], false, RunOf(kInput1TypeReads), CloseInput1TypeReread}, op);
}
DWORD WINAPI Input2TypeRereadThread(LPVOID op) {
  return RunReread({kInputTypeButtons[1], false, RunOf(kInput2TypeReads), CloseInput2TypeReread}, op);
}
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) {
  return RunReread({kDecimalPointButtons[0], true, RunOf(kInput1DecimalPointReads)}, op);
}
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) {
  return RunReread({kDecimalPointButtons[1], true, RunOf(kInput2DecimalPointReads)}, op);
}
// Passes both iLU buttons, since a change at either input re-reads the limits of both channels.
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) {
  return RunReread({kLogicInputButtons, true, RunOf(kSetpointLimitsReads)}, op);
}

}  // namespace vkd742
