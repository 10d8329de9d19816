// One request/reply exchange with the instrument, tried up to five times:
// pre-send checks, the port of option-driven runs, the RTS sequence of the
// QL5 converter, reading and decoding the reply, and the question that
// follows repeated link failures.
#pragma once

#include <windows.h>

// TransactionResult codes of the transport (retried).
enum TransportResult : int {
  TransportWriteFailed = 1,  // also: fractional value refused before sending
  TransportWriteShort = 2,
  TransportHeadReadFailed = 3,
  TransportNoAnswer = 4,
  TransportRestReadFailed = 5,
  TransportReplyIncomplete = 6,  // also: value outside the range check, refused before sending
  TransportReplyGarbled = 7,
};
constexpr int kRangeRefused = 6;

// Value request of the current request context (the frame has been built by
// BuildRequestFrame). 0 accepted; a transport code after five failed attempts
// (the last one); an instrument error code; 202 or 206 from the reply check;
// 1 or 6 for a write refused before sending. `owner` parents every box.
int RunTransaction(HWND owner);
// The same for a frame built by BuildAttributeFrame; the reply goes to
// CheckAttributeReply (which adds 205 and 207).
int RunAttributeTransaction(HWND owner);
