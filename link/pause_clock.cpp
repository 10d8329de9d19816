#include "pause_clock.h"

PauseOrigin PauseOriginNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return {now.QuadPart};
}

bool PauseUntil(PauseOrigin origin, DWORD milliseconds, bool (*stopped)()) {
  // Sliced, so that a stop ends a long pause at once. The sleeps stop a millisecond short and
  // the rest is yielded away.
  constexpr LONGLONG kSlice = 20;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const LONGLONG deadline = origin.counter + frequency.QuadPart * milliseconds / 1000;
  for (;;) {
    if (stopped && stopped()) return false;
    const LONGLONG left = deadline - PauseOriginNow().counter;
    if (left <= 0) return true;
    const LONGLONG wholeMs = left * 1000 / frequency.QuadPart;
    Sleep(wholeMs >= 2 ? static_cast<DWORD>(wholeMs - 1 < kSlice ? wholeMs - 1 : kSlice) : 0);
  }
}
