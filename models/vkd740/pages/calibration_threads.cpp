// The calibration page's read and write-group runs: the meter has no analog output, only the
// compensation switch.
#include "resources/vkd742/page_ids.h"
#include "shell/page_steps.h"
#include "vkd740_page_procs.h"

namespace vkd740 {
namespace {

const PageStep kSteps[] = {CommandStep(IDC_CAL_WXC), MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel)};
constexpr int kClosingSteps = 2;

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kSteps), workerOperation);
}

DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd740
