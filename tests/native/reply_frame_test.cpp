// Replies taken off the line one after another, as the attempts of a transaction take them.
#include <gtest/gtest.h>

#include <string>

#include "link/frame_codec.h"
#include "link/reply_frame.h"
#include "link_test_fixture.h"

namespace {

// The line as a port hands it out: the characters in order, fewer when it runs dry.
struct LineText {
  std::string text;
  size_t at = 0;
};

bool ReadLineText(void* port, char* out, size_t count, size_t* got) {
  LineText& line = *static_cast<LineText*>(port);
  *got = line.text.copy(out, count, line.at);
  line.at += *got;
  return true;
}

// Text of a reply frame: the bytes given, then their checksum.
std::string ReplyText(std::vector<uint8_t> bytes) {
  const uint16_t crc = FrameCrc(bytes.data(), bytes.size());
  bytes.push_back(static_cast<uint8_t>(crc >> 8));
  bytes.push_back(static_cast<uint8_t>(crc));
  bytes.insert(bytes.begin(), '#');
  char text[kMaxFrameText + 1] = {};
  const uint16_t length = EncodeAsciiFrame(bytes.data(), bytes.size() - 1, text);
  return std::string(text, length);
}

class ReplyLineTest : public LinkTest {};

// A short reply after a longer one: its checks must not read the longer one's data. Here an
// error reply to PV leaves PV's hash in data bytes 1..2 (positions 5 and 6). The late reply of
// another parameter that follows carries no data: its checksum (0x3FB8) fills position 5 with
// 0xB8, and position 6 lies behind it. It is another request's answer, not an error reply
// with the code 0x3F.
TEST_F(ReplyLineTest, AShortReplyIsJudgedByItsOwnBytesNotByAnEarlierReplys) {
  ASSERT_EQ(PrepareValueRequest(1, '!', ReadOperation), FrameBuilt);  // PV, 0xB8DF
  LineText line{ReplyText({0x10, 0x03, 0x02, 0x33, 51, 0xB8, 0xDF}) +  // N.err: code 51 on PV
                ReplyText({0x10, 0x00, 0x00, 0x3E})};                  // hash 0x003E, no data

  ASSERT_EQ(ReceiveReply(ReadLineText, &line), ReplyReceipt::Decoded);
  EXPECT_TRUE(IsErrorReply(Reply.ReplyBytes));
  EXPECT_EQ(Reply.ReplyBytes[kFrameHeadBytes], 51);

  ASSERT_EQ(ReceiveReply(ReadLineText, &line), ReplyReceipt::Decoded);
  EXPECT_EQ(Reply.ReplyByteCount, 6);
  EXPECT_FALSE(IsErrorReply(Reply.ReplyBytes));
  EXPECT_TRUE(IsForeignValueReply(Reply.ReplyBytes));
}

}  // namespace
