// Checks of a received reply against the request in flight, and the
// pre-send refusal of a fractional value for an integer parameter.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link_result.h"
#include "reply_frame.h"
#include "transfer_outcome.h"

constexpr int kFractionalValueRefused = 1;

// Value reply in Reply.ReplyBytes: accepted (a value taken or a sentinel shown),
// ReplyCrcError, ReplyAddressError, or the instrument's error code of an error
// reply. Stores and colours the tables as the request context says, and notes in `outcome`
// what a display of the value shows;
int CheckValueReply(TransferOutcome& outcome);

// Attribute reply in Reply.ReplyBytes: accepted, ReplyCrcError,
// ReplyAddressError, the instrument's error code, ReplyAttributeSizeError or
// ReplyAttributeHashError. The attribute list's selection and status texts go into `outcome`.
int CheckAttributeReply(TransferOutcome& outcome);

// 1 refused (error 204 reported), 0 accepted, for the current request's
// record. The caller decides by the decimal-point setting whether to ask; the refusal's colour
// goes into `outcome`.
int RejectNonIntegerValue(TransferOutcome& outcome);

