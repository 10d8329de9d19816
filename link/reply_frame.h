// A reply as the line delivers it: taking its text off the port, decoding it, the checks
// that need no window, and its value decoded into the record of the request in flight.
//
// Windows-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link_state.h"

// '#', the address letters and the length letter: what is read before the rest.
constexpr int kReplyHeadLength = 5;

// The port's read: up to `count` characters into `text`; false when the port failed. The
// characters read are stored in `*got`.
using ReplyReader = bool (*)(void* port, char* text, size_t count, size_t* got);

enum class ReplyReceipt {
  Decoded,         // Reply.ReplyText and Reply.ReplyBytes hold a well-formed reply
  HeadReadFailed,  // the port failed reading the head
  NoAnswer,        // fewer than five characters, or no '#' first
  HeadGarbled,     // no length letter in the head: nothing is read behind it
  RestReadFailed,  // the port failed reading the rest
  Incomplete,      // fewer characters than the head announced
  TextGarbled,     // the whole text is no frame
};

// Reads one reply into Reply: the head, then as many characters as it announces (at most
// 15 data bytes, so the text never outgrows its buffer), then decodes it.
ReplyReceipt ReceiveReply(ReplyReader read, void* port);

// Checks of a decoded reply against the request in flight.
bool ReplyCrcMatches(const uint8_t* reply);
bool ReplyAddressMatches(const uint8_t* reply);
// The "N.err" hash, or the request's hash carried in data bytes 1..2 of a reply whose own
// hash differs from it in both bytes.
bool IsErrorReply(const uint8_t* reply);
// A value reply that passes its checksum and address but answers another
// request: neither an error reply nor one carrying the request's name hash and,
// for an indexed request, its index. On a shared line such a reply is a late
// answer or another master's; it is a failed attempt and is never stored.
bool IsForeignValueReply(const uint8_t* reply);

struct ReplyValue {
  bool decoded;                // the request's format makes a text
  bool sentinel;               // a measured-value sentinel replaced the number
  bool sentinelColoursRecord;  // ... and the record's colour turns ErrorColour
};
// Text of the accepted value reply in Reply.ReplyBytes for the request in flight, into
// Values.ValueTextBuffer (a sentinel in single-byte text); refreshes the key-parameter cache.
ReplyValue DecodeReplyValue();

// The work table keeps this many characters of a value text shown by no control.
constexpr size_t kStoredValueChars = 9;
void KeepValueText(int record, const char* text);
