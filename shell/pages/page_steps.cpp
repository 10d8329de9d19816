/*
 * Carries out lists of page steps from a worker thread, handing them to the page window by
 * blocking messages. RunPageSteps takes the bus, reads the origin, passes the runs to RunSteps in
 * turn, then gives back the bus and releases the port. RunSteps performs pauses itself and sends
 * the other steps through SendPageStep, whose outcome decides whether to sleep, go on or end.
 */
#include "shell/pages/page_steps.h"

#include <cstdlib>

#include "link/link_state.h"
#include "link/link_host.h"
#include "link/serial_port.h"
#include "shell/app/access_levels.h"
#include "shell/app/mode_flags.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/worker_slot.h"

bool EveryTime() { return true; }
void NoStepAction() {}

void ApplyPageAccessLevel() { ApplyAccessLevel(); }

void ClearStatusText() {
  ShowStatusText(0, L"");
}

void SaveCurrentConfig() {
  if (ActiveConfigModel) SaveConfigFile(CurrentPage, ConfigNames.CurrentConfigPath.c_str());
}

void PaintInputTypeWritten(int typeRecord, bool writtenByPage) {
  const bool editable = std::atoi(WorkTable[typeRecord].edit) == 1;
  if (writtenByPage || (DeviceConnected() && AutoWriteMode && editable))
    ParamInfoTable[typeRecord].valueColour = WrittenColour;
}

StepOutcome SendPageStep(HWND page, const PageStep& step, int origin) {
  const bool final = step.kind == StepKind::Final;
  for (;;) {
    // Asked before every attempt, so a step that keeps being deferred cannot hold the worker once
    // a stop is wanted. Final steps skip the test and are still delivered.
    if (!final && WorkerStopRequested()) return StepOutcome::Stopped;
    // NotTaken is preset: a window that does not handle the message leaves it so.
    PageStepRequest request{&step, origin, StepOutcome::NotTaken};
    SendMessageW(page, PageStepMsg, 0, reinterpret_cast<LPARAM>(&request));
    if (request.outcome != StepOutcome::Deferred) return request.outcome;
    // The user's command (its menu, its transfer) is short: look again after a pause.
    Sleep(kStepPauseMs);
  }
}

bool WorkerPageCommand(HWND page, int buttonId, int origin) {
  const PageStep step = CommandStep(buttonId);
  const StepOutcome outcome = SendPageStep(page, step, origin);
  return outcome != StepOutcome::Stopped && outcome != StepOutcome::NotTaken;
}

namespace {

// `ended` once a stop has been asked or the page takes no steps: the rest of the run is then
// only its final steps.
void RunSteps(HWND page, const PageRun& run, int origin, bool& ended) {
  for (int i = 0; i < run.count; ++i) {
    const PageStep& step = run.steps[i];
    if (ended) {
      if (step.kind == StepKind::Final) SendPageStep(page, step, origin);
      continue;
    }
    if (step.kind == StepKind::Pause) {
      // Pauses do not pass through SendPageStep, so the stop is checked here.
      if (WorkerStopRequested()) {
        ended = true;
        continue;
      }
      if (step.condition()) Sleep(static_cast<DWORD>(step.id));
      continue;
    }
    const StepOutcome outcome = SendPageStep(page, step, origin);
    if (outcome == StepOutcome::Stopped || outcome == StepOutcome::NotTaken)
      ended = true;
    else if (outcome == StepOutcome::CommandRan)
      Sleep(run.pauseMs);
  }
}

}  // namespace

// The braces select the initializer_list overload; a bare `run` would call this function again.
DWORD RunPageSteps(const PageRun& run, LPVOID workerOperation) { return RunPageSteps({run}, workerOperation); }

DWORD RunPageSteps(std::initializer_list<PageRun> runs, LPVOID workerOperation) {
  TakeBus(kLongBusWait);
  const int origin = *static_cast<volatile int*>(workerOperation);
  // SwitchPage stops the worker before it destroys the page the run works on.
  HWND page = CurrentPage;
  // Shared by the runs: a stop in the first also reduces the later ones to their final steps.
  bool ended = false;
  for (const PageRun& run : runs) RunSteps(page, run, origin, ended);
  GiveBackBus();
  ReleasePortAfterTransfer(true);
  return 0;
}
