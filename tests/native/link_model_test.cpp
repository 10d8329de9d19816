/*
 * Checks the link layer's VKD752 tables, cached key values, reference texts and error log against
 * fixed expectations. The code under test keeps its state in globals such as Request, Report and
 * ErrorLog, so the tests set those, call into the link code and read them back. LinkTest selects
 * the model and resets the link state before each test; ErrorLogTest adds an empty log and a path.
 * An append turns the current record and an error into a line in memory, and a separate write puts
 * the text on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "link/error_log.h"
#include "link_test_fixture.h"
#include "vkd752_records.h"

namespace {

struct RecordCase {
  int record;
  const char* mnemonic;
  uint32_t format;
  uint32_t kind;
};

// A mnemonic alone does not pick a record: PV stands at 1 and 102, Sqr at 20 and 121, both pairs
// 101 apart. The comparison is exact, so the blanks in "PV  " count.
TEST_F(LinkTest, Vkd752RecordListWithTwins) {
  const RecordCase cases[] = {
      {0, "xxxx", 0, FieldControl},     {1, "PV  ", 3, FieldControl},   {20, "Sqr", 1, ListControl},
      {44, "A.LEn", 1, ListControl},    {50, "ver ", 8, FieldControl},  {52, "APLY", 0, FieldControl},
      {55, "m.s.t.r.", 1, FieldControl}, {93, "V.tOF", 1, FieldControl}, {100, "----", 1, FieldControl},
      {101, "xxxx", 0, FieldControl},   {102, "PV  ", 3, FieldControl}, {108, "in.t", 1, ListControl},
      {119, "An-L", 3, FieldControl},   {121, "Sqr", 1, ListControl},   {126, "CP  ", 1, FieldControl},
      {131, "onEr", 1, ListControl},    {157, "Attr", 1, FieldControl}, {164, "E0  ", 2, FieldControl},
      {169, "Corr", 1, FieldControl},   {176, "SEt.P", 3, FieldControl}, {179, "----", 3, FieldControl},
      {180, "----", 1, FieldControl},   {181, "X   ", 3, FieldControl}, {190, "X   ", 3, FieldControl},
      {191, "Y   ", 3, FieldControl},   {200, "Y   ", 3, FieldControl}, {201, "----", 1, FieldControl},
  };
  for (const RecordCase& c : cases) {
    EXPECT_STREQ(ParamMnemonic(c.record), c.mnemonic) << c.record;
    EXPECT_EQ(ParamInfoTable[c.record].format, c.format) << c.record;
    EXPECT_EQ(ParamInfoTable[c.record].controlKind, c.kind) << c.record;
    EXPECT_EQ(ParamInfoTable[c.record].index, static_cast<uint32_t>(c.record));
  }
  // Indexes just below and just past the table give an empty string, not null, which EXPECT_STREQ
  // would tell apart.
  EXPECT_STREQ(ParamMnemonic(-1), "");
  EXPECT_STREQ(ParamMnemonic(kRecordCount), "");
}

TEST_F(LinkTest, InitialColoursAndKeyValues) {
  for (int r = 0; r < kRecordCount; ++r) {
    // The second three are the first three plus 101: 0, 52 and 53 become 101, 153 and 154.
    const bool none = r == 0 || r == 52 || r == 53 || r == 101 || r == 153 || r == 154;
    const uint32_t expected = none ? 0u : static_cast<uint32_t>(PlainColour);
    EXPECT_EQ(ParamInfoTable[r].valueColour, expected) << r;
    EXPECT_EQ(ParamInfoTable[r].editColour, expected) << r;
    EXPECT_EQ(ParamInfoTable[r].ownerColour, expected) << r;
  }
  EXPECT_EQ(KeyParamCache[vkd752::kInputType], 16);
  EXPECT_EQ(KeyParamCache[vkd752::kInputType2], 16);
  EXPECT_EQ(KeyParamCache[vkd752::kGraphPointCount], 1);
  EXPECT_EQ(KeyParamCache[vkd752::kOutputKind], 0);
  EXPECT_EQ(Request.ChannelTag, '!');
}

TEST_F(LinkTest, KeyValuesRefreshedByRepliesOnlyForTheirRecords) {
  UpdateKeyParamFromReply(vkd752::kGraphPointCount, "7");
  UpdateKeyParamFromReply(vkd752::kLoopBreakTime, "120");
  UpdateKeyParamFromReply(vkd752::kOutputKind, "1");  // refreshed by others, not by replies
  EXPECT_EQ(KeyParamCache[vkd752::kGraphPointCount], 7);
  EXPECT_EQ(KeyParamCache[vkd752::kLoopBreakTime], 120);
  EXPECT_EQ(KeyParamCache[vkd752::kOutputKind], 0);
}

TEST_F(LinkTest, ReferenceTextsCompareUnequalUntilConfirmed) {
  // A reference that was never set differs even from an empty text, so an empty value cannot pass
  // for a confirmed one. Setting the value reference leaves the owner reference unset.
  EXPECT_FALSE(ReferenceValueEquals(3, ""));
  EXPECT_FALSE(ReferenceEditEquals(3, ""));
  SetReferenceValue(3, "30.0");
  EXPECT_TRUE(ReferenceValueEquals(3, "30.0"));
  // The comparison is by characters, not by number.
  EXPECT_FALSE(ReferenceValueEquals(3, "30.00"));
  EXPECT_FALSE(ReferenceOwnerEquals(3, ""));
  SetReferenceValue(4, "0123456789abcdefXYZ");  // cut to the field
  EXPECT_TRUE(ReferenceValueEquals(4, "0123456789abcde"));
  ForgetReferenceTable();
  EXPECT_FALSE(ReferenceValueEquals(3, "30.0"));
}

TEST_F(LinkTest, SavedSelectionLivesInValueBytes12To15) {
  // Value bytes 12 to 15 double as an int32_t, so a write of more than 12 bytes to this value
  // changes the selection too.
  SetSavedSelection(4, 3);
  EXPECT_EQ(SavedSelection(4), 3);
  int32_t raw;
  std::memcpy(&raw, ParamInfoTable[4].value + 12, 4);
  EXPECT_EQ(raw, 3);
}

class ErrorLogTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ErrorLog.Reset();
    // The non-empty path switches appending on; TearDown clears it so that later tests do not log.
    ErrorLogPath = L"errors.log";
  }
  void TearDown() override {
    ErrorLogPath.clear();
    ErrorLog.Reset();
  }
};

TEST_F(ErrorLogTest, LinesCarryMnemonicAndMessageInOrder) {
  ::Run.ExitState = 2;
  Request.CurrentParamIndex = 3;
  // A stored error text goes into the line and is then used up. The next appends find none, so the
  // code picks the message: 1202 gives that of 202 with (Attr) added.
  Report.LastErrorText = L"EACC Редактирование параметра запрещено.   Параметр - SP   ";
  AppendErrorLogLine(0);
  EXPECT_TRUE(Report.LastErrorText.empty());
  EXPECT_EQ(::Run.ExitState, 2);

  Request.CurrentParamIndex = 1;
  AppendErrorLogLine(202);
  EXPECT_EQ(::Run.ExitState, 2) << "the exit state is the program's to set";
  AppendErrorLogLine(1202);

  EXPECT_EQ(ErrorLog.fileName, L"errors.log");
  EXPECT_EQ(ErrorLog.text,
            L"SP  :  EACC Редактирование параметра запрещено.   Параметр - SP   \r\n"
            L"PV  :  Нет ответа от прибора.\r\n"
            L"PV  :  Нет ответа от прибора. (Attr)\r\n");
}

TEST_F(ErrorLogTest, FileIsWrittenOnceInWindows1251AndReplacesAnOldOne) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vkd-elog-test.log";
  { std::ofstream old(file); old << "an older and much longer log that must not survive\n"; }
  ErrorLogPath = file.wstring();
  Request.CurrentParamIndex = 1;
  AppendErrorLogLine(202);

  ErrorLog.WriteLogFile();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "Нет" in Windows-1251 is CD E5 F2.
  EXPECT_EQ(bytes, "PV  :  \xCD\xE5\xF2 \xEE\xF2\xE2\xE5\xF2\xE0 \xEE\xF2 \xEF\xF0\xE8\xE1\xEE\xF0\xE0.\r\n");
  EXPECT_TRUE(ErrorLog.fileName.empty());  // written once

  std::filesystem::remove(file);
  ErrorLog.WriteLogFile();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ErrorLogTest, NothingWithoutLogPath) {
  ErrorLogPath.clear();
  ::Run.ExitState = 202;
  // Without a path the append leaves this text stored, whereas with one it would empty it.
  Report.LastErrorText = L"message kept";
  AppendErrorLogLine(202);
  EXPECT_EQ(::Run.ExitState, 202);
  EXPECT_EQ(Report.LastErrorText, L"message kept");
  EXPECT_TRUE(ErrorLog.text.empty());
}

}  // namespace
