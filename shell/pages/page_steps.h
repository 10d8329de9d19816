// The page read and write-group runs: a page's steps as data, and the worker that goes
// through them. The worker never touches the page or the command's parameter itself: it sends
// each step to the page on show, the user-interface thread prepares and performs it (the
// parameter command with its transfer, as if the button had been pressed), and the worker
// pauses between steps. A step that finds a user's command in hand is sent again until it is
// taken; a stop asked for ends the run before its next step, all but its final steps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>

// A condition on the instrument's key values (KeyParamCache), asked when the step is reached.
using StepCondition = bool (*)();
bool EveryTime();
// An opening or closing step of a page's run, performed in the user-interface thread.
using StepAction = void (*)();
void NoStepAction();

enum class StepKind : uint8_t {
  Command,      // the parameter command of button `id`, when `condition` holds
  RefreshKey,   // KeyParamCache[id] := the number at the start of WorkTable[id]'s value text
  MarkRead,     // the PageReadMask flags of page type `id` (kPageOnShow: CurrentPageType)
  Call,         // `action`
  SilentRead,   // record `id` with channel tag `tag` into the tables only, when `condition` holds
  SilentValueRead,  // the same without the attribute read that follows
  SwitchParam,  // button `id` and its value control enabled (`tag` 1) or disabled (0), when `condition` holds
  StorePage,    // the page's controls into WorkTable
  LoadPage,     // the page's controls from WorkTable
  Pause,        // `id` ms in the worker; nothing is sent to the page
  Final,        // `action`, however the run ends (FinalStep)
};

struct PageStep {
  StepKind kind;
  int id;
  StepCondition condition;
  StepAction action;
  uint16_t tag = 0;
};
constexpr PageStep CommandStep(int buttonId, StepCondition when = EveryTime) {
  return {StepKind::Command, buttonId, when, NoStepAction};
}
constexpr PageStep RefreshKeyStep(int record) { return {StepKind::RefreshKey, record, EveryTime, NoStepAction}; }
constexpr int kPageOnShow = -1;
constexpr PageStep MarkReadStep(int pageType) { return {StepKind::MarkRead, pageType, EveryTime, NoStepAction}; }
constexpr PageStep CallStep(StepAction action) { return {StepKind::Call, 0, EveryTime, action}; }
// What a run put aside for its length and must give back however it ends: performed in its place
// after the steps before it, or, once a stop has ended the run early (the next worker, a page
// switch, Exit, a lost link), at once. The user-interface thread performs it even while it waits
// for that stop or holds a command of its own (which may be the one that asked for the stop).
constexpr PageStep FinalStep(StepAction action) { return {StepKind::Final, 0, EveryTime, action}; }
// The reads of a re-read run: the reply goes into WorkTable (and the confirmed table), never
// into a control; the run's page shows it when it is loaded again. The edit attribute follows
// under auto-read at the user and factory levels.
constexpr PageStep SilentReadStep(int record, uint16_t tag, StepCondition when = EveryTime) {
  return {StepKind::SilentRead, record, when, NoStepAction, tag};
}
// The same for a re-read that leaves the attributes to the pages.
constexpr PageStep SilentValueReadStep(int record, uint16_t tag, StepCondition when = EveryTime) {
  return {StepKind::SilentValueRead, record, when, NoStepAction, tag};
}
constexpr PageStep SwitchParamStep(int buttonId, bool on, StepCondition when = EveryTime) {
  return {StepKind::SwitchParam, buttonId, when, NoStepAction, static_cast<uint16_t>(on ? 1 : 0)};
}
constexpr PageStep StorePageStep() { return {StepKind::StorePage, 0, EveryTime, NoStepAction}; }
constexpr PageStep LoadPageStep() { return {StepKind::LoadPage, 0, EveryTime, NoStepAction}; }
constexpr PageStep PauseStep(DWORD ms, StepCondition when = EveryTime) {
  return {StepKind::Pause, static_cast<int>(ms), when, NoStepAction};
}

// The pause after each command of a run.
constexpr DWORD kStepPauseMs = 14;

struct PageRun {
  const PageStep* steps;
  int count;
  DWORD pauseMs = kStepPauseMs;
};
template <size_t N>
constexpr PageRun RunOf(const PageStep (&steps)[N], DWORD pauseMs = kStepPauseMs) {
  return {steps, static_cast<int>(N), pauseMs};
}
// The steps less their last `closingSteps`: the write-group run of a read run's parameters.
template <size_t N>
constexpr PageRun ParamStepsOf(const PageStep (&steps)[N], int closingSteps, DWORD pauseMs = kStepPauseMs) {
  return {steps, static_cast<int>(N) - closingSteps, pauseMs};
}

// A run put together when the thread starts (from a page's parameter table), on the worker's
// stack for the length of the run.
struct StepList {
  static constexpr int kCapacity = 24;
  PageStep steps[kCapacity];
  int count = 0;
  void Add(const PageStep& step) {
    if (count < kCapacity) steps[count++] = step;
  }
  PageRun Run(DWORD pauseMs = kStepPauseMs) const { return {steps, count, pauseMs}; }
};

// The body of a page read or write-group thread: the bus taken while registration runs, the
// origin from *workerOperation (1 read, 2 write), the steps against the page on show, the bus
// given back and the port released in option-driven runs. Returns 0.
DWORD RunPageSteps(const PageRun& run, LPVOID workerOperation);
// The same over runs one after the other (a page's steps between its own opening and closing).
DWORD RunPageSteps(std::initializer_list<PageRun> runs, LPVOID workerOperation);

// Closing steps every page may name.
void ApplyPageAccessLevel();  // the page set's access-level rule
void ClearStatusText();       // status-bar part 0
void SaveCurrentConfig();     // the working configuration file, as the run left WorkTable
// The end of a re-read after a new input type: the type is painted written when it went to the
// instrument (by its page, or by auto-write while the instrument lets the user edit it).
void PaintInputTypeWritten(int typeRecord, bool writtenByPage);

// ---------------------------------------------------------------------------
// Between the worker and the page

enum class StepOutcome : int {
  NotTaken,    // the window is no page that takes steps
  Done,        // performed, nothing that needs the pause
  CommandRan,  // a parameter command was performed
  Deferred,    // a user's command is in hand: send it again
  Stopped,     // the worker has been asked to stop
};
// lParam of PageStepMsg.
struct PageStepRequest {
  const PageStep* step;
  int origin;
  StepOutcome outcome;
};
constexpr UINT PageStepMsg = WM_APP + 61;

// From a worker: has the user-interface thread perform `step` on `page`, waiting (and asking
// again) while a user's command is in hand. Stopped once a stop has been asked.
StepOutcome SendPageStep(HWND page, const PageStep& step, int origin);
// One parameter command as a step; false (nothing done) once a stop has been asked.
bool WorkerPageCommand(HWND page, int buttonId, int origin);
