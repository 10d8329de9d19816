// The SELF page's read and write-group runs: its ten parameters in order.
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

// No command carries a condition, so a run goes through all ten. The closing steps must stay last,
// because the write run takes only the leading part of the array.
const PageStep kSteps[] = {
    CommandStep(IDC_SELF_PV1), CommandStep(IDC_SELF_PV2), CommandStep(IDC_SELF_TA1), CommandStep(IDC_SELF_TA2),
    CommandStep(IDC_SELF_MV1), CommandStep(IDC_SELF_MV2), CommandStep(IDC_SELF_VSP), CommandStep(IDC_SELF_KOF),
    CommandStep(IDC_SELF_INF), CommandStep(IDC_SELF_FB),
    MarkReadStep(kSelfPageType),
    CallStep(ApplyPageAccessLevel),
};
// Must equal the number of trailing steps that are not commands: 12 entries less 2 leave ten
// parameters.
constexpr int kClosingSteps = 2;

}  // namespace

DWORD WINAPI SelfPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kSteps), workerOperation); }

DWORD WINAPI SelfWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(ParamStepsOf(kSteps, kClosingSteps), workerOperation);
}

}  // namespace vkd752
