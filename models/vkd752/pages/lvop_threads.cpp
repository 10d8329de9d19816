// The LvoP page's read and write-group runs: the parameters in order, each as its button's
// command, under the conditions the instrument's key values set when the step is reached.
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

const PageStep kReadSteps[] = {
    CommandStep(IDC_LVOP_PV1),
    CommandStep(IDC_LVOP_PV2),
    CommandStep(IDC_LVOP_LUPV),
    CommandStep(IDC_LVOP_SETP),
    RefreshKeyStep(kOutputKind),
    CommandStep(IDC_LVOP_O, AnalogOutputs),
    CommandStep(IDC_LVOP_SP),
    CommandStep(IDC_LVOP_RS),
    RefreshKeyStep(kRunStop),
    CommandStep(IDC_LVOP_AT),
    CommandStep(IDC_LVOP_RL),
    CommandStep(IDC_LVOP_ROUT),
    // Closing steps of a read that went through.
    CallStep(ApplyPageAccessLevel),
    CallStep(ApplyRunStateRules),
    MarkReadStep(kLvopPageType),
    CallStep(ClearStatusText),
};

const PageStep kWriteSteps[] = {
    CommandStep(IDC_LVOP_SP),
    CommandStep(IDC_LVOP_RS),
    RefreshKeyStep(kRunStop),
    CommandStep(IDC_LVOP_AT, Running),
    CommandStep(IDC_LVOP_RL),
    CommandStep(IDC_LVOP_ROUT),
};

}  // namespace

DWORD WINAPI LvopPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kReadSteps), workerOperation); }

DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kWriteSteps), workerOperation);
}

}  // namespace vkd752
