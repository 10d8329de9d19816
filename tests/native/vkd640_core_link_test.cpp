// The VKD640's and VKD750's link data, Windows-free: the value rounding before packing, the
// decimals of replies, the refused writes' limits, the parameter table of both programs.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/value_codec.h"
#include "vkd640_link_model.h"
#include "vkd640_records.h"

namespace {

// Checks the link data of two instrument models against fixed expectations: the single a typed
// value is packed into, the decimals chosen for a reply, the texts for PV's sentinel bytes, and
// the mnemonic, format and control kind of the table's records. The fixture selects the VKD640
// model and resets the link state before each of its tests, because both are global. The packing
// tests put texts into WorkTable, describe the write in Request, call PackValueBytes and read the
// result from Values. The record tests need no such preparation and read the tables of both models
// directly.
class Vkd640LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vkd640::UseLinkModel();
    ResetLinkState();
  }

  static void SetWorkValue(int record, const char* text) { CopyRecordText(WorkTable[record].value, text); }

  // The single that a write of `text` to `record` packs, with the working dP `dp`.
  static float Packed(int record, const char* text, const char* dp) {
    SetWorkValue(vkd640::kDecimalPoint, dp);
    SetWorkValue(record, text);
    // PackValueBytes takes no arguments: the record, its format and the absence of an index reach
    // it through Request, so all four fields are set before each call.
    Request.ChannelTag = vkd640::kNoIndexTag;
    Request.CurrentParamIndex = record;
    Request.NameParamIndex = record;
    Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[record].format);
    PackValueBytes();
    return Values.PackedValue;
  }
};

struct RoundingCase {
  const char* what;
  int record;
  const char* typed;
  const char* dp;
  double packed;  // the single it becomes, as a double
};

TEST_F(Vkd640LinkTest, ValuesAreNudgedUpBeforePacking) {
  // The expectations repeat the arithmetic step by step: the typed single and the nudge, itself a
  // single, are widened to double, added, and only the sum is rounded back. Adding in single
  // precision could differ in the last bit, and the comparison is exact. For db typed 19.99 with
  // dP 1 that is 19.99 + 0.005 - 0.0048 = 19.9902; with dP 2 both steps are ten times smaller, so
  // 1.999 becomes 1.99902.
  const RoundingCase cases[] = {
      {"KU below the band", 15, "0.4994", "1", double(0.4994f)},
      {"KU at the band's top", 15, "2.000", "1", 2.0},
      {"KU inside the band", 15, "1.234", "1", double(float(double(1.234f) + double(0.0005f)))},
      {"KU typed 0.4995 is a single above it", 15, "0.4995", "1", double(float(double(0.4995f) + double(0.0005f)))},
      {"db below its ceiling", 34, "5.0", "1", double(float(5.0 + double(0.005f)))},
      {"db past its ceiling", 34, "19.99", "1",
       double(float(double(19.99f) + double(0.005f) - double(0.0048f)))},
      {"db with dP 2", 34, "1.999", "2", double(float(double(1.999f) + double(0.0005f) - double(0.00048f)))},
      {"Fb with dP 0", 17, "12", "0", 12.0},
      {"Fb with dP 1", 17, "12.3", "1", double(float(double(12.3f) + double(0.005f)))},
      {"HYSt with dP 2", 28, "1.25", "2", double(float(double(1.25f) + double(0.0005f)))},
      {"P with dP 3", 31, "1.25", "3", double(float(double(1.25f) + double(0.00005f)))},
      {"LbAb with dP 7", 42, "10.0", "7", 10.0},
      {"AL-H with dP 1", 23, "0.5", "1", double(float(0.5 + double(0.005f)))},
      {"SP is never nudged", 3, "12.3", "1", double(12.3f)},
  };
  for (const RoundingCase& c : cases)
    EXPECT_EQ(double(Packed(c.record, c.typed, c.dp)), c.packed) << c.what;

  // About 19.9902 and 5.005, as the instrument shows them.
  EXPECT_NEAR(Packed(34, "19.99", "1"), 19.9902, 1e-4);
  EXPECT_NEAR(Packed(34, "5.0", "1"), 5.005, 1e-6);
  EXPECT_NEAR(Packed(15, "1.234", "1"), 1.2345, 1e-6);
  // Exact equality is right here: 0.4995 + 0.0005 rounds to 0.5, which a single holds without
  // error.
  EXPECT_EQ(Packed(15, "0.4995", "1"), 0.5f);
}

TEST_F(Vkd640LinkTest, TheVkd750PacksValuesAsTyped) {
  // Replaces the model that SetUp selected; the next test's SetUp brings the VKD640 back. The
  // inputs below are nudged under that model, so an unchanged single shows the difference.
  vkd640::UseVkd750LinkModel();
  EXPECT_EQ(Packed(15, "1.234", "1"), 1.234f);   // KU
  EXPECT_EQ(Packed(34, "19.99", "1"), 19.99f);   // db
  EXPECT_EQ(Packed(17, "12.3", "1"), 12.3f);     // Fb
}

TEST_F(Vkd640LinkTest, ReplyDecimalsFollowDpOrTheRecordsOwn) {
  // Record 9 is the first block's dP and 110, which is 9 + 101, the second block's. They get
  // different values so that a reply using the wrong one shows.
  SetWorkValue(9, "2");
  SetWorkValue(110, "1");
  struct Case {
    int record;
    uint16_t tag;
    int decimals;
  };
  // Record 3 with tag 0 follows record 9 and gets 2 decimals; with tag 1 it follows record 110 and
  // gets 1. Records 15 and 116, twins 101 apart, keep three decimals whichever dP is in force.
  const Case cases[] = {
      {1, 3, 2},   {2, 3, 2},   {3, 3, 2},   {6, 3, 1},   {32, 3, 1},  {58, 3, 1},  {85, 3, 1},
      {15, 3, 3},  {83, 3, 3},  {16, 3, 0},  {86, 3, 0},  {75, 3, 0},  {78, 3, 0},  {87, 3, 2},
      {3, 0, 2},   {3, 1, 1},   {116, 1, 3}, {117, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Float24Decimals(c.record, c.tag), c.decimals) << c.record;
}

TEST_F(Vkd640LinkTest, OnlyPvHasSentinels) {
  // Starts false, so the later check proves that the call set it. The argument is optional: the
  // other calls pass null.
  bool colourRecord = false;
  EXPECT_STREQ(SentinelTextFor(1, 0xF0, &colourRecord), "ош. вычисл.");
  EXPECT_TRUE(colourRecord);
  EXPECT_STREQ(SentinelTextFor(1, 0xFD, nullptr), "ош. на входе");
  EXPECT_STREQ(SentinelTextFor(1, 0xFE, nullptr), "АЦП-связь");
  EXPECT_EQ(SentinelTextFor(2, 0xF0, nullptr), nullptr);  // LuPV is a number
}

TEST(Vkd640Records, BothProgramsCarryTheTableWithItsTwins) {
  // Mnemonics are stored padded with blanks to four characters, hence "PV  ". Twins lie 101
  // records apart: PV at 1 and 102, dP at 9 and 110, i2-1 at 78 and 179.
  const std::pair<int, const char*> named[] = {
      {0, "xxxx"},  {1, "PV  "},  {7, "in-t"},  {9, "dP  "},  {27, "CntL"}, {41, "LBA "}, {44, "A.LEn"},
      {50, "ver "}, {51, "dev "}, {56, "Attr"}, {59, "EdPt"}, {69, "toU1"}, {70, "toU2"}, {88, "ramP"},
      {89, "----"}, {100, "----"}, {101, "xxxx"}, {102, "PV  "}, {110, "dP  "}, {179, "i2-1"}, {180, "----"},
      {201, "----"},
  };
  for (const LinkModel* model : {&vkd640::LinkData, &vkd640::Vkd750LinkData}) {
    for (const auto& [record, mnemonic] : named)
      EXPECT_STREQ(model->records[record].mnemonic, mnemonic) << model->name << " record " << record;
    EXPECT_EQ(model->records[3].format, 3);
    EXPECT_EQ(model->records[41].format, 2);
    EXPECT_EQ(model->records[50].format, 8);
    EXPECT_EQ(model->records[52].format, 0);
    EXPECT_EQ(model->records[7].controlKind, ListControl);
    EXPECT_EQ(model->records[8].controlKind, FieldControl);
    EXPECT_EQ(model->records[88].controlKind, ListControl);
  }
  // The padding must not change the hash, or a name written plainly would not match the padded one
  // from the table.
  EXPECT_EQ(HashParamName("PV"), HashParamName("PV  "));
}

// Records 1..88 as the instrument's documentation lists them: mnemonic, wire format, control.
struct DocumentedRecord {
  // Written without the padding; Stored() adds it before a comparison.
  const char* mnemonic;
  int format;
  ControlKind control;
};
constexpr ControlKind E = FieldControl, L = ListControl;
constexpr DocumentedRecord kDocumented[] = {
    {"PV", 3, E}, {"LuPV", 3, E}, {"SP", 3, E}, {"r-S", 1, L}, {"At", 1, L}, {"o", 3, E}, {"in-t", 1, L},
    {"dPt", 1, E}, {"dP", 1, E}, {"in-L", 3, E}, {"in-H", 3, E}, {"SL-L", 3, E}, {"SL-H", 3, E}, {"SH", 3, E},
    {"KU", 3, E}, {"inF", 3, E}, {"Fb", 3, E}, {"An-L", 3, E}, {"An-H", 3, E}, {"Ev-1", 1, L}, {"ALt", 1, L},
    {"AL-d", 3, E}, {"AL-H", 3, E}, {"orEU", 1, L}, {"CP", 1, E}, {"vSP", 3, E}, {"CntL", 1, L}, {"HYSt", 3, E},
    {"onSt", 1, L}, {"onEr", 1, L}, {"P", 3, E}, {"i", 3, E}, {"d", 3, E}, {"db", 3, E}, {"oL-L", 3, E},
    {"oL-H", 3, E}, {"orL", 3, E}, {"mvEr", 3, E}, {"mvSt", 3, E}, {"mdSt", 1, L}, {"LBA", 2, E}, {"LbAb", 3, E},
    {"Addr", 2, E}, {"A.LEn", 1, L}, {"bPS", 1, L}, {"rSdL", 1, E}, {"LEn", 1, E}, {"PrtY", 1, E}, {"Sbit", 1, E},
    {"ver", 8, E}, {"dev", 8, E}, {"APLY", 0, E}, {"INIT", 0, E}, {"N.err", 2, E}, {"m.s.t.r.", 1, E},
    {"Attr", 1, E}, {"o-Ed", 3, E}, {"o.", 3, E}, {"EdPt", 1, L}, {"Stnd", 1, L}, {"kCLb", 3, E}, {"kXC", 3, E},
    {"E0", 2, E}, {"E1", 2, E}, {"E2", 2, E}, {"E3", 2, E}, {"E4", 2, E}, {"Corr", 1, E}, {"toU1", 1, L},
    {"toU2", 1, L}, {"wtv", 1, E}, {"CLbd", 1, L}, {"CLbS", 1, L}, {"wXC", 1, L}, {"i1-0", 3, E}, {"i1-1", 3, E},
    {"i2-0", 3, E}, {"i2-1", 3, E}, {"Pv_1", 3, E}, {"Pv_2", 3, E}, {"tA_1", 3, E}, {"tA_2", 3, E}, {"mv_1", 3, E},
    {"mv_2", 3, E}, {"vSP_", 3, E}, {"kPv0", 3, E}, {"koF", 3, E}, {"ramP", 1, L},
};

// A mnemonic shorter than four characters is stored padded with blanks.
std::string Stored(const char* mnemonic) {
  std::string text = mnemonic;
  // The length test matters: resizing without it would cut "m.s.t.r." down to "m.s.", while "PV"
  // correctly becomes "PV  ".
  if (text.size() < 4) text.resize(4, ' ');
  return text;
}

TEST(Vkd640Records, EveryRecordOfBothProgramsIsTheDocumentedOne) {
  // The loops below index the list up to entry 87, so a lost row has to stop the build instead of
  // reading past the end.
  static_assert(std::size(kDocumented) == 88);
  for (const LinkModel* model : {&vkd640::LinkData, &vkd640::Vkd750LinkData}) {
    SCOPED_TRACE(model->name);
    const RecordFacts* records = model->records;
    for (int r = 1; r <= 88; ++r) {
      // The list has no entry for record 0, so record r is described by entry r - 1.
      const DocumentedRecord& doc = kDocumented[r - 1];
      // The right side is a std::string, so the texts are compared and not the pointers.
      EXPECT_EQ(records[r].mnemonic, Stored(doc.mnemonic)) << "record " << r;
      EXPECT_EQ(records[r].format, doc.format) << "record " << r << " " << doc.mnemonic;
      EXPECT_EQ(records[r].controlKind, doc.control) << "record " << r << " " << doc.mnemonic;
    }
    // No parameter: the unused records, the second block's head and its tail.
    for (int r : {89, 95, 100, 180, 190, 201}) {
      // These are samples from the unused stretches; such a record still carries format 1 and the
      // field control.
      EXPECT_STREQ(records[r].mnemonic, "----") << "record " << r;
      EXPECT_EQ(records[r].format, 1) << "record " << r;
      EXPECT_EQ(records[r].controlKind, FieldControl) << "record " << r;
    }
    EXPECT_STREQ(records[0].mnemonic, "xxxx");
    EXPECT_STREQ(records[101].mnemonic, "xxxx");
    // Records 102..179 repeat 1..78.
    for (int r = 1; r <= 78; ++r) {
      // One entry serves two records: entry 0, PV, is checked at 1 above and at 102 here. Records
      // 79 to 88 have no twin, which is why this loop stops at 78.
      const DocumentedRecord& doc = kDocumented[r - 1];
      EXPECT_EQ(records[r + 101].mnemonic, Stored(doc.mnemonic)) << "record " << r + 101;
      EXPECT_EQ(records[r + 101].format, doc.format) << "record " << r + 101;
      EXPECT_EQ(records[r + 101].controlKind, doc.control) << "record " << r + 101;
    }
  }
}

}  // namespace
