// The meter's Lvin 1 and Lvin 2: the VKD742's input pages, whose re-reads after a type, decimal
// point or logic-unit input change read the changed input's own values and then what the
// meter moves besides: no regulator or recorder ranges, only the setpoint limits of logic
// unit 1 after an iLU of either input.
#include "io_pages.h"
#include "shell/pages/page_steps.h"
#include "vkd740_page_procs.h"
#include "vkd742_records.h"

namespace vkd740 {
namespace {

using namespace vkd742;

const PageStep kSetpointLimitsReads[] = {SilentValueReadStep(kSetpointLow, kChannel1),
                                         SilentValueReadStep(kSetpointHigh, kChannel1)};
constexpr PageRun kNothing{nullptr, 0};
const InputDependents kMeterDependents{{kNothing, kNothing}, {kNothing, kNothing}, RunOf(kSetpointLimitsReads)};

// The input pages and their group writes are the only starters of re-reads: binding the
// meter's as they are made covers every start.
void BindOwnDependents(UINT message) {
  if (message == WM_INITDIALOG) BindInputDependents(kMeterDependents);
}

}  // namespace

INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnDependents(message);
  return Lvin1PageDlgProc(page, message, wParam, lParam);
}

INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnDependents(message);
  return Lvin2PageDlgProc(page, message, wParam, lParam);
}

}  // namespace vkd740
