// The page read and write-group runs of calibration and SELF, and the conditions the settings
// pages' steps ask. A read ends with the page counted as read and the access view; a group write
// drives the same parameters and nothing more.
#include "link/link_state.h"
#include "page_ids.h"
#include "settings_pages.h"
#include "vkd640_records.h"
#include "vkd640_state.h"
#include "shell/pages/input_types.h"
#include "shell/pages/page_steps.h"

namespace vkd640 {

bool SensorInput() { return static_cast<unsigned>(KeyParamCache[kInputType]) <= kLastSensorType; }
bool SignalInput() {
  const int type = KeyParamCache[kInputType];
  return type > kLastSensorType && type <= kLastInputType;
}
bool AlarmOn() { return KeyParamCache[kAlarmType] != 0; }
bool RegulatorStopped() { return KeyParamCache[kRunStop] == 0; }
bool PidControl() { return KeyParamCache[kControlMode] == 0; }
bool OnOffControl() { return KeyParamCache[kControlMode] == 1; }
bool LoopBreakWatched() { return PidControl() && KeyParamCache[kLoopBreakTime] >= 1; }

namespace {

// An output's points only while its output device is the calibrated kind.
const PageStep kCalibrationSteps[] = {
    CommandStep(IDC_CAL_WXC),
    CommandStep(IDC_CAL_I10, Output1Analog),
    CommandStep(IDC_CAL_I11, Output1Analog),
    CommandStep(IDC_CAL_I20, Output2Analog),
    CommandStep(IDC_CAL_I21, Output2Analog),
};

const PageStep kSelfSteps[] = {
    CommandStep(IDC_SELF_PV1), CommandStep(IDC_SELF_PV2), CommandStep(IDC_SELF_TA1),
    CommandStep(IDC_SELF_TA2), CommandStep(IDC_SELF_MV1), CommandStep(IDC_SELF_MV2),
    CommandStep(IDC_SELF_VSP), CommandStep(IDC_SELF_KPV0), CommandStep(IDC_SELF_KOF),
};

const PageStep kReadClosing[] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel)};

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kCalibrationSteps), RunOf(kReadClosing)}, workerOperation);
}
DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kCalibrationSteps), workerOperation);
}

DWORD WINAPI SelfPageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kSelfSteps), RunOf(kReadClosing)}, workerOperation);
}
DWORD WINAPI SelfWriteGroupThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kSelfSteps), workerOperation); }

}  // namespace vkd640
