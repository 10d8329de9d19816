// One request/reply exchange with the instrument, tried up to five times:
// pre-send checks, the port of option-driven runs, the RTS sequence of the
// QL5 converter, reading and decoding the reply, and the question that
// follows repeated link failures.
#pragma once

#include <windows.h>

#include "link_result.h"

// The hint's number of a value the range check refused.
constexpr int kRangeRefused = kRangeErrorNumber;

// Value request of the current request context (the frame has been built by
// BuildRequestFrame). A LinkResult: accepted; the last transport failure after
// five failed attempts; an instrument error code; an address or checksum error
// from the reply check; a write refused before sending. `owner` parents every box.
int RunTransaction(HWND owner);
// The same for a frame built by BuildAttributeFrame; the reply goes to
// CheckAttributeReply (which adds the attribute hash and size errors).
int RunAttributeTransaction(HWND owner);
