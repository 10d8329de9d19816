// The calibration page's runs: the points of the one output only while it is the analog output.
#include "io_pages.h"
#include "resources/vkd742/page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd741_page_procs.h"
#include "vkd742_pages.h"

namespace vkd741 {
namespace {

const PageStep kPoints[] = {
    CommandStep(IDC_CAL_I10, vkd742::AnalogOutput1),
    CommandStep(IDC_CAL_I11, vkd742::AnalogOutput1),
};

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID op) { return vkd742::RunCalibrationPageRead(RunOf(kPoints), op); }
DWORD WINAPI CalibrationWriteGroupThread(LPVOID op) { return vkd742::RunCalibrationGroupWrite(RunOf(kPoints), op); }

}  // namespace vkd741
