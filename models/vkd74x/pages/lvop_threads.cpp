// The LvoP page's read and write-group runs: the parameters in order, each as its button's
// command. The page counts as read as soon as its read starts; the group write leaves out the
// measured values.
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd742_pages.h"

namespace vkd742 {
namespace {

const PageStep kReadSteps[] = {
    MarkReadStep(kLvopPageType),
    CommandStep(IDC_LVOP_PV1),
    CommandStep(IDC_LVOP_LUPV1),
    CommandStep(IDC_LVOP_SP1),
    CommandStep(IDC_LVOP_PV2),
    CommandStep(IDC_LVOP_LUPV2),
    CommandStep(IDC_LVOP_SP2),
    CommandStep(IDC_LVOP_RL1),
    CommandStep(IDC_LVOP_ROUT1),
    CommandStep(IDC_LVOP_RL2),
    CommandStep(IDC_LVOP_ROUT2),
    CommandStep(IDC_LVOP_DISP),
    CommandStep(IDC_LVOP_REST),
    CallStep(ApplyPageAccessLevel),
};

const PageStep kWriteSteps[] = {
    CommandStep(IDC_LVOP_SP1),   CommandStep(IDC_LVOP_SP2),  CommandStep(IDC_LVOP_RL1),
    CommandStep(IDC_LVOP_ROUT1), CommandStep(IDC_LVOP_RL2),  CommandStep(IDC_LVOP_ROUT2),
    CommandStep(IDC_LVOP_DISP),  CommandStep(IDC_LVOP_REST),
};

}  // namespace

DWORD WINAPI LvopPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kReadSteps), workerOperation); }

DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps(RunOf(kWriteSteps), workerOperation);
}

}  // namespace vkd742
