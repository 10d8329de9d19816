// What the VKD752 page runs share: the flags a write-group run keeps for its length, so that
// the writes of the group start no re-read and load no sensor-type defaults half-way through,
// and the openings and closings of the runs.
#pragma once

#include <cstdint>

#include "shell/pages/page_steps.h"

namespace vkd752 {

// 0 while the group write of Adv I, GrAF, Init 1 or Init 2 runs: the sensor-type defaults then
// leave in.t itself alone.
extern int GroupWriteIdle;
// 1 from the start of those group writes until the Init pages' next write: a written in.t loads
// no type defaults.
extern int SkipTypeDefaults;
// 1 after a successful write of in.t, until the sensor-type re-read has painted it.
extern uint8_t InputTypeWritten;

// The opening and closing of the group writes of Adv I, GrAF, Init 1 and Init 2: auto-read off
// (no re-read replaces the write in the worker slot), then back as menu item 271 says and the
// type defaults free again, however the run ends.
void BeginInputGroupWrite();
void EndInputGroupWrite();
// After the page host stopped a worker: what a stopped group write left behind.
void ResetGroupWriteFlags();

// The same as steps of a run (the closings final steps).
extern const PageStep kInputGroupWriteOpening[1];
extern const PageStep kInputGroupWriteClosing[1];
extern const PageStep kAutoReadSuspended[1];
extern const PageStep kAutoReadRestored[1];
// The end of the page reads of Init 1, Init 2, Adv I and Adv II: the page on show counts as read,
// the access level applies and the configuration is saved.
extern const PageStep kSavedReadClosing[3];

// The group write of an Init page: `steps` with the flags above, the configuration saved, and
// the setpoint limits re-read after it (auto-read on, connected).
DWORD RunInputGroupWrite(const PageRun& steps, LPVOID workerOperation);

}  // namespace vkd752
