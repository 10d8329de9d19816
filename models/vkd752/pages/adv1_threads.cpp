// The Adv I page's read and write-group runs: inP2 only while the regulator is stopped, the
// formula and the weights only where input 2 gives them a meaning, then the rest. The group
// write keeps the re-reads and the sensor-type defaults aside for its length.
#include "page_runs.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

const PageStep kAdv1Steps[] = {
    CommandStep(IDC_ADV1_INP2, Stopped),
    CommandStep(IDC_ADV1_CALC, Input2InUse),
    CommandStep(IDC_ADV1_KPV1, WeightsInUse),
    CommandStep(IDC_ADV1_KPV2, WeightsInUse),
    CommandStep(IDC_ADV1_SLL),
    CommandStep(IDC_ADV1_SLH),
    CommandStep(IDC_ADV1_OREU),
    CommandStep(IDC_ADV1_PV0),
    CommandStep(IDC_ADV1_RAMP),
    CommandStep(IDC_ADV1_P),
    CommandStep(IDC_ADV1_I),
    CommandStep(IDC_ADV1_D),
};

}  // namespace

DWORD WINAPI Adv1PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kAdv1Steps), RunOf(kSavedReadClosing)}, workerOperation);
}

DWORD WINAPI Adv1WriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kInputGroupWriteOpening), RunOf(kAdv1Steps), RunOf(kInputGroupWriteClosing)},
                      workerOperation);
}

}  // namespace vkd752
