// The re-reads after a parameter that others depend on was written (or, for a sensor type,
// chosen): the dependent values are read into the tables only, and the page on show is loaded
// from them at the end. The button and control of the trigger stay disabled meanwhile.
#include "page_runs.h"
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/pages/alarm_type_rule.h"
#include "shell/report/chart_hook.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_steps.h"
#include "shell/transfer/worker_slot.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// Zero-based channel tags: input 1 is asked with 0, input 2 with 1.
constexpr uint16_t kInput1Tag = 0;
constexpr uint16_t kInput2Tag = 1;
// Added to an input 1 record, it gives the input 2 twin: kShift + kIn2 is the shift of input 2.
constexpr int kIn2 = kSecondBlockOffset;
constexpr DWORD kSettlePause = 750;
constexpr int kGraphPointCountButton = 1540;

// Graph point k: X is record 180 + k, Y 190 + k, both sent with tag k - 1.
#define GRAPH_POINT(k)                                                                         \
  SilentReadStep(kFirstGraphX - 1 + (k), (k) - 1, GraphPointOfGraphInUse<k>),                 \
      SilentReadStep(kFirstGraphX + 9 + (k), (k) - 1, GraphPointOfGraphInUse<k>)
// Twenty steps, X then Y of each point, and a point not in use is skipped by its own condition.
// Point 3, for example, reads records 183 and 193 with tag 2. Ten is the limit of this numbering:
// an eleventh X would be record 191, which is already the Y of point 1.
#define GRAPH_POINTS                                                                               \
  GRAPH_POINT(1), GRAPH_POINT(2), GRAPH_POINT(3), GRAPH_POINT(4), GRAPH_POINT(5), GRAPH_POINT(6), \
      GRAPH_POINT(7), GRAPH_POINT(8), GRAPH_POINT(9), GRAPH_POINT(10)

// A chart on show follows the re-read points.
void RefreshChart() { RefreshVisibleChart(nullptr, SetpointCorrectionChart); }

// The record is a template argument so that each instance is a function without parameters, as
// CallStep takes it.
template <int typeRecord>
void CloseTypeReread() {
  // The flag is passed on before it is cleared. In the other order the paint routine would be told
  // that in.t was not written, even after a successful write.
  PaintInputTypeWritten(typeRecord, InputTypeWritten == 1);
  InputTypeWritten = 0;
}

// A sensor and a signal need different values, so the conditions split the reads: type 5, a
// sensor, gets dPt, while type 22, a signal, gets dP, both input limits and the square root.
// Shift, filter band, setpoint and setpoint limits are read for either. Painting and saving come
// before the page is loaded, and the type's button is enabled last.
const PageStep kInput1TypeSteps[] = {
    SwitchParamStep(IDC_INIT1_TYPE, false),
    PauseStep(kSettlePause),
    SilentReadStep(kSP, kNoIndexTag),
    SilentReadStep(kDisplayPrecision, kInput1Tag, Input1Sensor),
    SilentReadStep(kDecimalPoint, kInput1Tag, Input1Signal),
    SilentReadStep(kLowLimit, kInput1Tag, Input1Signal),
    SilentReadStep(kHighLimit, kInput1Tag, Input1Signal),
    SilentReadStep(kSquareRoot, kInput1Tag, Input1Signal),
    SilentReadStep(kShift, kInput1Tag),
    SilentReadStep(kFilterBand, kInput1Tag),
    SilentReadStep(kSetpointLow, kNoIndexTag),
    SilentReadStep(kSetpointHigh, kNoIndexTag),
    SilentReadStep(kComparatorThreshold, kNoIndexTag, AlarmTypeSet),
    SilentReadStep(kComparatorHysteresis, kNoIndexTag, AlarmTypeSet),
    CallStep(CloseTypeReread<kInputType>),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT1_TYPE, true),
};

// Shorter than the table of input 1: the setpoint, its limits and the comparator values have no
// second set here. Shift and filter band also depend on input 2 being in use, whereas input 1
// reads them unconditionally.
const PageStep kInput2TypeSteps[] = {
    SwitchParamStep(IDC_INIT2_TYPE, false),
    PauseStep(kSettlePause),
    SilentReadStep(kDisplayPrecision + kIn2, kInput2Tag, Input2Sensor),
    SilentReadStep(kDecimalPoint + kIn2, kInput2Tag, Input2Signal),
    SilentReadStep(kLowLimit + kIn2, kInput2Tag, Input2Signal),
    SilentReadStep(kHighLimit + kIn2, kInput2Tag, Input2Signal),
    SilentReadStep(kSquareRoot + kIn2, kInput2Tag, Input2Signal),
    SilentReadStep(kShift + kIn2, kInput2Tag, Input2InUse),
    SilentReadStep(kFilterBand + kIn2, kInput2Tag, Input2InUse),
    CallStep(CloseTypeReread<kInputType2>),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT2_TYPE, true),
};

// Unlike the type re-read, this one reads the input limits for sensors as well as signals, and
// adds the regulation values and the graph points. The chart is refreshed last, once the new
// points are in the tables.
const PageStep kInput1DecimalPointSteps[] = {
    SwitchParamStep(IDC_INIT1_DP, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentReadStep(kSP, kNoIndexTag),
    SilentReadStep(kLowLimit, kInput1Tag),
    SilentReadStep(kHighLimit, kInput1Tag),
    SilentReadStep(kShift, kInput1Tag),
    SilentReadStep(kFilterBand, kInput1Tag),
    SilentReadStep(kSetpointLow, kNoIndexTag),
    SilentReadStep(kSetpointHigh, kNoIndexTag),
    SilentReadStep(kProportional, kNoIndexTag),
    SilentReadStep(kDeadBand, kNoIndexTag),
    SilentReadStep(kSetpointRate, kNoIndexTag),
    SilentReadStep(kLoopBreakBand, kNoIndexTag),
    SilentReadStep(kComparatorThreshold, kNoIndexTag, ComparatorSet),
    SilentReadStep(kComparatorHysteresis, kNoIndexTag, ComparatorSet),
    GRAPH_POINTS,
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT1_DP, true),
    CallStep(RefreshChart),
};

// All four reads depend on input 2 being in use. With it switched off, the run just stores the
// page, pauses, saves and loads the page again.
const PageStep kInput2DecimalPointSteps[] = {
    SwitchParamStep(IDC_INIT2_DP, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentReadStep(kLowLimit + kIn2, kInput2Tag, Input2InUse),
    SilentReadStep(kHighLimit + kIn2, kInput2Tag, Input2InUse),
    SilentReadStep(kShift + kIn2, kInput2Tag, Input2InUse),
    SilentReadStep(kFilterBand + kIn2, kInput2Tag, Input2InUse),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_INIT2_DP, true),
};

// No control is disabled here: RunInputGroupWrite starts this run after a whole group of writes,
// so there is no single trigger to lock.
const PageStep kSetpointLimitsSteps[] = {
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentReadStep(kSetpointLow, kNoIndexTag),
    SilentReadStep(kSetpointHigh, kNoIndexTag),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
};

// The setpoint limits are read whatever the settings; the formula, the weights and the display
// values each have a condition. A condition counts when its step is reached, so keep the formula
// ahead of the weights.
const PageStep kInput2FunctionSteps[] = {
    SwitchParamStep(IDC_ADV1_INP2, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentReadStep(kFormula, kNoIndexTag, Input2InUse),
    SilentReadStep(kWeight1, kNoIndexTag, WeightsInUse),
    SilentReadStep(kWeight2, kNoIndexTag, WeightsInUse),
    SilentReadStep(kSetpointLow, kNoIndexTag),
    SilentReadStep(kSetpointHigh, kNoIndexTag),
    SilentReadStep(kDisplay2, kNoIndexTag, Display2InUse),
    SilentReadStep(kDisplay3, kNoIndexTag, Display3InUse),
    SilentReadStep(kDisplay4, kNoIndexTag, AnalogOutputs),
    SilentReadStep(kDisplay5, kNoIndexTag, Display5InUse),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_ADV1_INP2, true),
};

const PageStep kFormulaSteps[] = {
    SwitchParamStep(IDC_ADV1_CALC, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentReadStep(kFormula, kNoIndexTag, Input2InUse),
    SilentReadStep(kWeight1, kNoIndexTag, WeightsInUse),
    SilentReadStep(kWeight2, kNoIndexTag, WeightsInUse),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_ADV1_CALC, true),
};

// ApplyGraphPointCount comes last, so it works on the loaded page with the count's button already
// enabled again.
const PageStep kGraphPointsSteps[] = {
    SwitchParamStep(kGraphPointCountButton, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    GRAPH_POINTS,
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(kGraphPointCountButton, true),
    CallStep(RefreshChart),
    CallStep(ApplyGraphPointCount),
};

#undef GRAPH_POINTS
#undef GRAPH_POINT

// With auto-read off or no connection the request is dropped, not queued, and the caller is not
// told. This is also what keeps re-reads from starting during a group write, since
// BeginInputGroupWrite suspends auto-read.
void StartReread(LPTHREAD_START_ROUTINE reread) {
  if (AutoReadMode && DeviceConnected()) StartWorker(reread, ReadAllOperation);
}

}  // namespace

// Each of these entry points ties one step table to a thread routine and passes op through
// untouched.
DWORD WINAPI Input1TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1TypeSteps), op); }
DWORD WINAPI Input2TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2TypeSteps), op); }
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1DecimalPointSteps), op); }
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2DecimalPointSteps), op); }
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) { return RunPageSteps(RunOf(kSetpointLimitsSteps), op); }
DWORD WINAPI InP2RereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2FunctionSteps), op); }
DWORD WINAPI CalcRereadThread(LPVOID op) { return RunPageSteps(RunOf(kFormulaSteps), op); }
DWORD WINAPI GraphPointsRereadThread(LPVOID op) { return RunPageSteps(RunOf(kGraphPointsSteps), op); }

// Has no table above: the shared template gets this model's button, records and tag as arguments.
DWORD WINAPI AlarmRereadThread(LPVOID op) {
  return AlarmRereadThreadOf<IDC_ADV2_ALT, kComparatorLogic, kComparatorThreshold, kComparatorHysteresis, kNoIndexTag>(op);
}

void StartAlarmReread() { StartReread(AlarmRereadThread); }
// RunInputGroupWrite calls this without looking at how its run ended. The check keeps a run that
// was asked to stop from launching another worker.
void StartSetpointLimitsReread() {
  if (!WorkerStopRequested()) StartReread(SetpointLimitsRereadThread);
}

}  // namespace vkd752
