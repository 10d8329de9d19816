/*
 * Maps a combined link result to two outside numberings; ResultNumber renumbers transport failures
 * and refusals itself and leaves the rest to ErrorNumber.
 */
#include "link_result.h"

int ErrorNumber(int result) {
  if (IsInstrumentCode(result)) return result;
  switch (result) {
    case RefusedFraction: return kNonIntegerErrorNumber;
    case RefusedOutOfRange: return kRangeErrorNumber;
    case ReplyAddressError: return kAddressErrorNumber;
    case ReplyCrcError: return kCrcErrorNumber;
    case ReplyAttributeHashError: return kAttributeHashErrorNumber;
    case ReplyAttributeSizeError: return kAttributeSizeErrorNumber;
    default: return 0;
  }
}

int ResultNumber(int result) {
  // A reply to another request is, for this one, no valid reply text at all.
  if (result == TransportForeignReply) return ResultNumber(TransportReplyGarbled);
  // The block starts at 0x101, so a failed write gives 1 and a garbled reply, 0x107, gives 7. A
  // foreign reply would give 8, hence the redirection above.
  if (IsTransportFailure(result)) return result - TransportWriteFailed + 1;
  switch (result) {
    case RefusedFraction: return 1;
    case RefusedOutOfRange: return 6;
    default: return ErrorNumber(result);
  }
}
