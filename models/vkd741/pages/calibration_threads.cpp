// The calibration page's read and write-group runs: the points of the one output only while
// it is the analog output.
#include "resources/vkd742/page_ids.h"
#include "shell/page_steps.h"
#include "vkd741_page_procs.h"
#include "vkd742_pages.h"

namespace vkd741 {
namespace {

const PageStep kSteps[] = {
    CommandStep(IDC_CAL_WXC),
    CommandStep(IDC_CAL_I10, vkd742::AnalogOutput1),
    CommandStep(IDC_CAL_I11, vkd742::AnalogOutput1),
    MarkReadStep(kPageOnShow),
    CallStep(ApplyPageAccessLevel),
    CallStep(vkd742::ApplyCalibrationOutputRules),
};
constexpr int kClosingSteps = 3;

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kSteps), workerOperation);
}

DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd741
