// The Lvin page's read and write-group runs: the VKD742's input runs over this instrument's
// parameters, which have no logic-unit input. A step conditioned on the input type is decided
// when it is reached, after in.t itself was transferred.
#include "io_pages.h"
#include "resources/vkd742/page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd741_page_procs.h"

namespace vkd741 {
namespace {

using vkd742::Input1Sensor;
using vkd742::Input1Signal;

const PageStep kInputSteps[] = {
    CommandStep(IDC_LVIN1_TYPE),
    CommandStep(IDC_LVIN1_DPT, Input1Sensor),
    CommandStep(IDC_LVIN1_DP, Input1Signal),
    CommandStep(IDC_LVIN1_LOW, Input1Signal),
    CommandStep(IDC_LVIN1_HIGH, Input1Signal),
    CommandStep(IDC_LVIN1_SQR, Input1Signal),
    CommandStep(IDC_LVIN1_SH),
    CommandStep(IDC_LVIN1_KU),
    CommandStep(IDC_LVIN1_FB),
    CommandStep(IDC_LVIN1_INF),
};

}  // namespace

DWORD WINAPI Init1PageReadThread(LPVOID op) { return vkd742::RunInputPageRead(RunOf(kInputSteps), op); }
DWORD WINAPI Init1WriteGroupThread(LPVOID op) { return vkd742::RunInputGroupWrite(RunOf(kInputSteps), op); }

}  // namespace vkd741
