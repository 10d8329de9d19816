// Putting a request's text on the line in the way of the converter in use. Transactions send
// every request through here; so does the benchmark's replay of a recorded run, so that both
// pay the same for the serial calls.
#pragma once

#include <windows.h>

// How a request's text goes on the line.
struct SendForm {
  // The text without its carriage return, the transmitter emptied, then the carriage return
  // alone (twice on the NT family, or at 2400 baud), each followed by the transmitter emptied.
  // Otherwise the whole text at once.
  bool returnApart;
  // RTS raised before the text and dropped after it: the QL5 converter's transmitter follows RTS.
  bool programRts;
  // A whole text: how long RTS stays up after the write (the converter's last character).
  DWORD rtsHoldMs;
};

// The configurators' form, by the converter the port was opened for and the one the settings
// name: automatic direction control sends the whole text (with RTS held for RtsHoldDelay when
// the settings name the QL5 converter); QL5 sends the carriage return apart, with RTS.
SendForm ConfiguredSendForm();

// Writes `length` characters of `text` (its closing carriage return included) to `port` in
// `form`. `*expected` is the count the text's write should take and `*written` what it took;
// false when the port refused the write.
bool SendRequestText(HANDLE port, const SendForm& form, const char* text, DWORD length, DWORD* written,
                     DWORD* expected);
// The same in the configured form.
bool SendRequestText(HANDLE port, const char* text, DWORD length, DWORD* written, DWORD* expected);
