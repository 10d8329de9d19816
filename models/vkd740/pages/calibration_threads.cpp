// The calibration page's runs: the meter has no analog output, only the compensation switch.
#include "io_pages.h"
#include "vkd740_page_procs.h"

namespace vkd740 {
namespace {

constexpr PageRun kNoPoints{nullptr, 0};

}  // namespace

DWORD WINAPI CalibrationPageReadThread(LPVOID op) { return vkd742::RunCalibrationPageRead(kNoPoints, op); }
DWORD WINAPI CalibrationWriteGroupThread(LPVOID op) { return vkd742::RunCalibrationGroupWrite(kNoPoints, op); }

}  // namespace vkd740
