// The simulator's own codec against the worked examples of the protocol.
#include <gtest/gtest.h>

#include "frame_codec.h"

namespace vkdsim {
namespace {

// Case and trailing blanks do not enter the hash: Attr equals ATTR, and PV equals its padded form.
TEST(SimCodec, NameHashReferenceValues) {
  const struct {
    const char* mnemonic;
    std::uint16_t hash;
  } kCases[] = {
      {"N.err", 0x0233}, {"PV  ", 0xB8DF}, {"PV", 0xB8DF},       {"Attr", 0x749F},
      {"ATTR", 0x749F},  {"m.s.t.r.", 0x5EA0}, {"dev ", 0xD681}, {"ver ", 0x2D5B},
      {"APLY", 0x8403},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParamNameHash(c.mnemonic), c.hash) << c.mnemonic;
}

TEST(SimCodec, NameHashDotsBlanksAndForeignCharacters) {
  EXPECT_NE(ParamNameHash("A.LEn"), ParamNameHash("ALEn"));
  EXPECT_EQ(ParamNameHash("Sqr"), ParamNameHash("Sqr "));
  EXPECT_EQ(ParamNameHash("Attrxyz"), ParamNameHash("Attr"));  // four symbols only
  // A leading dot or a character that cannot be hashed, here the plus sign, gives 0.
  EXPECT_EQ(ParamNameHash(".PV"), 0);
  EXPECT_EQ(ParamNameHash("P+V"), 0);
}

TEST(SimCodec, WorkedReadOfPvEncodesAndDecodes) {
  // Each half byte becomes one letter from G for 0 to V for 15, so 0xB8 is RO. The low half of the
  // second byte counts the data bytes: 0x12 has two, 0x10 none. The last two bytes are the
  // checksum, high byte first.
  const struct {
    Bytes bytes;
    const char* text;
  } kCases[] = {
      {{0x10, 0x10, 0xB8, 0xDF, 0xBC, 0x2A}, "#HGHGROTVRSIQ\r"},
      {{0x10, 0x12, 0xB8, 0xDF, 0x00, 0x00, 0x5A, 0x43}, "#HGHIROTVGGGGLQKJ\r"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EncodeFrameText(c.bytes), c.text);
    const auto decoded = DecodeFrameText(c.text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, c.bytes);
    EXPECT_EQ(FrameCrc(c.bytes.data(), c.bytes.size() - 2),
              (c.bytes[c.bytes.size() - 2] << 8) | c.bytes.back());
  }
  Frame frame;
  frame.address = 0x10;
  frame.flagsHigh = kRequestBit;
  frame.hash = 0xB8DF;
  EXPECT_EQ(FrameBytes(frame), (Bytes{0x10, 0x10, 0xB8, 0xDF, 0xBC, 0x2A}));
}

TEST(SimCodec, DecodeRejectsMalformedTexts) {
  // The shortest frame is 14 characters: '#', twelve letters for six bytes, and CR.
  const char* kBad[] = {
      "#HGHGROTVRSI\r",      // 13 characters
      "HGHGROTVRSIQX\r",     // no '#'
      "#HGHGROTVRSIQ",       // no CR
      "#HGHGROTVRSIQQ\r",    // odd letter count
      "#HGHGROTWRSIQ\r",     // letter outside G..V
      "#HGHHROTVRSIQ\r",     // length nibble 1 without the data byte
  };
  for (const char* text : kBad) EXPECT_FALSE(DecodeFrameText(text)) << text;
}

TEST(SimCodec, ParseChecksCrcAndLength) {
  bool crcOk = false;
  auto frame = ParseFrameBytes({0x10, 0x12, 0xB8, 0xDF, 0x00, 0x00, 0x5A, 0x43}, &crcOk);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(crcOk);
  EXPECT_TRUE(frame->IsRead());
  EXPECT_EQ(frame->data, (Bytes{0x00, 0x00}));
  // The last byte is 0x2B where the checksum needs 0x2A. crcOk was true before, so the false must
  // come from this call.
  ParseFrameBytes({0x10, 0x10, 0xB8, 0xDF, 0xBC, 0x2B}, &crcOk);
  EXPECT_FALSE(crcOk);
}

TEST(SimCodec, AddressesInBothLengths) {
  EXPECT_EQ(EncodeAddress(255, 8).byte0, 0xFF);
  EXPECT_EQ(EncodeAddress(255, 8).flagBits, 0x00);
  // The upper eight bits of an 11-bit address go to byte0 and the lower three to the top of the
  // flags. Decoding 0x9A with 0x40 gives 154 * 8 + 2 = 1234.
  EXPECT_EQ(EncodeAddress(2047, 11).byte0, 0xFF);
  EXPECT_EQ(EncodeAddress(2047, 11).flagBits, 0xE0);
  EXPECT_EQ(DecodeAddress(0x9A, 0x40 | kRequestBit, 11), 1234);
  EXPECT_EQ(DecodeAddress(0x10, kRequestBit, 8), 16);
  // Address bits in the flags are invalid with 8-bit addresses.
  EXPECT_EQ(DecodeAddress(0x10, 0x20, 8), -1);
}

TEST(SimCodec, Float24DropsTheLowByte) {
  EXPECT_EQ(PackFloat24(12.5f), (std::array<std::uint8_t, 3>{0x41, 0x48, 0x00}));
  EXPECT_EQ(PackFloat24(0.1f), (std::array<std::uint8_t, 3>{0x3D, 0xCC, 0xCC}));
  const std::uint8_t bytes[] = {0x3D, 0xCC, 0xCC};
  // 0.1f is 0x3DCCCCCD; without its low byte it is slightly smaller, which the last check relies
  // on.
  EXPECT_EQ(UnpackFloat24(bytes), ToFloat24(0.1));
  EXPECT_LT(ToFloat24(0.1), 0.1f);  // truncated, not rounded
}

}  // namespace
}  // namespace vkdsim
