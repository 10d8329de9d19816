// The LvoP page's worker routines. They do not talk to the instrument themselves: each step
// hands the page one parameter command, as if its button had been pressed, with the origin
// that makes the page read (page read) or write (group write) it.
#include <cstdlib>

#include "link/link_state.h"
#include "link/link_host.h"
#include "link/serial_port.h"
#include "lvop_page_internal.h"
#include "page_ids.h"
#include "shell/worker_slot.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr DWORD kStepPauseMs = 14;

enum class StepKind {
  Command,                  // the button's command
  CommandIfAnalogOutputs,   // ... only while tdev = 1
  CommandIfRunning,         // ... only while r-S = 1
  RefreshOutputKind,        // tdev key := its WorkTable value
  RefreshRunState,          // r-S key := its WorkTable value
};

struct Step {
  StepKind kind;
  int buttonId;
};

const Step kReadSteps[] = {
    {StepKind::Command, IDC_LVOP_PV1},
    {StepKind::Command, IDC_LVOP_PV2},
    {StepKind::Command, IDC_LVOP_LUPV},
    {StepKind::Command, IDC_LVOP_SETP},
    {StepKind::RefreshOutputKind, 0},
    {StepKind::CommandIfAnalogOutputs, IDC_LVOP_O},
    {StepKind::Command, IDC_LVOP_SP},
    {StepKind::Command, IDC_LVOP_RS},
    {StepKind::RefreshRunState, 0},
    {StepKind::Command, IDC_LVOP_AT},
    {StepKind::Command, IDC_LVOP_RL},
    {StepKind::Command, IDC_LVOP_ROUT},
};

const Step kWriteSteps[] = {
    {StepKind::Command, IDC_LVOP_SP},
    {StepKind::Command, IDC_LVOP_RS},
    {StepKind::RefreshRunState, 0},
    {StepKind::CommandIfRunning, IDC_LVOP_AT},
    {StepKind::Command, IDC_LVOP_RL},
    {StepKind::Command, IDC_LVOP_ROUT},
};

// Runs the steps against the page on show; false when the run was asked to stop.
template <size_t N>
bool RunSteps(const Step (&steps)[N], int origin) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case StepKind::RefreshOutputKind:
        KeyParamCache[kOutputKind] = std::atoi(WorkTable[kOutputKind].value);
        continue;
      case StepKind::RefreshRunState:
        KeyParamCache[kRunStop] = std::atoi(WorkTable[kRunStop].value);
        continue;
      case StepKind::CommandIfAnalogOutputs:
        if (KeyParamCache[kOutputKind] != 1) continue;
        break;
      case StepKind::CommandIfRunning:
        if (KeyParamCache[kRunStop] != 1) continue;
        break;
      case StepKind::Command:
        break;
    }
    if (!WorkerPageCommand(CurrentPage, LvopPageDlgProc, step.buttonId, origin)) return false;
    Sleep(kStepPauseMs);
  }
  return true;
}

// The end every worker shares: the bus back to registration, the port back in option-driven runs.
void EndRun() {
  GiveBackBus();
  ReleasePortAfterTransfer(true);
}

}  // namespace

DWORD WINAPI LvopPageReadThread(LPVOID workerOperation) {
  TakeBus(kLongBusWait);
  const int origin = *static_cast<volatile int*>(workerOperation);
  if (RunSteps(kReadSteps, origin)) {
    if (HostHooks.applyAccessLevel) HostHooks.applyAccessLevel();
    ApplyRunStateRules();
    SetPageFlags(PageReadMask, kLvopPageType);
    Host().ShowStatus(0, L"");
  }
  EndRun();
  return 0;
}

DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation) {
  TakeBus(kLongBusWait);
  const int origin = *static_cast<volatile int*>(workerOperation);
  RunSteps(kWriteSteps, origin);
  EndRun();
  return 0;
}

}  // namespace vkd752
