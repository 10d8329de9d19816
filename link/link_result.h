// How a transfer with the instrument ended, in one int that never mixes two kinds of code.
// The instrument's own error codes (the byte of its error reply) keep their numbers; the
// program's results lie above them, one block per kind, so that the instrument's code 6 is
// never taken for the program's range refusal or for a reply that came incomplete.
// ErrorNumber and ResultNumber give the numbers the user and the documentation know; use them
// only where a result is shown, stored for the hint or logged.
//
// Windows-free.
#pragma once

enum LinkResult : int {
  LinkAccepted = 0,
  // 1 .. kInstrumentCodeEnd - 1: the instrument's error code from an error reply.

  // One attempt failed on the line; retried up to five times.
  TransportWriteFailed = 0x101,
  TransportWriteShort,
  TransportHeadReadFailed,
  TransportNoAnswer,
  TransportRestReadFailed,
  TransportReplyIncomplete,
  TransportReplyGarbled,
  TransportForeignReply,  // a well-formed reply to another request (another hash or index)

  // A write the program refuses before anything is sent.
  RefusedFraction = 0x201,  // a fraction for a parameter whose decimal point is 0
  RefusedOutOfRange,        // above the model's range limit, or outside what its wire form holds

  // Checks of a received reply; final.
  ReplyAddressError = 0x301,
  ReplyCrcError,
  ReplyAttributeHashError,
  ReplyAttributeSizeError,
};
constexpr int ReplyAccepted = LinkAccepted;
constexpr int kInstrumentCodeEnd = 0x100;

inline bool IsInstrumentCode(int result) { return result > 0 && result < kInstrumentCodeEnd; }
inline bool IsTransportFailure(int result) {
  return result >= TransportWriteFailed && result <= TransportForeignReply;
}

// The program's report numbers of its own errors, beside the instrument's codes.
constexpr int kAddressErrorNumber = 202;
constexpr int kNonIntegerErrorNumber = 204;
constexpr int kAttributeHashErrorNumber = 205;
constexpr int kCrcErrorNumber = 206;
constexpr int kAttributeSizeErrorNumber = 207;
// A value outside the range check is reported with the instrument's text for its own range
// error (code 6).
constexpr int kRangeErrorNumber = 6;

// Number of the error the result reports (texts, the hint's ParamStatusTable, the error log):
// the instrument's code, 6 for a value out of range, 202, 204 .. 207; 0 for a result that
// reports nothing (accepted, a transport failure).
int ErrorNumber(int result);
// Number of the result in the documented TransactionResult table: 0, 1 .. 7 for transport
// failures and the two refusals (1 fraction, 6 range), the instrument's code, 202, 205 .. 207.
int ResultNumber(int result);
