// The flags a write-group run of the VKD752 pages keeps for its length, so that the writes of
// the group start no re-read and load no sensor-type defaults half-way through.
#pragma once

#include <cstdint>

#include "shell/page_steps.h"

namespace vkd752 {

// 0 while the group write of Adv I, GrAF, Init 1 or Init 2 runs: the sensor-type defaults then
// leave in.t itself alone.
extern int GroupWriteIdle;
// 1 from the start of those group writes until the Init pages' next write: a written in.t loads
// no type defaults.
extern int SkipTypeDefaults;
// 1 after a successful write of in.t, until the sensor-type re-read has painted it.
extern uint8_t InputTypeWritten;

// Auto-read off for a group write (no re-read replaces it in the worker slot), and back.
void SuspendAutoRead();
void RestoreAutoRead();
// The opening and closing of the group writes of Adv I, GrAF, Init 1 and Init 2.
void BeginInputGroupWrite();
void EndInputGroupWrite();
// After the page host stopped a worker: what a stopped group write left behind.
void ResetGroupWriteFlags();

// The same as steps of a run.
extern const PageStep kInputGroupWriteOpening[1];
extern const PageStep kInputGroupWriteClosing[1];
extern const PageStep kAutoReadSuspended[1];
extern const PageStep kAutoReadRestored[1];

}  // namespace vkd752
