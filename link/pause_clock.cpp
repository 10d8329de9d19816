#include "pause_clock.h"

#include <atomic>

namespace {

// Performance counter value until which the line must stay quiet.
std::atomic<LONGLONG> QuietUntil{0};

LONGLONG CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace

PauseOrigin PauseOriginNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return {now.QuadPart};
}

bool PauseUntil(PauseOrigin origin, DWORD milliseconds, bool (*stopped)()) {
  // Sliced, so that a stop ends a long pause at once. The sleeps stop a millisecond short and
  // the rest is yielded away.
  constexpr LONGLONG kSlice = 20;
  const LONGLONG frequency = CounterFrequency();
  const LONGLONG deadline = origin.counter + frequency * milliseconds / 1000;
  for (;;) {
    if (stopped && stopped()) return false;
    const LONGLONG left = deadline - PauseOriginNow().counter;
    if (left <= 0) return true;
    const LONGLONG wholeMs = left * 1000 / frequency;
    Sleep(wholeMs >= 2 ? static_cast<DWORD>(wholeMs - 1 < kSlice ? wholeMs - 1 : kSlice) : 0);
  }
}

void OweLinePause(PauseOrigin origin, DWORD milliseconds) {
  const LONGLONG until = origin.counter + CounterFrequency() * milliseconds / 1000;
  LONGLONG owed = QuietUntil.load();
  while (owed < until && !QuietUntil.compare_exchange_weak(owed, until)) {
  }
}

void OweFurtherLinePause(DWORD milliseconds) {
  const LONGLONG step = CounterFrequency() * milliseconds / 1000;
  LONGLONG owed = QuietUntil.load();
  for (;;) {
    const LONGLONG now = PauseOriginNow().counter;
    if (QuietUntil.compare_exchange_weak(owed, (owed > now ? owed : now) + step)) return;
  }
}

bool SettleLinePause(bool (*stopped)()) { return PauseUntil({QuietUntil.load()}, 0, stopped); }
