#include <gtest/gtest.h>

#include <cmath>

#include "link/frame_codec.h"
#include "link/text_codepage.h"
#include "link/value_codec.h"
#include "link_test_fixture.h"

namespace {

struct Float24Case {
  float value;
  uint8_t bytes[3];
};

TEST(Float24, PacksTheThreeHighBytesWithoutRounding) {
  const Float24Case cases[] = {
      {12.5f, {0x41, 0x48, 0x00}},
      {0.1f, {0x3D, 0xCC, 0xCC}},  // 0x3DCCCCCD: the low byte is dropped
      {-1.0f, {0xBF, 0x80, 0x00}},
      {0.0f, {0x00, 0x00, 0x00}},
  };
  for (const Float24Case& c : cases) {
    uint8_t out[3];
    FloatToFloat24(c.value, out);
    EXPECT_EQ(0, std::memcmp(out, c.bytes, 3)) << c.value;
  }
  const uint8_t twelveAndAHalf[3] = {0x41, 0x48, 0x00};
  EXPECT_EQ(Float24ToFloat(twelveAndAHalf), 12.5f);
}

// A value text carries a number only whole: blanks around it aside, within the nine characters
// the packing takes, a plain whole number for the byte and 16-bit formats, a plain decimal with a
// point for Float24, whatever the C locale.
TEST(ValueText, OnlyAPlainNumberOfItsFormatIsRead) {
  constexpr uint8_t B = ValueFormat::Byte, W = ValueFormat::Unsigned16, F = ValueFormat::Float24,
                    P = ValueFormat::Float24Padded;
  struct Case {
    uint8_t format;
    const char* text;
    bool read;
    double number;
  };
  const Case cases[] = {
      {F, "12.5", true, 12.5},
      {F, "  -0.1", true, double(-0.1f)},
      {F, "+3", true, 3},
      {F, "5.", true, 5},
      {F, ".5", true, 0.5},
      {F, "7 ", true, 7},
      {F, "123456789", true, double(123456789.0f)},
      {P, "-2.25", true, -2.25},
      {F, "", false, 0},
      {F, " ", false, 0},
      {F, "abc", false, 0},
      {F, "1e3", false, 0},
      {F, "12abc", false, 0},
      {F, "7.25xyz", false, 0},
      {F, "1.2.3", false, 0},
      {F, "12,5", false, 0},  // a comma only once NormalizeDecimalPoint made it a point
      {F, "1 2", false, 0},
      {F, "-", false, 0},
      {F, ".", false, 0},
      {F, "inf", false, 0},
      {F, "nan", false, 0},
      {F, "0x10", false, 0},
      {F, "1234567890", false, 0},  // the packing would take 123456789
      {F, "    12345", true, 12345},
      {F, "     12345", false, 0},
      {B, "255", true, 255},
      {B, " 7 ", true, 7},
      {B, "-1", true, -1},  // a number: whether it fits the byte is ValueFitsFormat's
      {B, "5.0", false, 0},
      {B, "1e3", false, 0},
      {B, "12abc", false, 0},
      {B, "", false, 0},
      {W, "70000", true, 70000},
      {W, "abc", false, 0},
      {ValueFormat::ReversedText8, "12", false, 0},
      {ValueFormat::Command, "1", false, 0},
  };
  for (const Case& c : cases) {
    double number = -99;
    EXPECT_EQ(ReadValueText(c.format, c.text, &number), c.read) << int(c.format) << " \"" << c.text << "\"";
    EXPECT_EQ(number, c.number) << int(c.format) << " \"" << c.text << "\"";
  }

  char text[32];
  FormatFixed(text, sizeof text, 12.5, 3);
  EXPECT_STREQ(text, "12.500");
}

// What each record's wire form carries, as the write will pack it.
TEST_F(LinkTest, AValueFitsItsFormatOnlyAsANumberItsWireFormCarries) {
  struct Case {
    int record;
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {7, "254", true},    // in.t: the list index + 1 goes on the line
      {7, "255", false},
      {7, "abc", false},
      {41, "65535", true},  // LBA, unsigned 16-bit
      {41, "65536", false},
      {41, "", false},
      {3, "12,5", true},  // SP: its comma becomes a point before it is packed
      {3, "1e3", false},
      {3, " ", false},
      {50, "V02.0025", true},  // read-only text: no number to carry
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueFitsFormat(c.record, static_cast<uint8_t>(ParamInfoTable[c.record].format), c.text), c.fits)
        << c.record << " \"" << c.text << "\"";
}

TEST_F(LinkTest, WritePacksValueTextByFormat) {
  struct Case {
    int record;
    const char* text;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {7, "5", {6}},                    // in.t: list index + 1
      {108, "0", {1}},                  // in.t of input 2
      {9, "300", {0}},                  // outside a byte: nothing packed
      {41, "1000", {0x03, 0xE8}},       // LBA, unsigned 16-bit
      {3, "12.5", {0x41, 0x48, 0x00}},  // SP, Float24
      {3, "12,5", {0x41, 0x48, 0x00}},  // a decimal comma is taken as a point
      {3, "0.1", {0x3D, 0xCC, 0xCC}},
      {50, "V02.0025", {0, 0, 0, 0, 0, 0, 0, 0}},  // read-only text: nothing packed
  };
  for (const Case& c : cases) {
    PrepareRequest(c.record, '!');
    SetWorkValue(c.record, c.text);
    ASSERT_EQ(BuildRequestFrame(0, WriteOperation), FrameBuilt) << c.text;
    const auto frame = BuiltFrame();
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 4, frame.begin() + 4 + c.data.size()), c.data) << c.text;
  }
  // The comma stays a point in the table, as sent.
  EXPECT_STREQ(WorkTable[3].value, "0.1");
  EXPECT_EQ(Values.PackedValue, 0.1f);
}

TEST_F(LinkTest, CommaIsNormalisedOnlyForFloat24Records) {
  SetWorkValue(41, "1,5");
  Request.CurrentParamIndex = 41;
  NormalizeDecimalPoint();
  EXPECT_STREQ(WorkTable[41].value, "1,5");
  SetWorkValue(3, "1,5,5");
  Request.CurrentParamIndex = 3;
  NormalizeDecimalPoint();
  EXPECT_STREQ(WorkTable[3].value, "1.5,5");
}

// A reply frame with `data` (the index bytes included) for the value decoder.
std::vector<uint8_t> ReplyWithData(std::vector<uint8_t> data) {
  std::vector<uint8_t> frame = {0x10, static_cast<uint8_t>(data.size()), 0, 0};
  frame.insert(frame.end(), data.begin(), data.end());
  frame.resize(kMaxFrameBytes);
  return frame;
}

std::string Decode(int record, uint16_t tag, std::vector<uint8_t> data) {
  const auto frame = ReplyWithData(data);
  char text[200] = {};
  const int n = static_cast<int>(data.size());
  if (!DecodeValueText(record, static_cast<uint8_t>(ParamInfoTable[record].format), tag, frame.data(), n,
                       IndexBytesForTag(tag), text, sizeof text))
    return "<none>";
  return text;
}

TEST_F(LinkTest, ValueTextOfReplies) {
  SetWorkValue(9, "1");
  SetWorkValue(110, "2");
  EXPECT_EQ(Decode(3, '!', {0x41, 0x48, 0x00}), "12.5");
  EXPECT_EQ(Decode(7, '!', {6}), "5");              // in.t: byte - 1
  EXPECT_EQ(Decode(7, 0, {6, 0, 0}), "5");          // the index follows the value
  EXPECT_EQ(Decode(41, '!', {0x03, 0xE8}), "1000");
  EXPECT_EQ(Decode(50, '!', {'5', '2', '0', '0', '.', '2', '0', 'V'}), "V02.0025");
  EXPECT_EQ(Decode(52, '!', {}), "<none>");         // a command makes no text
  SetWorkValue(9, "3");
  EXPECT_EQ(Decode(3, '!', {0x41, 0x48, 0x00}), "12.500");
}

struct DecimalsCase {
  int record;
  uint16_t tag;
  int decimals;
};

TEST_F(LinkTest, Float24DecimalsFollowTheModelRules) {
  SetWorkValue(9, "1");    // dP of input 1
  SetWorkValue(110, "2");  // dP of input 2
  const DecimalsCase cases[] = {
      {1, '!', 1},      // PV follows dP of input 1
      {102, ',', 2},    // PV of input 2 follows dP of input 2
      {3, '!', 1},      // SP
      {3, 1, 2},        // a second-input request
      {15, '!', 3},     // KU keeps its own
      {16, 0, 0},       // inF
      {87, '!', 2},     // koF
      {6, '!', 1},      // o
      {116, 1, 3},      // KU of input 2
      {117, 1, 0},      // inF of input 2
      {185, 4, 1},      // graph point: dP of input 1 whatever the tag
      {185, 1, 1},
      {176, 5, -1},     // no rule for this combination
  };
  for (const DecimalsCase& c : cases) EXPECT_EQ(Float24Decimals(c.record, c.tag), c.decimals) << c.record;

  // A dP outside 0..3 makes no choice; the text then has the fallback.
  SetWorkValue(9, "7");
  EXPECT_EQ(Float24Decimals(3, '!'), -1);
  EXPECT_EQ(Float24Decimals(15, '!'), 3);
  EXPECT_EQ(Decode(3, '!', {0x41, 0x48, 0x00}), "12.500");
}

TEST_F(LinkTest, SentinelsOfTheReadings) {
  bool colourRecord = false;
  const char* text = SentinelTextFor(1, 0xF0, &colourRecord);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "ош. вычисл.");
  EXPECT_TRUE(colourRecord);
  EXPECT_STREQ(SentinelTextFor(103, 0xFE, nullptr), "АЦП-связь");
  EXPECT_STREQ(SentinelTextFor(2, 0xF7, nullptr), "дат. откл.");
  EXPECT_STREQ(SentinelTextFor(102, 0xFD, nullptr), "ош. на входе");
  EXPECT_EQ(SentinelTextFor(3, 0xF0, nullptr), nullptr);  // SP has none
  EXPECT_EQ(SentinelTextFor(1, 0x41, nullptr), nullptr);
}

TEST_F(LinkTest, AttributeReplyByteByHashedRecord) {
  EXPECT_EQ(AttributeFromReplyByte(56, 3), 3);
  EXPECT_EQ(AttributeFromReplyByte(55, 3), 1);
  EXPECT_EQ(AttributeFromReplyByte(157, 2), 0);
  EXPECT_EQ(AttributeFromReplyByte(3, 1), -1);
  EXPECT_TRUE(AttributeIsOwner(55));
  EXPECT_FALSE(AttributeIsOwner(56));
}

TEST(Codepage, RussianTextsTakeOneBytePerCharacter) {
  const std::string single = Utf8ToCp1251("ош. вычисл.");
  EXPECT_EQ(single.size(), 11u);
  EXPECT_EQ(static_cast<unsigned char>(single[0]), 0xEE);
  EXPECT_EQ(Cp1251ToWide(single.c_str()), L"ош. вычисл.");
  EXPECT_EQ(Cp1251ToWide(Utf8ToCp1251("Ёё АЯая").c_str()), L"Ёё АЯая");
  EXPECT_EQ(Utf8ToCp1251("€"), "?");
  EXPECT_EQ(Utf8ToWide("Ошибка"), L"Ошибка");
}

}  // namespace
