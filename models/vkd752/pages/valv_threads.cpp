// The VALV page's read and write-group runs: the valve rows only with key outputs, the display
// rows as inP2, CALC and the output kind let them exist.
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

int32_t OutputKind() { return KeyParamCache[kOutputKind]; }
int32_t Input2() { return KeyParamCache[kInput2Function]; }
int32_t Formula() { return KeyParamCache[kFormula]; }

bool KeyOutputs() { return OutputKind() == 0; }
bool Display2Exists() { return Input2() != 0 && Input2() != 2; }
bool Display3Exists() { return Input2() == 1 && Formula() != 3; }
bool Display4Exists() { return OutputKind() == 1; }
bool Display5Exists() { return OutputKind() != 0 && Formula() != 3 && (OutputKind() != 1 || Input2() == 1); }

// The parameters in the instrument's order, then the closing steps of a read.
const PageStep kSteps[] = {
    CommandStep(IDC_VALV_MOT),
    CommandStep(IDC_VALV_DB),
    CommandStep(IDC_VALV_GAP, KeyOutputs),
    CommandStep(IDC_VALV_REV, KeyOutputs),
    CommandStep(IDC_VALV_TOF, KeyOutputs),
    CommandStep(IDC_VALV_DIS1),
    CommandStep(IDC_VALV_DIS2, Display2Exists),
    CommandStep(IDC_VALV_DIS3, Display3Exists),
    CommandStep(IDC_VALV_DIS4, Display4Exists),
    CommandStep(IDC_VALV_DIS5, Display5Exists),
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
