// Read all, write all and write changed of the VKD740 under the progress dialog, against a
// simulated two-input meter (base address 20, 8-bit) on COM30: the requests of both inputs for
// their types, the bar, the texts with the input's digit and the pauses.
//
// The expected requests come from the VKD740's sequence as its documentation lists it, not
// from the program's own table.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "family_bulk_fixture.h"
#include "io_pages.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_run.h"
#include "shell/transfer/transfer_error_log.h"
#include "utf8.h"
#include "vkd740_bulk.h"
#include "vkd740_config_file.h"
#include "vkd740_link_model.h"
#include "vkd742_records.h"

using namespace familybulk;
using bulktest::Watch;

namespace {

constexpr int kSimAddress = 20;

// --- the sequence as documented ---------------------------------------------

enum When { Always, Sensor, Signal };

struct DocStep {
  const char* name;
  int input;  // 1, 2; 0 for a parameter without index
  When when;
};

// Read all, steps 1..31; write all runs steps 1..27.
const DocStep kSteps[] = {
    {"rESt", 0, Always},
    {"in.t", 1, Always}, {"dPt", 1, Sensor}, {"iLU", 1, Always}, {"dP", 1, Signal}, {"in.L", 1, Signal},
    {"in.H", 1, Signal}, {"Sqr", 1, Signal}, {"SH", 1, Always}, {"KU", 1, Always}, {"Fb", 1, Always},
    {"inF", 1, Always},
    {"in.t", 2, Always}, {"dPt", 2, Sensor}, {"iLU", 2, Always}, {"dP", 2, Signal}, {"in.L", 2, Signal},
    {"in.H", 2, Signal}, {"Sqr", 2, Signal}, {"SH", 2, Always}, {"KU", 2, Always}, {"Fb", 2, Always},
    {"inF", 2, Always},
    {"Addr", 0, Always}, {"A.LEn", 0, Always}, {"bPS", 0, Always}, {"rSdL", 0, Always},
    {"wxC", 0, Always}, {"EdPt", 0, Always}, {"oAPt", 0, Always}, {"wtPt", 0, Always},
};
constexpr int kWriteSteps = 27;

bool Holds(const DocStep& step, const int (&types)[2]) {
  if (step.when == Always) return true;
  const int type = types[step.input - 1];
  return step.when == Sensor ? type <= 20 : type >= 21 && type <= 25;
}

// Index 0 for input 1, 1 for input 2.
std::string Request(const DocStep& step) {
  return step.input ? std::string(step.name) + ":" + std::to_string(step.input - 1) : step.name;
}

// A value request and its edit attribute, for every step that holds, with `prefix` ("" read,
// "=" write).
std::vector<std::string> Expected(const int (&types)[2], int steps, const std::string& prefix) {
  std::vector<std::string> requests;
  for (int i = 0; i < steps; ++i) {
    if (!Holds(kSteps[i], types)) continue;
    requests.push_back(prefix + Request(kSteps[i]));
    requests.push_back(prefix + "@" + Request(kSteps[i]));
  }
  return requests;
}

const Bench kBench{vkd740::UseLinkModel, vkd740::ConfigFileData, vkd740::BulkTransfers, 30, kSimAddress,
                   L"vkd740_bulk_test.cfg"};

class Vkd740BulkTest : public FamilyBulkTest {
 protected:
  Vkd740BulkTest() : FamilyBulkTest(kBench) {}

  // Both input types in the instrument, cached the other way round: only what the run reads
  // can decide.
  void SetInputTypes(const int (&types)[2]) {
    for (int input = 0; input < 2; ++input) {
      sim_->Set("in.t", input, std::to_string(types[input]));
      sim_->Set("dP", input, "1");
      KeyParamCache[vkd742::kInputType + input * kSecondBlockOffset] = types[input] <= 20 ? 22 : 3;
    }
    for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"}) sim_->SetAttr(param, true, true);
    sim_->Set("bPS", "8");
    sim_->Set("Addr", std::to_string(kSimAddress));
  }
};

const std::wstring kReadAllDone = L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО";

TEST_F(Vkd740BulkTest, ReadAllFollowsEachInputsType) {
  struct Case {
    const char* what;
    int types[2];
  };
  const Case cases[] = {
      {"input 1 a sensor, input 2 a signal", {4, 24}},
      {"both signals", {21, 25}},
      {"both sensors", {0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInputTypes(c.types);
    PageReadMask[0] = 0;
    vkd742::UserAttrReadMask = vkd742::FactoryAttrReadMask = 0;
    EXPECT_EQ(RunDialog(ReadAllOperation).tokens, Expected(c.types, 31, ""));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{31});
    EXPECT_EQ(Watch.steps, 31);
    EXPECT_EQ(KeyParamCache[vkd742::kInputType], c.types[0]);
    EXPECT_EQ(KeyParamCache[vkd742::kInputType2], c.types[1]);
    EXPECT_EQ(PageReadMask[0], 0xFF);
    EXPECT_EQ(vkd742::UserAttrReadMask, 0xFFFF);
    EXPECT_EQ(vkd742::FactoryAttrReadMask, 0xFFFF);
    EXPECT_TRUE(ConfigSaved());
    EXPECT_EQ(TransferErrorLog.Wide(), kReadAllDone);
  }
  for (const wchar_t* caption : {L"Чтение параметра rESt", L"Чтение параметра iLU 1", L"Чтение параметра inF 2",
                                 L"Чтение параметра wtPt", L"Чтение завершено"})
    EXPECT_TRUE(Contains(Watch.captions, caption)) << vkdtest::WideToUtf8(caption);
}

// A failed in.t of input 2 leaves its type as the configuration had it: that decides the rows.
TEST_F(Vkd740BulkTest, ReadAllNamesTheInputOfAFailedRow) {
  const int types[2] = {4, 24};
  SetInputTypes(types);
  CopyRecordText(WorkTable[vkd742::kInputType].value, "4");
  CopyRecordText(WorkTable[vkd742::kInputType2].value, "3");
  sim_->Fault("silent-param KU");
  sim_->Fault("silent-param rSdL");
  sim_->Fault("silent-param in.t");
  const std::vector<std::string> seen = RunDialog(ReadAllOperation).tokens;
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 31);
  EXPECT_EQ(TransferErrorLog.Wide(),
            L"ошибка при чтении параметра in.t 1\nошибка при чтении параметра KU 1\n"
            L"ошибка при чтении параметра in.t 2\nошибка при чтении параметра KU 2\n"
            L"ошибка при чтении параметра rSdL\n" + kReadAllDone);
  EXPECT_EQ(KeyParamCache[vkd742::kInputType2], 3);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "dPt:1"), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "dP:1"), seen.end());
}

// A type outside the list (here left by a failed read of input 2's) is neither a sensor nor a
// signal: that input's five type-dependent rows make neither a request nor a bar step.
TEST_F(Vkd740BulkTest, ReadAllPassesOverTheTypedRowsOfATypeOutsideTheList) {
  const int types[2] = {4, 24};
  SetInputTypes(types);
  CopyRecordText(WorkTable[vkd742::kInputType].value, "4");
  CopyRecordText(WorkTable[vkd742::kInputType2].value, "30");
  sim_->Fault("silent-param in.t");
  const std::vector<std::string> seen = RunDialog(ReadAllOperation).tokens;
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 26);
  EXPECT_EQ(KeyParamCache[vkd742::kInputType2], 30);
  for (const char* absent : {"dPt:1", "dP:1", "in.L:1", "in.H:1", "Sqr:1"})
    EXPECT_EQ(std::find(seen.begin(), seen.end(), absent), seen.end()) << absent;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "dPt:0"), seen.end());
}

TEST_F(Vkd740BulkTest, WriteAllAndWriteChangedWriteBothInputs) {
  const int types[2] = {3, 23};
  SetInputTypes(types);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);

  SCOPED_TRACE("write all");
  Seen seen = RunDialog(WriteAllOperation);
  std::vector<std::string> expected = Expected(types, kWriteSteps, "=");
  expected.push_back("=APLY");
  EXPECT_EQ(seen.tokens, expected);
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.rangesSet, std::vector<int>{27});
  EXPECT_EQ(Watch.steps, 27);
  EXPECT_GE(GapAfter(seen, "=@rSdL"), 55);
  EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра Sqr 2"));

  SCOPED_TRACE("write changed: KU of input 2, in.t of input 1, and SP, which the meter lacks");
  ConfirmWholeConfiguration();
  CopyRecordText(WorkTable[vkd742::kSlope2].value, "1.25");
  CopyRecordText(WorkTable[vkd742::kInputType].value, "4");
  CopyRecordText(WorkTable[vkd742::kSP].value, "10.0");
  seen = RunDialog(WriteChangedOperation);
  EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=in.t:0", "=KU:1"})) << TransferErrorLog.Text();
  EXPECT_EQ(Watch.rangesSet, (std::vector<int>{31, 3, 1}));  // SP counted, never written: a full bar
  EXPECT_GE(GapAfter(seen, "=in.t:0"), 950);
  EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра KU 2"));
  EXPECT_NEAR(std::atof(sim_->Get("KU", 1).c_str()), 1.25, 0.001);  // as the rounding packs it
}

}  // namespace
