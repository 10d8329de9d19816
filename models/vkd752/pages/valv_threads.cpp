// The VALV page's read and write-group runs: the valve and display rows that exist by the output
// kind, inP2 and CALC, as the page's rules offer them.
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

// The parameters in the instrument's order, then the closing steps of a read.
const PageStep kSteps[] = {
    CommandStep(IDC_VALV_MOT),
    CommandStep(IDC_VALV_DB),
    CommandStep(IDC_VALV_GAP, ValveTimesInUse),
    CommandStep(IDC_VALV_REV, ValveTimesInUse),
    CommandStep(IDC_VALV_TOF, ValveTimesInUse),
    CommandStep(IDC_VALV_DIS1),
    CommandStep(IDC_VALV_DIS2, Display2InUse),
    CommandStep(IDC_VALV_DIS3, Display3InUse),
    CommandStep(IDC_VALV_DIS4, Display4InUse),
    CommandStep(IDC_VALV_DIS5, Display5InUse),
    CommandStep(IDC_VALV_RET),
    MarkReadStep(kValvPageType),
    CallStep(ApplyPageAccessLevel),
};
constexpr int kClosingSteps = 2;

}  // namespace

DWORD WINAPI ValvPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kSteps), workerOperation); }

DWORD WINAPI ValvWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd752
