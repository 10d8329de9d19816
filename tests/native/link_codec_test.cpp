/*
 * Checks the link protocol from its smallest parts up: the 16-bit hash that stands for a parameter
 * name, the CRC, the binary request and attribute frames, and the text form that carries them. The
 * fixture tests fill the shared Request state and WorkTable, call a frame builder and then read
 * back the bytes or text it left. State set for one build remains for the next, so a test must
 * prepare parameter, tag and format before building. Frame buffers keep '#' at index 0 and the
 * binary bytes from index 1, whereas decoded bytes start at index 0.
 */
#include <gtest/gtest.h>

#include "link/frame_codec.h"
#include "link_test_fixture.h"

namespace {

struct HashCase {
  const char* mnemonic;
  uint16_t hash;
};

TEST(ParamNameHash, ReferenceValues) {
  const HashCase cases[] = {
      {"N.err", 0x0233}, {"PV  ", 0xB8DF},     {"Attr", 0x749F}, {"m.s.t.r.", 0x5EA0},
      {"dev ", 0xD681},  {"ver ", 0x2D5B},     {"APLY", 0x8403},
      // A blank or the end of the text fills the remaining symbols alike.
      {"PV", 0xB8DF},
      // Letters hash alike in either case.
      {"ATTR", 0x749F},  {"aTtR", 0x749F},
      // Characters outside the symbol set, or a leading dot, give 0.
      {".A", 0}, {"P+V", 0}, {"Pv√", 0},
  };
  for (const HashCase& c : cases) EXPECT_EQ(HashParamName(c.mnemonic), c.hash) << c.mnemonic;
}

TEST(ParamNameHash, DotSetsTheLowBitOfItsSymbolAndFourSymbolsAreHashed) {
  // A dot is folded into the symbol before it instead of taking a place of its own, so "A.LEn"
  // still has four symbols but a different hash.
  EXPECT_NE(HashParamName("A.LEn"), HashParamName("ALEn"));
  // Only four symbols count: a fifth character changes nothing.
  EXPECT_EQ(HashParamName("ALEnX"), HashParamName("ALEn"));
  // S, E, t with its dot, and P already make four symbols, so the Z is ignored although P is the
  // fifth character.
  EXPECT_EQ(HashParamName("SEt.PZ"), HashParamName("SEt.P"));
}

TEST(FrameCrc, WorkedFrameAndBitFeeding) {
  const uint8_t head[] = {0x10, 0x10, 0xB8, 0xDF};
  EXPECT_EQ(FrameCrc(head, 4), 0xBC2A);
  const uint8_t buffer[] = {'#', 0x10, 0x10, 0xB8, 0xDF};
  // The length excludes the leading '#', which ComputeFrameCrc skips; counting it would give 5 and
  // read past this buffer.
  EXPECT_EQ(ComputeFrameCrc(buffer, 4), 0xBC2A);

  EXPECT_EQ(UpdateCrc16(0xFF, 0, 0x1234), 0x1234);
  EXPECT_EQ(UpdateCrc16(0xFF, -3, 0x1234), 0x1234);
  // A count below 8 feeds the low bits of the value, shifted to the top.
  uint16_t byBits = 0;
  // Bits go in from the highest of the seven down to the lowest, one call per bit with the running
  // CRC passed on. The single seven-bit call must match, which fixes the bit order.
  for (int bit = 6; bit >= 0; --bit) byBits = UpdateCrc16(static_cast<uint8_t>((0x5A >> bit) & 1), 1, byBits);
  EXPECT_EQ(UpdateCrc16(0x5A, 7, 0), byBits);
}

TEST_F(LinkTest, ReadOfPvBuildsTheWorkedFrames) {
  PrepareRequest(1, '!');
  ASSERT_EQ(BuildRequestFrame(0, ReadOperation), FrameBuilt);
  // Two head bytes, the name hash B8DF and the CRC. The 0x10 in the second byte marks a request,
  // and its low four bits, here 0, count the data bytes.
  EXPECT_EQ(BuiltFrame(), (std::vector<uint8_t>{0x10, 0x10, 0xB8, 0xDF, 0xBC, 0x2A}));
  // Each half byte becomes a letter counted from 'G': 0xB8 gives 'R' (11) and 'O' (8).
  EXPECT_EQ(BuiltText(), "#HGHGROTVRSIQ\r");
  EXPECT_EQ(Request.LastFrameKind, ReadOperation);

  PrepareRequest(1, 0);
  ASSERT_EQ(BuildRequestFrame(0, ReadOperation), FrameBuilt);
  // A numeric tag adds a two-byte index, so the length bits become 2 and the CRC changes with
  // them.
  EXPECT_EQ(BuiltFrame(), (std::vector<uint8_t>{0x10, 0x12, 0xB8, 0xDF, 0x00, 0x00, 0x5A, 0x43}));
  EXPECT_EQ(BuiltText(), "#HGHIROTVGGGGLQKJ\r");
}

struct AddressCase {
  int address;
  int32_t addressLength;
  uint16_t tag;
  int result;
  uint8_t byte0;
  uint8_t flags;
};

TEST_F(LinkTest, AddressFields) {
  // An 8-bit address fills the first byte. An 11-bit one puts its upper eight bits there and its
  // low three at the top of the second byte: 13 gives 0x01 and 5 << 5 = 0xA0, which with request
  // bit 0x10 and two index bytes makes 0xB2. The 2047 limit applies to 8-bit addresses too, so
  // 2047 with ',' passes, becomes 2048 and keeps its low byte 0x00.
  const AddressCase cases[] = {
      {255, Address8Bit, '!', FrameBuilt, 0xFF, 0x10},
      {2047, Address11Bit, '!', FrameBuilt, 0xFF, 0xF0},
      {16, Address11Bit, '!', FrameBuilt, 0x02, 0x10},
      {5, Address8Bit, ',', FrameBuilt, 0x06, 0x10},      // next address, tested on 5
      {13, Address11Bit, 0, FrameBuilt, 0x01, 0xB2},      // 13 = 1 << 3 | 5, indexed
      {2047, Address8Bit, ',', FrameBuilt, 0x00, 0x10},   // range test before the + 1
      {7, 5, '!', FrameBuilt, 0x00, 0x10},                // unknown address length: no address bytes
      {2048, Address11Bit, '!', FrameAddressOutOfRange, 0, 0},
      {-1, Address8Bit, '!', FrameAddressOutOfRange, 0, 0},
  };
  for (const AddressCase& c : cases) {
    Network().address = c.address;
    Network().addressLength = c.addressLength;
    PrepareRequest(1, c.tag);
    const int result = BuildRequestFrame(0, ReadOperation);
    EXPECT_EQ(result, c.result) << c.address;
    // A refused address has no frame to compare, so the zeros in its row are not expectations.
    if (result != FrameBuilt) continue;
    EXPECT_EQ(Request.Frame[1], c.byte0) << c.address;
    EXPECT_EQ(Request.Frame[2], c.flags) << c.address;
  }
}

TEST_F(LinkTest, WriteCarriesValueThenIndexAndNoRequestBit) {
  PrepareRequest(9, 0);  // dP, one byte, indexed
  SetWorkValue(9, "2");
  ASSERT_EQ(BuildRequestFrame(0, WriteOperation), FrameBuilt);
  const auto frame = BuiltFrame();
  // Two head bytes, two hash bytes, one value byte, two index bytes and two CRC bytes make 9. The
  // length bits count value and index together, hence 0x03 below.
  ASSERT_EQ(frame.size(), 9u);
  EXPECT_EQ(frame[1], 0x03);
  EXPECT_EQ(frame[4], 2);
  EXPECT_EQ(frame[5], 0);
  EXPECT_EQ(frame[6], 0);

  PrepareRequest(9 + kSecondBlockOffset, 1);
  SetWorkValue(9 + kSecondBlockOffset, "3");
  ASSERT_EQ(BuildRequestFrame(0, WriteOperation), FrameBuilt);
  EXPECT_EQ(BuiltFrame()[6], 1);  // index 1 after the value byte

  // A command has no value bytes.
  PrepareRequest(52, '!');
  ASSERT_EQ(BuildRequestFrame(0, WriteOperation), FrameBuilt);
  EXPECT_EQ(BuiltFrame()[1], 0x00);
  EXPECT_EQ(BuiltFrame().size(), 6u);
}

TEST_F(LinkTest, AnyOtherKindRepeatsTheLastOne) {
  PrepareRequest(3, '!');
  SetWorkValue(3, "1");
  ASSERT_EQ(BuildRequestFrame(0, WriteOperation), FrameBuilt);
  // Kind 7 is neither a read nor a write. It must reuse the stored kind without overwriting it, or
  // a later repeat would have nothing valid to fall back on.
  ASSERT_EQ(BuildRequestFrame(0, 7), FrameBuilt);
  EXPECT_EQ(Request.LastFrameKind, WriteOperation);
  EXPECT_EQ(BuiltFrame()[1], 0x03);
}

TEST_F(LinkTest, AttributeFramesCarryTheParameterHashLast) {
  // The two indexes play different parts: NameParamIndex picks the name hashed into the head,
  // while CurrentParamIndex picks the parameter whose hash goes at the end of the data.
  Request.CurrentParamIndex = 3;  // SP
  Request.NameParamIndex = 56;    // Attr
  Request.RequestFormat = 3;
  Request.ChannelTag = '!';
  ASSERT_EQ(BuildAttributeFrame(0, ReadOperation), FrameBuilt);
  const uint16_t sp = HashParamName("SP  ");
  const auto read = BuiltFrame();
  ASSERT_EQ(read.size(), 8u);
  EXPECT_EQ((std::vector<uint8_t>(read.begin(), read.begin() + 6)),
            (std::vector<uint8_t>{0x10, 0x12, 0x74, 0x9F, uint8_t(sp >> 8), uint8_t(sp)}));

  // Indexed write: attribute byte, index, parameter hash.
  Request.ChannelTag = 1;
  CopyRecordText(WorkTable[3].edit, "1");
  ASSERT_EQ(BuildAttributeFrame(0, WriteOperation), FrameBuilt);
  const auto frame = BuiltFrame();
  // One attribute byte, two index bytes and two hash bytes give a data length of 5, without the
  // request bit.
  EXPECT_EQ(frame[1], 0x05);
  EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 4, frame.begin() + 9)),
            (std::vector<uint8_t>{1, 0, 1, uint8_t(sp >> 8), uint8_t(sp)}));
}

struct AttributeByteCase {
  int nameRecord;
  const char* edit;
  const char* owner;
  uint8_t sent;
};

TEST_F(LinkTest, AttributeByteByHashedRecord) {
  // A static local can be used by a lambda that captures nothing. It keeps its value if the test
  // is repeated in one process, so it is reset before use.
  static int notices;
  notices = 0;
  FrameNotice = [](const char*) { ++notices; };
  const AttributeByteCase cases[] = {
      {56, "1", "1", 1},   // Attr: the edit attribute
      {55, "1", "1", 3},   // m.s.t.r.: edit + 2 * owner
      {157, "0", "1", 2},  // second-block Attr: the same
      {3, "1", "1", 0},    // anything else: 0
  };
  for (const AttributeByteCase& c : cases) {
    Request.CurrentParamIndex = 3;
    Request.NameParamIndex = c.nameRecord;
    Request.RequestFormat = 3;
    Request.ChannelTag = '!';
    CopyRecordText(WorkTable[3].edit, c.edit);
    CopyRecordText(WorkTable[3].owner, c.owner);
    ASSERT_EQ(BuildAttributeFrame(0, WriteOperation), FrameBuilt);
    EXPECT_EQ(BuiltFrame()[4], c.sent) << c.nameRecord;
  }
  // The hook outlives this test, so it is cleared to keep later builds from calling the counter.
  FrameNotice = nullptr;
  EXPECT_EQ(notices, 1);  // only the record that is no attribute name
}

TEST(AsciiFrame, EncodeRefusesFramesOutsideSixToTwentyOneBytes) {
  // Six bytes are head, hash and CRC with no data; the four length bits allow 15 more, giving 21.
  uint8_t buffer[1 + 22] = {'#'};
  char text[64];
  EXPECT_EQ(EncodeAsciiFrame(buffer, 5, text), 0);
  EXPECT_EQ(EncodeAsciiFrame(buffer, 22, text), 0);
  // 21 bytes become 42 letters, plus '#' and the carriage return.
  EXPECT_EQ(EncodeAsciiFrame(buffer, 21, text), 44);
}

struct DecodeCase {
  const char* name;
  std::string text;
  uint16_t result;
};

TEST(AsciiFrame, DecodeResults) {
  const std::string good = "#HGHGROTVRSIQ\r";
  std::string longest = "#";
  longest.append(42, 'G');
  longest += '\r';
  // Success returns the number of characters used, including '#' and the carriage return. The
  // values 1 and 2 report a missing start or end mark, and 0 covers a bad letter or an impossible
  // length. The length is tested before the end mark, as the 13-character row returns 0 and not 2.
  const DecodeCase cases[] = {
      {"well formed", good, 14},
      {"longest frame", longest, 44},
      {"13 characters", good.substr(0, 13), 0},
      {"letter above V", "#HGHGROTWRSIQ\r", 0},
      {"letter below G", "#HGHGROTFRSIQ\r", 0},
      {"second letter bad", "#HGHGROTV\x01SIQ\r", 0},
      {"no #", "HHGHGROTVRSIQ\r", 1},
      {"no carriage return", "#HGHGROTVRSIQQ", 2},
      {"longer than any frame", "#" + std::string(44, 'G') + "\r", 0},
      {"odd length", "#HGHGROTVRSIQ\r\r", 14},  // the caller sees 14 != 15 and refuses
  };
  for (const DecodeCase& c : cases) {
    uint8_t bytes[kMaxFrameBytes] = {};
    EXPECT_EQ(DecodeAsciiFrame(c.text.data(), c.text.size(), bytes), c.result) << c.name;
  }
}

TEST(AsciiFrame, RoundTrip) {
  const uint8_t buffer[] = {'#', 0x10, 0x12, 0xB8, 0xDF, 0x00, 0x00, 0x5A, 0x43};
  char text[kMaxFrameText];
  const uint16_t length = EncodeAsciiFrame(buffer, 8, text);
  ASSERT_EQ(length, 18);
  uint8_t decoded[kMaxFrameBytes] = {};
  ASSERT_EQ(DecodeAsciiFrame(text, length, decoded), length);
  // Decoding drops the '#', so the result lines up with the source buffer from its second byte.
  EXPECT_EQ(0, std::memcmp(decoded, buffer + 1, 8));
}

TEST(AsciiFrame, DataLengthFromHead) {
  // The fifth character is the low half of the second head byte, so the data length is known
  // before the rest arrives: 'J' is 3 and 'V' is 15. Characters outside 'G' to 'V' give -1, which
  // cannot be confused with a length of 0.
  EXPECT_EQ(DataLengthFromHead("#HGHJ"), 3);
  EXPECT_EQ(DataLengthFromHead("#HGHV"), 15);
  EXPECT_EQ(DataLengthFromHead("#HGHW"), -1);
  EXPECT_EQ(DataLengthFromHead("#HGH0"), -1);
}

}  // namespace
