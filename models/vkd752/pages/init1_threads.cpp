// The Init 1 page's read and write-group runs: the sensor type first, then what the type
// gives the input (the display precision of a sensor, the decimal point, limits and square
// root of a signal), then the rest. The group write leaves the type defaults and the re-reads
// aside until its end and then re-reads the setpoint limits the instrument may have moved.
#include "page_runs.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "step_conditions.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

const PageStep kInput1Steps[] = {
    CommandStep(IDC_INIT1_TYPE),
    CommandStep(IDC_INIT1_DPT, Input1Sensor),
    CommandStep(IDC_INIT1_DP, Input1Signal),
    CommandStep(IDC_INIT1_LOW, Input1Signal),
    CommandStep(IDC_INIT1_HIGH, Input1Signal),
    CommandStep(IDC_INIT1_SQR, Input1Signal),
    CommandStep(IDC_INIT1_SH),
    CommandStep(IDC_INIT1_KU),
    CommandStep(IDC_INIT1_FB),
    CommandStep(IDC_INIT1_INF),
};

}  // namespace

DWORD WINAPI Init1PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kInput1Steps), RunOf(kSavedReadClosing)}, workerOperation);
}

DWORD WINAPI Init1WriteGroupThread(LPVOID workerOperation) { return RunInputGroupWrite(RunOf(kInput1Steps), workerOperation); }

}  // namespace vkd752
