/*
 * Brackets an Init page's group write with the shared flags and the auto-read state: the opening
 * step sets them, the final step undoes them, and the configuration is saved after that.
 */
#include "page_runs.h"

#include "shell/app/mode_flags.h"
#include "vkd752_pages.h"

namespace vkd752 {

int GroupWriteIdle = 1;
int SkipTypeDefaults = 0;
uint8_t InputTypeWritten = 0;

void BeginInputGroupWrite() {
  SuspendAutoReadForRun();
  GroupWriteIdle = 0;
  SkipTypeDefaults = 1;
}

void EndInputGroupWrite() {
  TakeAutoReadFromMenu();
  GroupWriteIdle = 1;
  SkipTypeDefaults = 0;  // an Init page clears it with its writes; a run ended before them does not
  InputTypeWritten = 0;
}

void ResetGroupWriteFlags() {
  GroupWriteIdle = 1;
  InputTypeWritten = 0;
}

const PageStep kInputGroupWriteOpening[1] = {CallStep(BeginInputGroupWrite)};
const PageStep kInputGroupWriteClosing[1] = {FinalStep(EndInputGroupWrite)};
const PageStep kAutoReadSuspended[1] = {CallStep(SuspendAutoReadForRun)};
const PageStep kAutoReadRestored[1] = {FinalStep(TakeAutoReadFromMenu)};
const PageStep kSavedReadClosing[3] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel),
                                       CallStep(SaveCurrentConfig)};

DWORD RunInputGroupWrite(const PageRun& steps, LPVOID workerOperation) {
  static const PageStep kSave[] = {CallStep(SaveCurrentConfig)};
  RunPageSteps({RunOf(kInputGroupWriteOpening), steps, RunOf(kInputGroupWriteClosing), RunOf(kSave)},
               workerOperation);
  // Must follow the closing step, which takes auto-read back from the menu: StartReread does
  // nothing while AutoReadMode is off, so an earlier call would leave the limits unread.
  StartSetpointLimitsReread();
  return 0;
}

}  // namespace vkd752
