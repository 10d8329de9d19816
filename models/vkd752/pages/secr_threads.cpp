// The SECr page's read and write-group runs: EdPt, oAPt, wtPt.
#include "page_ids.h"
#include "shell/page_steps.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

const PageStep kSteps[] = {
    CommandStep(IDC_SECR_EDPT),
    CommandStep(IDC_SECR_OAPT),
    CommandStep(IDC_SECR_WTPT),
    MarkReadStep(kSecrPageType),
    CallStep(ApplyPageAccessLevel),
};
constexpr int kClosingSteps = 2;

}  // namespace

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kSteps), workerOperation); }

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd752
