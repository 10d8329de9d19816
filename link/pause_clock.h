// The pauses the instrument needs between requests, timed to the millisecond. They are read
// from the performance counter: the tick count advances in steps of about 16 ms under Wine,
// and a plain Sleep wakes a fraction of a millisecond late, which every request would pay.
#pragma once

#include <windows.h>

// A moment a pause counts from: the end of a transaction, so that the work done after it (the
// log, the caption, the bar) is part of the pause rather than added to it.
struct PauseOrigin {
  LONGLONG counter;  // performance counter
};
PauseOrigin PauseOriginNow();

// Returns `milliseconds` after `origin` (at once when that has passed). `stopped`, when given,
// is asked between slices of at most 20 ms: true ends the pause at once and gives false.
bool PauseUntil(PauseOrigin origin, DWORD milliseconds, bool (*stopped)() = nullptr);

// The quiet the line is owed after a transaction: recorded instead of waited for, so that what
// the sending thread does next (the bar, the log, the next frame, the closing of a run) falls
// inside it. Every request waits until it has passed, whichever thread sends it.
void OweLinePause(PauseOrigin origin, DWORD milliseconds);
// A pause of its own after the quiet the line is owed already (or from now when that has
// passed): a wait the run makes between its steps rather than after a request.
void OweFurtherLinePause(DWORD milliseconds);
// Returns once the line's owed quiet has passed; `stopped` as in PauseUntil.
bool SettleLinePause(bool (*stopped)() = nullptr);
