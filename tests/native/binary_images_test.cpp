// The stored and exchanged binary images must come out byte for byte as the file formats
// give them, whatever the build's own struct layout.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "plotwin/chart_data_block.h"
#include "shell/config/config_image.h"

namespace {

// Copying into a vector lets EXPECT_EQ compare contents rather than pointers and print both byte
// lists on a mismatch.
std::vector<uint8_t> Bytes(const uint8_t* at, size_t n) { return {at, at + n}; }

TEST(ConfigImage, HeaderFieldsSitAtTheirOffsets) {
  ConfigHeader h;
  h.network.port = 3;
  h.network.baudRate = 9600;
  h.network.converter = 0;
  h.network.addressLength = 1;
  h.network.address = 2046;
  h.instrumentType = 12;
  h.pendingBaudRate = -1;
  h.unsupportedFirmware = 1;
  h.signature = 752020024;
  const ConfigHeaderImage img = SerializeConfigHeader(h);

  // Multi-byte fields are expected low byte first: 9600 is 0x2580, hence 80 25 00 00, and 2046 is
  // 0x07FE, hence FE 07 00 00. The 8 at offset 12 and the 0x7D00 at offset 72 are not assigned
  // above, so they have to appear without the caller setting them.
  struct { size_t offset; std::vector<uint8_t> bytes; } cases[] = {
      {0, {3, 0, 0, 0}},          {4, {0x80, 0x25, 0, 0}},      {12, {8, 0, 0, 0}},
      {20, {0, 0, 0, 0}},         {24, {1, 0, 0, 0}},           {28, {0xFE, 0x07, 0, 0}},
      {32, {12, 0, 0, 0}},        {40, {0xFF, 0xFF, 0xFF, 0xFF}}, {60, {1, 0, 0, 0}},
      {72, {0x00, 0x7D, 0, 0}},   {76, {1, 0, 0, 0}},
      {ConfigSignatureOffset, {0x38, 0xEA, 0xD2, 0x2C}},  // 752020024
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bytes(img.data() + c.offset, 4), c.bytes) << "offset " << c.offset;

  const ConfigHeader back = ParseConfigHeader(img.data());
  // Comparing images instead of structs leaves struct padding out of the result, while a field
  // that parsing loses or alters still shows up as different bytes.
  EXPECT_EQ(SerializeConfigHeader(back), img);
}

TEST(ConfigImage, RecordImageKeepsEveryByteOfTheRecord) {
  ParamRecord r{};
  r.format = 3;
  r.index = 7;
  r.reserved = 0xA1B2C3D4;
  r.name = 0x11223344;  // carried through the file as it stands
  // Fifteen characters and the terminator make exactly 16 bytes, so the value field is filled to
  // its end and the next field must start at offset 32.
  std::memcpy(r.value, "123456789ABCDEF", 16);
  std::memcpy(r.owner, "1\0xy", 4);  // bytes after the terminator are kept too
  r.ownerColour = 0x00FF00;
  std::memcpy(r.edit, "0", 2);
  r.editColour = 0xA9FFFF;
  r.valueColour = 0xFF00FF;
  r.controlKind = 4;

  const ParamRecordImage img = SerializeParamRecord(r);
  EXPECT_EQ(Bytes(img.data() + 0, 4), (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_EQ(Bytes(img.data() + 12, 4), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(0, std::memcmp(img.data() + 16, "123456789ABCDEF", 16));
  EXPECT_EQ(0, std::memcmp(img.data() + 32, "1\0xy", 4));
  EXPECT_EQ(Bytes(img.data() + 36, 4), (std::vector<uint8_t>{0x00, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(img[40], '0');
  EXPECT_EQ(Bytes(img.data() + 52, 4), (std::vector<uint8_t>{4, 0, 0, 0}));

  EXPECT_EQ(SerializeParamRecord(ParseParamRecord(img.data())), img);
}

TEST(ConfigImage, FileIsHeaderThenTheRecordsInOrder) {
  ConfigHeader h;
  h.signature = 752020024;
  static ParamTable records{};
  for (int i = 0; i < kRecordCount; ++i) records[i].index = uint32_t(i);
  CopyRecordText(records[201].value, "last");

  const ConfigFileImage img = SerializeConfigFile(h, records);
  // 84 header bytes plus 202 records of 56 bytes: 84 + 11312 = 11396.
  ASSERT_EQ(img.size(), 11396u);
  EXPECT_EQ(Bytes(img.data() + 80, 4), (std::vector<uint8_t>{0x38, 0xEA, 0xD2, 0x2C}));
  EXPECT_EQ(img[84 + 56 * 5 + 4], 5);  // record 5's own number
  // A length of 5 takes in the terminator after "last". Record 201 is the final one, so this also
  // checks the position of the table's end.
  EXPECT_EQ(0, std::memcmp(img.data() + 84 + 56 * 201 + 16, "last", 5));

  static ParamTable back{};
  ParseParamTable(img.data() + ConfigHeaderSize, back);
  EXPECT_EQ(0, std::memcmp(back.data(), records.data(), sizeof records));
}

TEST(ChartImage, BlockIsElevenRecordsOfThirtyTwoBytes) {
  ChartDataBlock b;
  b.Header.SentinelX = -DBL_MAX;
  b.Header.SentinelY = -DBL_MAX;
  b.Header.Decimals = 2;
  b.Header.PointCount = 10;
  for (int i = 0; i < ChartMaxPoints; ++i) {
    b.Points[i].X = i * 1.5;
    b.Points[i].Y = -i;
    b.Points[i].PointIndex = i + 1;
    b.Points[i].PointColour = 0x0000FF;
  }
  const ChartDataImage img = SerializeChartDataBlock(b);
  ASSERT_EQ(img.size(), 352u);
  // -DBL_MAX is 0xFFEFFFFFFFFFFFFF as an IEEE double; stored low byte first, the EF comes next to
  // last.
  const std::vector<uint8_t> minusMax{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xFF};
  EXPECT_EQ(Bytes(img.data() + 0, 8), minusMax);
  EXPECT_EQ(Bytes(img.data() + 8, 8), minusMax);
  EXPECT_EQ(Bytes(img.data() + 16, 4), (std::vector<uint8_t>{2, 0, 0, 0}));
  // The header loop above sets no colour, yet the image must carry 0x00FFFFFF at this offset.
  EXPECT_EQ(Bytes(img.data() + 24, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0}));
  EXPECT_EQ(Bytes(img.data() + 28, 4), (std::vector<uint8_t>{10, 0, 0, 0}));
  // Point 2 (record 2): X = 1.5, Reserved1 = 1, PointIndex = 2, colour red.
  const uint8_t* p2 = img.data() + 2 * 32;
  // 1.5 is 0x3FF8000000000000, so F8 3F ends the low-byte-first form. Record 0 is the header,
  // which is why Points[1] lies at 2 * 32.
  EXPECT_EQ(Bytes(p2, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  EXPECT_EQ(Bytes(p2 + 16, 4), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(Bytes(p2 + 20, 4), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_EQ(Bytes(p2 + 24, 4), (std::vector<uint8_t>{0xFF, 0, 0, 0}));

  EXPECT_EQ(SerializeChartDataBlock(ParseChartDataBlock(img.data())), img);
}

}  // namespace
