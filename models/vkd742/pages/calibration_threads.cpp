// The calibration page's read and write-group runs: an output's points only while its channel
// has the analog output.
#include "page_ids.h"
#include "shell/page_steps.h"
#include "vkd742_pages.h"

namespace vkd742 {
namespace {

const PageStep kSteps[] = {
    CommandStep(IDC_CAL_WXC),
    CommandStep(IDC_CAL_I10, AnalogOutput1),
    CommandStep(IDC_CAL_I11, AnalogOutput1),
    CommandStep(IDC_CAL_I20, AnalogOutput2),
    CommandStep(IDC_CAL_I21, AnalogOutput2),
    MarkReadStep(kCalibrationPageType),
    CallStep(ApplyPageAccessLevel),
    CallStep(ApplyCalibrationOutputRules),
};
constexpr int kClosingSteps = 3;

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kSteps), workerOperation);
}

DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd742
