// The Init 2 page's read and write-group runs: Init 1's for input 2, and only while input 2 is
// in use (the group write re-reads the setpoint limits at its end all the same).
#include "page_runs.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

const PageStep kInput2Steps[] = {
    CommandStep(IDC_INIT2_TYPE, Input2InUse),
    CommandStep(IDC_INIT2_DPT, Input2Sensor),
    CommandStep(IDC_INIT2_DP, Input2Signal),
    CommandStep(IDC_INIT2_LOW, Input2Signal),
    CommandStep(IDC_INIT2_HIGH, Input2Signal),
    CommandStep(IDC_INIT2_SQR, Input2Signal),
    CommandStep(IDC_INIT2_SH, Input2InUse),
    CommandStep(IDC_INIT2_KU, Input2InUse),
    CommandStep(IDC_INIT2_FB, Input2InUse),
    CommandStep(IDC_INIT2_INF, Input2InUse),
};

}  // namespace

DWORD WINAPI Init2PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kInput2Steps), RunOf(kSavedReadClosing)}, workerOperation);
}

DWORD WINAPI Init2WriteGroupThread(LPVOID workerOperation) { return RunInputGroupWrite(RunOf(kInput2Steps), workerOperation); }

}  // namespace vkd752
