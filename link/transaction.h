// One request/reply exchange with the instrument, tried up to five times:
// pre-send checks, the port of option-driven runs, the RTS sequence of the
// QL5 converter, reading and decoding the reply, and the question that
// follows repeated link failures.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link_result.h"
#include "pause_clock.h"
#include "transfer_outcome.h"

// The hint's number of a value the range check refused.
constexpr int kRangeRefused = kRangeErrorNumber;

// Value request of the current request context (the frame has been built by
// BuildRequestFrame). A LinkResult: accepted; the last transport failure after
// five failed attempts; an instrument error code; an address or checksum error
// from the reply check; a write refused before sending.
// What a display would show goes into `outcome` (its request fields as the caller set them).
int RunTransaction(TransferOutcome& outcome);
// The same for a frame built by BuildAttributeFrame; the reply goes to
// CheckAttributeReply (which adds the attribute hash and size errors).
int RunAttributeTransaction(TransferOutcome& outcome);

// What the pause after this thread's last transaction counts from: the moment its reply came
// in, or now when a request went out and no reply came. The reply's decoding and display then
// fall inside the pause instead of adding to it, and the pause still follows the reply on the
// line in full. A transaction that sent nothing (refused, stopped, a record without attributes)
// counts from this thread's last reply: the line owes it no second pause.
PauseOrigin TransactionPauseOrigin();

// What follows a transfer once its outcome is shown, through the host: the model's explanation
// of a refused combination, then the link-failure question (once this thread holds the link no
// more). Whoever shows an outcome calls it after showing it; the display of the shell does.
void FollowTransferOutcome(const TransferOutcome& outcome);

// One value request as its caller means it.
struct ValueRequest {
  int record;          // sent and hashed
  uint16_t tag;        // ChannelTag
  int kind;            // ReadOperation or WriteOperation
  bool shown = false;  // a control shows the value (the caller applies the outcome to it);
                       // false: WorkTable takes it
};
// Whether a request whose frame could not be built still goes through its transaction (which
// then sends nothing usable and fails, as the reads of the identification and the bulk runs
// expect) or is not sent at all.
enum class UnbuiltFrame { NotSent, SentAnyway };

// Fills the calling thread's request context, builds the frame, transfers it and decodes the
// reply as one unit under the link lock. The link-failure question, when one is due, comes once
// the outcome has been shown (FollowTransferOutcome). A request not sent has result LinkAccepted. The caller reports an
// unbuilt frame its own way, and shows the outcome where it has a display.
TransferOutcome TransferValue(const ValueRequest& request,
                            UnbuiltFrame unbuilt = UnbuiltFrame::NotSent);
