/*
 * Takes one reply off the line as text, decodes it into the shared Reply state and measures it
 * against the shared Request. ReceiveReply has to return Decoded before the checks or
 * DecodeReplyValue read Reply.ReplyBytes. IsForeignValueReply builds on the checksum, address and
 * error tests, and DecodeReplyValue leaves its text in Values.ValueTextBuffer.
 */
#include "reply_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame_codec.h"
#include "link_model.h"
#include "text_codepage.h"
#include "value_codec.h"

namespace {

// The low four bits of the second byte, so 0 to 15; the high nibble carries address bits. 0x85
// gives 5.
int DataLength(const uint8_t* frame) { return frame[1] & 0x0F; }

// Skips the first byte of Request.Frame so that request and reply share their indexes: the name
// hash is at 2 and 3 in both.
const uint8_t* RequestBytes() { return Request.Frame + 1; }

bool IsFloat24(uint8_t format) { return format == ValueFormat::Float24 || format == ValueFormat::Float24Padded; }

}  // namespace

ReplyReceipt ReceiveReply(ReplyReader read, void* port) {
  char* text = Reply.ReplyText;
  size_t got = 0;
  if (!read(port, text, kReplyHeadLength, &got)) return ReplyReceipt::HeadReadFailed;
  if (got < kReplyHeadLength || text[0] != '#') return ReplyReceipt::NoAnswer;

  // A letter announces at most 15 data bytes; a head without one gives no length at all.
  const int dataLength = DataLengthFromHead(text);
  if (dataLength < 0) return ReplyReceipt::HeadGarbled;
  // Each byte travels as two characters: n data bytes and 6 others make 2n + 12, and '#' and the
  // closing character bring the text to 2n + 14. With n = 4 that is 22 characters, 17 of them
  // still to come.
  const size_t rest = static_cast<size_t>(2 * dataLength + 9);
  got = 0;
  if (!read(port, text + kReplyHeadLength, rest, &got)) return ReplyReceipt::RestReadFailed;
  if (got < rest) return ReplyReceipt::Incomplete;

  const int length = 2 * dataLength + 14;
  Reply.ReplyTextLength = length;
  text[length] = '\0';
  // The checks and the value decoding read fixed positions, behind a short frame too: they
  // find zeros there, never the bytes of an earlier reply.
  std::memset(Reply.ReplyBytes, 0, sizeof Reply.ReplyBytes);
  // Stays 0 when the decoding fails, so a garbled text leaves no count of usable bytes.
  Reply.ReplyByteCount = 0;
  if (DecodeAsciiFrame(text, static_cast<size_t>(length), Reply.ReplyBytes) != length)
    return ReplyReceipt::TextGarbled;
  Reply.ReplyByteCount = dataLength + 6;
  return ReplyReceipt::Decoded;
}

// The checksum covers head and data and follows them, high byte first. It is found through the
// frame's own length nibble.
bool ReplyCrcMatches(const uint8_t* frame) {
  const int n = DataLength(frame);
  const uint16_t sent = static_cast<uint16_t>(frame[kFrameHeadBytes + n] << 8 | frame[kFrameHeadBytes + n + 1]);
  return FrameCrc(frame, static_cast<size_t>(kFrameHeadBytes + n)) == sent;
}

// An 11-bit address is split over two bytes: 300 needs 0x25 in the first and 0x80 in the high
// nibble of the second. An address length other than 8 or 11 bits accepts any reply.
bool ReplyAddressMatches(const uint8_t* reply) {
  int address = Network().address;
  if (TagAddsOneToAddress(Request.ChannelTag)) ++address;
  switch (Network().addressLength) {
    case Address8Bit:
      return reply[0] == static_cast<uint8_t>(address);
    case Address11Bit:
      if (Model().echoCheck == EchoCheck::WhenEchoEnabled && !EchoAddressEnabled) return true;
      // The request bit belongs to the compared nibble: a reply carrying it fails.
      return reply[0] == static_cast<uint8_t>(address >> 3) && (reply[1] & 0xF0) == ((address & 7) << 5);
    default:
      return true;
  }
}

bool IsErrorReply(const uint8_t* reply) {
  const uint8_t* request = RequestBytes();
  const uint8_t* data = reply + kFrameHeadBytes;
  if ((reply[2] << 8 | reply[3]) == kErrorReplyHash) return true;
  // The data length is not consulted: behind fewer than three data bytes these positions hold
  // checksum bytes or the zeros ReceiveReply put there.
  return data[1] == request[2] && data[2] == request[3] && data[1] != reply[2] && data[2] != reply[3];
}

bool IsForeignValueReply(const uint8_t* reply) {
  const LinkModel& m = Model();
  if (m.applyReplyUnchecked && Request.CurrentParamIndex == m.applyRecord) return false;
  // Replies that fail these checks end the transaction with their own result.
  if (!ReplyCrcMatches(reply) || !ReplyAddressMatches(reply) || IsErrorReply(reply)) return false;

  const uint8_t* request = RequestBytes();
  if (reply[2] != request[2] || reply[3] != request[3]) return true;
  if (!TagHasIndex(Request.ChannelTag)) return false;
  const int n = DataLength(reply);
  // Too short to carry an index; without this test the two index bytes would be taken from the
  // head.
  if (n < 2) return true;
  const uint8_t* index = reply + kFrameHeadBytes + n - 2;
  return (index[0] << 8 | index[1]) != Request.ChannelTag;
}

ReplyValue DecodeReplyValue() {
  const int record = Request.CurrentParamIndex;
  const uint8_t* reply = Reply.ReplyBytes;
  char* text = Values.ValueTextBuffer;
  ReplyValue value{};
  value.decoded = DecodeValueText(record, Request.RequestFormat, Request.ChannelTag, reply, DataLength(reply),
                                  IndexBytesForTag(Request.ChannelTag), text, sizeof Values.ValueTextBuffer);
  if (!value.decoded) return value;
  // Only the float formats have sentinels. The first data byte selects the text, which then
  // overwrites the number just decoded.
  if (IsFloat24(Request.RequestFormat)) {
    if (const char* sentinel = SentinelTextFor(record, reply[kFrameHeadBytes], &value.sentinelColoursRecord)) {
      const std::string single = Utf8ToCp1251(sentinel);
      std::snprintf(text, sizeof Values.ValueTextBuffer, "%s", single.c_str());
      value.sentinel = true;
    }
  }
  // Reached only with a decoded value; the cache is given the final text, a sentinel's included.
  UpdateKeyParamFromReply(record, text);
  return value;
}

void KeepValueText(int record, const char* text) {
  char* value = WorkTable[record].value;
  // Clears one byte more than is ever copied, so the text stays terminated: of 12 characters the
  // first 9 remain. The source must not be this same field, which is emptied before the copy.
  std::memset(value, 0, kStoredValueChars + 1);
  std::memcpy(value, text, std::min<size_t>(std::strlen(text), kStoredValueChars));
}
