/*
 * Keeps the flags that a group write sets before its first step and puts back after its last, and
 * wraps the setters as one-step runs to place around a page's own steps. Only one auto-read mode
 * is kept, so suspensions must not nest.
 */
#include "group_write_flags.h"

#include "shell/mode_flags.h"

namespace vkd752 {

int GroupWriteIdle = 1;
int SkipTypeDefaults = 0;
uint8_t InputTypeWritten = 0;

namespace {
uint8_t KeptAutoReadMode = 0;
}  // namespace

void SuspendAutoRead() {
  KeptAutoReadMode = AutoReadMode;
  AutoReadMode = 0;
}

void RestoreAutoRead() { AutoReadMode = KeptAutoReadMode; }

void BeginInputGroupWrite() {
  SuspendAutoRead();
  GroupWriteIdle = 0;
  SkipTypeDefaults = 1;
}

void EndInputGroupWrite() {
  RestoreAutoRead();
  GroupWriteIdle = 1;
  InputTypeWritten = 0;
}

void ResetGroupWriteFlags() {
  GroupWriteIdle = 1;
  InputTypeWritten = 0;
}

const PageStep kInputGroupWriteOpening[1] = {CallStep(BeginInputGroupWrite)};
const PageStep kInputGroupWriteClosing[1] = {CallStep(EndInputGroupWrite)};
const PageStep kAutoReadSuspended[1] = {CallStep(SuspendAutoRead)};
const PageStep kAutoReadRestored[1] = {CallStep(RestoreAutoRead)};

}  // namespace vkd752
