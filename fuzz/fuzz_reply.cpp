// The reply path as the serial port delivers it: a request is built from fuzzed choices (line
// settings, record, index or mark, value format), then the rest of the input is the line. Each
// attempt takes one reply off it as the transaction does (head, announced length, rest,
// decoding), checks it against the request (checksum, address, error reply, foreign reply) and
// decodes an accepted value into the record.
#include <string>

#include "fuzz_link.h"
#include "link/reply_frame.h"
#include "link/value_codec.h"

namespace {

constexpr int kAttempts = 5;  // a transaction's attempts on one request

// The line: characters in the order they came, in the pieces the port hands out.
struct Line {
  const uint8_t* data;
  size_t size;
  size_t at;
};

bool ReadLine(void* port, char* text, size_t count, size_t* got) {
  Line& line = *static_cast<Line*>(port);
  const size_t n = std::min(count, line.size - line.at);
  std::memcpy(text, line.data + line.at, n);
  line.at += n;
  *got = n;
  return true;
}

void CheckDecodedReply() {
  const uint8_t* reply = Reply.ReplyBytes;
  fuzz::Require(Reply.ReplyTextLength <= kMaxFrameText, "reply text inside its buffer");
  fuzz::Require(Reply.ReplyByteCount >= 6 && Reply.ReplyByteCount <= kMaxFrameBytes, "reply bytes inside their buffer");
  fuzz::Require((reply[1] & 0x0F) + 6 == Reply.ReplyByteCount, "the head's length is the frame's");
  // The checks and the value decoding read positions past a short frame: what they find there
  // must not be left from an earlier reply.
  for (int i = Reply.ReplyByteCount; i < kMaxFrameBytes; ++i)
    fuzz::Require(reply[i] == 0, "nothing of an earlier reply behind the frame");

  if (IsForeignValueReply(reply)) return;  // a failed attempt: nothing is stored
  if (!ReplyCrcMatches(reply) || !ReplyAddressMatches(reply) || IsErrorReply(reply)) return;

  // What is taken as the value answers this request: its name and, when indexed, its index.
  const LinkModel& model = Model();
  if (!(model.applyReplyUnchecked && Request.CurrentParamIndex == model.applyRecord)) {
    fuzz::Require(reply[2] == Request.Frame[3] && reply[3] == Request.Frame[4], "the request's name");
    if (TagHasIndex(Request.ChannelTag)) {
      const int end = kFrameHeadBytes + (reply[1] & 0x0F);
      fuzz::Require((reply[end - 2] << 8 | reply[end - 1]) == Request.ChannelTag, "the request's index");
    }
  }

  const int record = Request.CurrentParamIndex;
  const ReplyValue value = DecodeReplyValue();
  const char* text = Values.ValueTextBuffer;
  fuzz::Require(std::memchr(text, '\0', sizeof Values.ValueTextBuffer) != nullptr, "value text terminated");
  if (value.decoded || Request.LastFrameKind == WriteOperation) {
    KeepValueText(record, text);
    SetReferenceValue(record, text);
    fuzz::Require(fuzz::Terminated(WorkTable[record].value), "work value terminated");
    fuzz::Require(ReferenceValueEquals(record, WorkTable[record].value) || std::strlen(text) > 9,
                  "the reference holds what the table holds");
  }
}

// One piece of the line: plain characters, or the text of a frame put together from the
// request's own address, name and index or from fuzzed ones, with its checksum computed or
// not. Random characters seldom carry a good checksum in letter pairs; these do.
void AppendLinePiece(FuzzedDataProvider& in, std::string& line) {
  if (in.ConsumeBool()) {
    line += in.ConsumeRandomLengthString(2 * kMaxFrameText);
    return;
  }
  const uint8_t* request = Request.Frame + 1;
  const int dataLength = in.ConsumeIntegralInRange<int>(0, kMaxFrameDataBytes);
  uint8_t frame[1 + kMaxFrameBytes] = {'#'};
  uint8_t* bytes = frame + 1;
  bytes[0] = in.ConsumeBool() ? request[0] : in.ConsumeIntegral<uint8_t>();
  const uint8_t flags = in.ConsumeBool() ? request[1] & 0xE0 : in.ConsumeIntegral<uint8_t>() & 0xF0;
  bytes[1] = static_cast<uint8_t>(flags | dataLength);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: bytes[2] = request[2], bytes[3] = request[3]; break;
    case 1: bytes[2] = kErrorReplyHash >> 8, bytes[3] = kErrorReplyHash & 0xFF; break;
    default: bytes[2] = in.ConsumeIntegral<uint8_t>(), bytes[3] = in.ConsumeIntegral<uint8_t>(); break;
  }
  for (int i = 0; i < dataLength; ++i) bytes[kFrameHeadBytes + i] = in.ConsumeIntegral<uint8_t>();
  if (dataLength >= 2 && in.ConsumeBool()) {
    bytes[kFrameHeadBytes + dataLength - 2] = static_cast<uint8_t>(Request.ChannelTag >> 8);
    bytes[kFrameHeadBytes + dataLength - 1] = static_cast<uint8_t>(Request.ChannelTag);
  }
  const size_t crcAt = static_cast<size_t>(kFrameHeadBytes + dataLength);
  const uint16_t crc = in.ConsumeBool() ? FrameCrc(bytes, crcAt) : in.ConsumeIntegral<uint16_t>();
  bytes[crcAt] = static_cast<uint8_t>(crc >> 8);
  bytes[crcAt + 1] = static_cast<uint8_t>(crc);
  char text[kMaxFrameText + 1];
  line.append(text, EncodeAsciiFrame(frame, crcAt + 2, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshLinkState();
  FuzzedDataProvider in(data, size);
  for (int input = 0; input < 2; ++input) {
    const std::string dp = in.ConsumeRandomLengthString(4);
    CopyRecordText(WorkTable[Model().decimalPointRecord[input]].value, dp.c_str());
  }
  fuzz::PrepareFuzzedRequest(in);
  std::string text;
  for (int piece = 0; piece < 2 * kAttempts && in.remaining_bytes() > 0; ++piece) AppendLinePiece(in, text);
  Line line{reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0};

  for (int attempt = 0; attempt < kAttempts && line.at < line.size; ++attempt) {
    if (ReceiveReply(ReadLine, &line) == ReplyReceipt::Decoded) CheckDecodedReply();
  }
  return 0;
}
