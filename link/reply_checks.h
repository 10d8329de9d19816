// Checks of a received reply against the request in flight, and the
// pre-send refusal of a fractional value for an integer parameter.
#pragma once

#include <windows.h>

// TransactionResult codes of the checks.
enum ReplyCheckResult : int {
  ReplyAccepted = 0,
  ReplyAddressError = 202,
  ReplyAttributeHashError = 205,
  ReplyCrcError = 206,
  ReplyAttributeSizeError = 207,
};
constexpr int kFractionalValueRefused = 1;
constexpr int kNonIntegerError = 204;

// Value reply in Reply.ReplyBytes: 0 value taken (or a sentinel shown), 206,
// 202, or the instrument's error code of an error reply. Shows, colours and
// stores as the request context says; `owner` parents the error box.
int CheckValueReply(HWND owner);

// Attribute reply in Reply.ReplyBytes: 0 attribute taken, 206, 202, the
// instrument's error code, 207 size error, 205 parameter hash error.
int CheckAttributeReply(HWND owner);

// 1 refused (error 204 reported on the page on show), 0 accepted. The caller
// decides by the decimal-point setting whether to ask.
int RejectNonIntegerValue();

// Whether the reply's address bytes match the request's address.
bool ReplyAddressMatches(const unsigned char* reply);
