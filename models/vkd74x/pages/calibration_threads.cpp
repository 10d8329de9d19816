// The calibration page's read and write-group runs: the compensation switch, then the points
// of each analog output. A program gives the points of its outputs; the VKD742's are both
// channels', each only while its channel has the analog output.
#include "io_pages.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd742_pages.h"

namespace vkd742 {
namespace {

const PageStep kCompensation[] = {CommandStep(IDC_CAL_WXC)};
const PageStep kReadClosing[] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel),
                                 CallStep(ApplyCalibrationOutputRules)};

const PageStep kPoints[] = {
    CommandStep(IDC_CAL_I10, AnalogOutput1),
    CommandStep(IDC_CAL_I11, AnalogOutput1),
    CommandStep(IDC_CAL_I20, AnalogOutput2),
    CommandStep(IDC_CAL_I21, AnalogOutput2),
};

}  // namespace

DWORD RunCalibrationPageRead(const PageRun& points, LPVOID workerOperation) {
  return RunPageSteps({RunOf(kCompensation), points, RunOf(kReadClosing)}, workerOperation);
}

DWORD RunCalibrationGroupWrite(const PageRun& points, LPVOID workerOperation) {
  return RunPageSteps({RunOf(kCompensation), points}, workerOperation);
}

DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation) {
  return RunCalibrationPageRead(RunOf(kPoints), workerOperation);
}

DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation) {
  return RunCalibrationGroupWrite(RunOf(kPoints), workerOperation);
}

}  // namespace vkd742
