// Checks of a received reply against the request in flight, and the
// pre-send refusal of a fractional value for an integer parameter.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link_result.h"
#include "reply_frame.h"

constexpr int kFractionalValueRefused = 1;

// Value reply in Reply.ReplyBytes: accepted (a value taken or a sentinel shown),
// ReplyCrcError, ReplyAddressError, or the instrument's error code of an error
// reply. Shows, colours and stores as the request context says.
int CheckValueReply();

// Attribute reply in Reply.ReplyBytes: accepted, ReplyCrcError,
// ReplyAddressError, the instrument's error code, ReplyAttributeSizeError or
// ReplyAttributeHashError.
int CheckAttributeReply();

// 1 refused (error 204 reported), 0 accepted. The caller
// decides by the decimal-point setting whether to ask.
int RejectNonIntegerValue();

