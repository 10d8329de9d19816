// Putting a request's text on the line in the way of the converter in use. Transactions send
// every request through here; so does the benchmark's replay of a recorded run, so that both
// pay the same for the serial calls.
#pragma once

#include <windows.h>

// Writes `length` characters of `text` (its closing carriage return included) to `port`.
// Automatic direction control: the whole text at once (with RTS held for RtsHoldDelay when the
// settings name the QL5 converter). QL5: RTS up, the text without its carriage return, the
// transmitter emptied, then the carriage return alone (twice on the NT family), RTS down.
// `*expected` is the count the text's write should take and `*written` what it took; false
// when the port refused the write.
bool SendRequestText(HANDLE port, const char* text, DWORD length, DWORD* written, DWORD* expected);
