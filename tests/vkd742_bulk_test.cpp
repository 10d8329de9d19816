// Read all, write all and write changed of the VKD742 under the progress dialog, against a
// simulated VKD742 (base address 20, 8-bit) on COM17: the requests the instrument saw, in
// order, for several structures of its two channels; the bar's range and steps, the captions,
// the pauses, APLY and which network settings the program follows afterwards.
//
// The expected requests come from the instrument's bulk sequence written out below as the
// instrument's documentation lists it, not from the program's own table.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_env.h"
#include "bulk_bench.h"
#include "bulk_dialog_watch.h"
#include "family_bulk_fixture.h"
#include "link/frame_codec.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "link/transaction_state.h"
#include "shell/bulk/bulk_model.h"
#include "shell/bulk/bulk_run.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/shell_link_host.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd742_bulk.h"
#include "vkd742_config_file.h"
#include "vkd742_link_model.h"
#include "vkd742_records.h"

using namespace bulktest;
using namespace familybulk;
using vkdtest::SimControl;

namespace {

constexpr int kSimAddress = 20;

// --- the bulk sequence as documented ---------------------------------------

struct Structure {
  int inputType[2];   // in.t
  int outputKind[2];  // toU: 1 key, 0 analog
  int dacMode[2];     // dAC: 1 regulator, 0 retransmission
  int remote[2] = {0, 0};  // r-L
};

enum class Where { Channel1, Channel2, Own1, Own2, Common };
enum class When { Always, Sensor, Signal, KeyOutput, AnalogOutput, DacRegulator, DacRetransmission };

struct DocRow {
  const char* name;
  Where where;
  When when = When::Always;
  int channel = 0;  // whose keys `when` reads (channel rows: their own)
};

constexpr Where C1 = Where::Channel1, C2 = Where::Channel2, Cm = Where::Common;

// Rows 1..70 of read all; the writes run rows 1..62.
const DocRow kSequence[] = {
    {"SP", C1}, {"SP", C2},
    {"r-L", Where::Own1}, {"r.oUt", Where::Own1}, {"r-L", Where::Own2}, {"r.oUt", Where::Own2},
    {"diSP", Cm}, {"rESt", Cm},
    {"in.t", C1}, {"dPt", C1, When::Sensor}, {"iLU", C1}, {"dP", C1, When::Signal}, {"in.L", C1, When::Signal},
    {"in.H", C1, When::Signal}, {"Sqr", C1, When::Signal}, {"SH", C1}, {"KU", C1}, {"Fb", C1}, {"inF", C1},
    {"in.t", C2}, {"dPt", C2, When::Sensor}, {"iLU", C2}, {"dP", C2, When::Signal}, {"in.L", C2, When::Signal},
    {"in.H", C2, When::Signal}, {"Sqr", C2, When::Signal}, {"SH", C2}, {"KU", C2}, {"Fb", C2}, {"inF", C2},
    {"SL.L", C1}, {"SL.H", C1}, {"CmP", C1, When::KeyOutput}, {"HYS", C1, When::KeyOutput},
    {"don", C1, When::KeyOutput}, {"doF", C1, When::KeyOutput}, {"ton", C1, When::KeyOutput},
    {"toF", C1, When::KeyOutput}, {"oEr", C1}, {"dAC", C1, When::AnalogOutput}, {"CtL", C1, When::DacRegulator},
    {"XP", C1, When::DacRegulator}, {"An.L", C1, When::DacRetransmission}, {"An.H", C1, When::DacRetransmission},
    {"SL.L", C2}, {"SL.H", C2}, {"CmP", C2, When::KeyOutput}, {"HYS", C2, When::KeyOutput},
    {"don", C2, When::KeyOutput}, {"doF", C2, When::KeyOutput}, {"ton", C2, When::KeyOutput},
    {"toF", C2, When::KeyOutput}, {"oEr", C2}, {"dAC", C2, When::AnalogOutput}, {"CtL", C2, When::DacRegulator},
    {"XP", C2, When::DacRegulator}, {"An.L", C2, When::DacRetransmission}, {"An.H", C2, When::DacRetransmission},
    {"Addr", Cm}, {"A.LEn", Cm}, {"bPS", Cm}, {"rSdL", Cm},
    {"wxC", Cm}, {"i1-0", Cm, When::AnalogOutput, 0}, {"i1-1", Cm, When::AnalogOutput, 0},
    {"i2-0", Cm, When::AnalogOutput, 1}, {"i2-1", Cm, When::AnalogOutput, 1},
    {"EdPt", Cm}, {"oAPt", Cm}, {"wtPt", Cm},
};
constexpr int kWriteRows = 62;

int ChannelOf(const DocRow& row) {
  if (row.where == C1 || row.where == Where::Own1) return 0;
  if (row.where == C2 || row.where == Where::Own2) return 1;
  return row.channel;
}

bool Holds(const DocRow& row, const Structure& s) {
  const int ch = ChannelOf(row);
  const bool analog = s.outputKind[ch] == 0;
  switch (row.when) {
    case When::Always: return true;
    case When::Sensor: return s.inputType[ch] <= 20;
    case When::Signal: return s.inputType[ch] >= 21 && s.inputType[ch] <= 25;
    case When::KeyOutput: return s.outputKind[ch] == 1;
    case When::AnalogOutput: return analog;
    case When::DacRegulator: return analog && s.dacMode[ch] == 1;
    case When::DacRetransmission: return analog && s.dacMode[ch] == 0;
  }
  return false;
}

bool HasAttribute(const DocRow& row) { return row.where != Where::Own1 && row.where != Where::Own2; }

// Requests as tokens: "SP:0" read at index 0, "=SP:0" its write, "@SP:0" / "=@SP:0" its edit
// attribute, "r-L+1" at the base address + 1 without index, "diSP" without index.
std::string Token(const DocRow& row, bool write = false, bool attribute = false) {
  std::string token = std::string(write ? "=" : "") + (attribute ? "@" : "") + row.name;
  if (row.where == C1) token += ":0";
  if (row.where == C2) token += ":1";
  if (row.where == Where::Own2) token += "+1";
  return token;
}

std::vector<std::string> ExpectedReadAll(const Structure& s) {
  std::vector<std::string> tokens;
  for (const DocRow& row : kSequence) {
    if (!Holds(row, s)) continue;
    tokens.push_back(Token(row));
    if (HasAttribute(row)) tokens.push_back(Token(row, false, true));
  }
  return tokens;
}

// Write all while connected with the configuration the instrument holds: dAC read first on
// an analog channel, r-L written unless the channel retransmits, read back, r.oUt written
// only under remote control; APLY at the end.
std::vector<std::string> ExpectedWriteAll(const Structure& s) {
  std::vector<std::string> tokens;
  for (int i = 0; i < kWriteRows; ++i) {
    const DocRow& row = kSequence[i];
    const int ch = ChannelOf(row);
    if (std::string(row.name) == "r-L") {
      if (s.outputKind[ch] == 0) tokens.push_back(ch ? "dAC:1" : "dAC:0");
      if (!(s.outputKind[ch] == 0 && s.dacMode[ch] == 0)) tokens.push_back(Token(row, true));
      tokens.push_back(Token(row));
      continue;
    }
    if (std::string(row.name) == "r.oUt") {
      if (s.remote[ch] == 1) tokens.push_back(Token(row, true));
      continue;
    }
    if (!Holds(row, s)) continue;
    tokens.push_back(Token(row, true));
    tokens.push_back(Token(row, true, true));
  }
  tokens.push_back("=APLY");
  return tokens;
}

const familybulk::Bench kBench{vkd742::UseLinkModel, vkd742::ConfigFileData, vkd742::BulkTransfers, 17,
                               kSimAddress, L"vkd742_bulk_test.cfg"};

class Vkd742BulkTest : public familybulk::FamilyBulkTest {
 protected:
  Vkd742BulkTest() : FamilyBulkTest(kBench) {}

  // The structure in the instrument; toU as the connected start left it in the cache, in.t and
  // dAC cached the other way round, so that only what the run reads can decide.
  void SetStructure(const Structure& s) {
    for (int ch = 0; ch < 2; ++ch) {
      sim_->Set("in.t", ch, std::to_string(s.inputType[ch]));
      sim_->Set("toU", ch, std::to_string(s.outputKind[ch]));
      sim_->Set("dAC", ch, std::to_string(s.dacMode[ch]));
      sim_->Set("r-L", ch, std::to_string(s.remote[ch]));
      sim_->Set("dP", ch, "1");
      const int offset = ch * kSecondBlockOffset;
      KeyParamCache[vkd742::kOutputKind + offset] = s.outputKind[ch];
      KeyParamCache[vkd742::kInputType + offset] = s.inputType[ch] <= 20 ? 22 : 3;
      KeyParamCache[vkd742::kDacMode + offset] = 1 - s.dacMode[ch];
    }
    for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"}) sim_->SetAttr(param, true, true);
    sim_->Set("bPS", "8");
    sim_->Set("Addr", std::to_string(kSimAddress));
  }
};

const std::wstring kReadAllDone = L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО";

const Structure kSensorsKeyOutputs{{5, 16}, {1, 1}, {1, 1}};
const Structure kSignalsAnalogOutputs{{21, 25}, {0, 0}, {1, 0}};
const Structure kMixed{{3, 22}, {0, 1}, {0, 1}};

TEST_F(Vkd742BulkTest, ReadAllFollowsTheStructureOfBothChannels) {
  struct Case {
    const char* what;
    Structure s;
  };
  const Case cases[] = {
      {"both inputs sensors, key outputs", kSensorsKeyOutputs},
      {"signal inputs, analog outputs: regulator on 1, retransmission on 2", kSignalsAnalogOutputs},
      {"sensor with a retransmitting analog output, signal with a key output", kMixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStructure(c.s);
    DeleteFileW(configPath_.c_str());
    PageReadMask[0] = 0;

    EXPECT_EQ(RunDialog(ReadAllOperation).tokens, ExpectedReadAll(c.s));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{70});
    EXPECT_EQ(Watch.steps, 70);
    for (int ch = 0; ch < 2; ++ch) {
      EXPECT_EQ(KeyParamCache[vkd742::kInputType + ch * kSecondBlockOffset], c.s.inputType[ch]);
      if (c.s.outputKind[ch] == 0) {
        EXPECT_EQ(KeyParamCache[vkd742::kDacMode + ch * kSecondBlockOffset], c.s.dacMode[ch]);
      }
    }
    EXPECT_TRUE(ConfigSaved());
    EXPECT_EQ(PageReadMask[0], 0xFF);
    EXPECT_NE(TransferErrorLog.Wide().find(kReadAllDone), std::wstring::npos) << TransferErrorLog.Text();
  }
  for (const wchar_t* caption : {L"Чтение параметра SP 1", L"Чтение параметра SP 2", L"Чтение параметра r-L 2",
                                 L"Чтение параметра diSP", L"Чтение параметра wtPt", L"Чтение завершено"})
    EXPECT_TRUE(Contains(Watch.captions, caption)) << vkdtest::WideToUtf8(caption);
}

TEST_F(Vkd742BulkTest, ReadAllLogsEachFailedRowAndGoesOn) {
  SetStructure(kSensorsKeyOutputs);
  sim_->Fault("silent-param SP");
  sim_->Fault("silent-param wxC");
  RunDialog(ReadAllOperation);
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 70);
  EXPECT_EQ(TransferErrorLog.Wide(),
            L"ошибка при чтении параметра SP 1\nошибка при чтении параметра SP 2\n"
            L"ошибка при чтении параметра wxC\n" + kReadAllDone);
}

TEST_F(Vkd742BulkTest, WriteAllWritesBothChannelsWithTheRemoteControlSteps) {
  struct Case {
    const char* what;
    Structure s;
  };
  const Case cases[] = {
      {"key outputs", kSensorsKeyOutputs},
      // Channel 1 regulates under remote control: r-L and r.oUt written; channel 2 retransmits:
      // r-L only read back.
      {"analog outputs, channel 1 remote", {{21, 25}, {0, 0}, {1, 0}, {1, 0}}},
      {"mixed", kMixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStructure(c.s);
    RunDialog(ReadAllOperation);  // the configuration to write: what the instrument holds
    ASSERT_TRUE(Watch.ended);

    const Seen seen = RunDialog(WriteAllOperation);
    EXPECT_EQ(seen.tokens, ExpectedWriteAll(c.s));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{62});
    EXPECT_EQ(Watch.steps, 62);
    // 56 ms after each network value and before APLY; 14 ms after the others.
    for (const char* network : {"=Addr", "=A.LEn", "=bPS", "=rSdL", "=@rSdL"})
      EXPECT_GE(GapAfter(seen, network), 55) << network;
    EXPECT_GE(GapAfter(seen, "=SP:1"), 13);
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Network().baudRate, 115200);
    EXPECT_EQ(Contains(Watch.captions, L"Запись параметра r.oUt 1"), c.s.remote[0] == 1);
    EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра bPS"));
    EXPECT_TRUE(Contains(Watch.captions, L"Запись завершена"));
  }
}

TEST_F(Vkd742BulkTest, WriteChangedSendsOnlyTheDifferencesWithTheirPauses) {
  SetStructure(kSensorsKeyOutputs);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);
  ConfirmWholeConfiguration();

  SCOPED_TRACE("nothing changed");
  ExpectWriteChangedFindsNothing(70);

  SCOPED_TRACE("SP 2, in.t 2 and rSdL changed");
  CopyRecordText(WorkTable[vkd742::kSP2].value, "41.5");
  CopyRecordText(WorkTable[vkd742::kInputType2].value, "15");
  CopyRecordText(WorkTable[vkd742::kAnswerDelay].value, "25");
  const Seen seen = RunDialog(WriteChangedOperation);
  EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=SP:1", "=in.t:1", "=rSdL", "=APLY"})) << TransferErrorLog.Text();
  EXPECT_EQ(Watch.rangesSet, (std::vector<int>{70, 3}));
  EXPECT_EQ(Watch.steps, 3);
  EXPECT_GE(GapAfter(seen, "=in.t:1"), 950);
  EXPECT_GE(GapAfter(seen, "=rSdL"), 111);  // its own 56 ms, then 56 ms before APLY
  EXPECT_DOUBLE_EQ(std::atof(sim_->Get("SP", 1).c_str()), 41.5);
  EXPECT_EQ(sim_->Get("rSdL"), "25");

  SCOPED_TRACE("written values are confirmed");
  EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, std::vector<std::string>{});
}

// Once write changed has sent a network row it sends APLY and follows the settings the work
// table holds, all but one the instrument refused.
TEST_F(Vkd742BulkTest, WriteChangedFollowsOnlyTheNetworkSettingsTheInstrumentTook) {
  SetStructure(kSensorsKeyOutputs);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);

  SCOPED_TRACE("a refused address: APLY, the address as it was");
  ConfirmWholeConfiguration();
  CopyRecordText(WorkTable[vkd742::kAddress].value, "21");
  sim_->Fault("refuse Addr 6");
  EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, (std::vector<std::string>{"=Addr", "=APLY"}));
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Network().address, kSimAddress);
  EXPECT_NE(TransferErrorLog.Wide().find(L"ошибка при записи параметра Addr\n"), std::wstring::npos);
  sim_->Fault("clear");

  SCOPED_TRACE("a network row sent: the baud rate the configuration holds is followed");
  CopyRecordText(WorkTable[vkd742::kAddress].value, std::to_string(kSimAddress).c_str());
  CopyRecordText(WorkTable[vkd742::kBaudRate].value, "2");  // 9600, what the configuration says
  ConfirmWholeConfiguration();
  CopyRecordText(WorkTable[vkd742::kAnswerDelay].value, "30");
  EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, (std::vector<std::string>{"=rSdL", "=APLY"}));
  EXPECT_EQ(Network().baudRate, 9600);
  EXPECT_EQ(Network().address, kSimAddress);

  SCOPED_TRACE("the link still talks to the instrument");
  sim_->Clear();
  EXPECT_EQ(TransferValue(nullptr, {vkd742::kSP, vkd742::kChannel1, ReadOperation, nullptr}).result, 0);
}

// The instrument at the last 11-bit address (COM18): channel 2's own-address rows have no
// address to go to. Their frames are not formed, nothing is sent for them, and the bar and the
// captions go on.
TEST_F(Vkd742BulkTest, ReadAllAtTheLastAddressSendsNothingForRowsItCannotForm) {
  SimControl last(vkdtest::SimControlPort(18));
  last.Fault("clear");
  for (int ch = 0; ch < 2; ++ch) {
    last.Set("in.t", ch, "16");
    last.Set("toU", ch, "1");
    KeyParamCache[vkd742::kOutputKind + ch * kSecondBlockOffset] = 1;
  }
  Network().port = 18;
  Network().addressLength = Address11Bit;
  Network().address = 2047;
  ASSERT_EQ(ReopenComPort(nullptr), 1);
  last.Clear();
  RunWatchedDialog(ReadAllOperation);

  const Structure s{{16, 16}, {1, 1}, {1, 1}};
  std::vector<std::string> expected = ExpectedReadAll(s);
  expected.erase(std::remove_if(expected.begin(), expected.end(),
                                [](const std::string& token) { return token.find("+1") != std::string::npos; }),
                 expected.end());
  EXPECT_EQ(SeenRequests(last, kSimAddress).tokens, expected);
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 70);
  EXPECT_EQ(TransferErrorLog.Wide(), L"ошибка при формировании параметра r-L 2\n"
                                     L"ошибка при формировании параметра r.oUt 2\n" + kReadAllDone);
  EXPECT_TRUE(Contains(Watch.captions, L"Чтение параметра r.oUt 2"));
}

// Not a test: the driver of scripts/bench-transfer.sh (tests/bulk_bench.h).
TEST_F(Vkd742BulkTest, DISABLED_BenchRun) {
  const std::string run = bench::Run();
  ASSERT_TRUE(bench::SetUp(*sim_));
  SetStructure(kSensorsKeyOutputs);
  if (run != "read") {
    RunDialog(ReadAllOperation);  // the configuration to write: what the instrument holds
    ASSERT_TRUE(Watch.ended);
  }
  if (run == "changed") {  // a value of every Float24 row of both channels changed
    ConfirmWholeConfiguration();
    bench::ChangeFloatValues({{3, 29}, {3 + kSecondBlockOffset, 29 + kSecondBlockOffset}});
  }
  const double baud = Network().baudRate;
  const Seen seen = RunDialog(bench::OperationOf(run));
  ASSERT_TRUE(Watch.ended);
  ASSERT_GT(Watch.closableAt, Watch.openedAt);
  bench::Report("VKD742", run, seen.tokens, sim_->Frames(), baud);
}

}  // namespace
