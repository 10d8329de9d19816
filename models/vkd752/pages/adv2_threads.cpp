// The Adv II page's read and write-group runs: the dead band and the setpoint rate; the output
// parameters only while the instrument itself controls the output (CntL = 0), each where the
// output kind and inP2 give it; last the comparator of analog outputs. The group write keeps
// the alarm re-read aside for its length.
#include "page_runs.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

const PageStep kAdv2Steps[] = {
    CommandStep(IDC_ADV2_DB),
    CommandStep(IDC_ADV2_VSP),
    CommandStep(IDC_ADV2_OLL, ManualOutputLimits),
    CommandStep(IDC_ADV2_OLH, ManualOutputLimits),
    CommandStep(IDC_ADV2_MVER, ManualControl),
    CommandStep(IDC_ADV2_MDST, ManualAnalogOutputs),
    CommandStep(IDC_ADV2_MVST, ManualControl),
    CommandStep(IDC_ADV2_LBA, ManualOutputLimits),
    RefreshKeyStep(kLoopBreakTime),
    CommandStep(IDC_ADV2_LBAB, LoopBreakBandInUse),
    CommandStep(IDC_ADV2_ALT, AnalogOutputs),
    CommandStep(IDC_ADV2_ALD, ComparatorSet),
    CommandStep(IDC_ADV2_ALH, ComparatorSet),
};

}  // namespace

DWORD WINAPI Adv2PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kAdv2Steps), RunOf(kSavedReadClosing)}, workerOperation);
}

DWORD WINAPI Adv2WriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kAutoReadSuspended), RunOf(kAdv2Steps), RunOf(kAutoReadRestored)}, workerOperation);
}

}  // namespace vkd752
