// Read all, write all and write changed of the VKD741 under the progress dialog, against a
// simulated single-channel meter-regulator (base address 20, 8-bit) on COM28: the requests the
// instrument saw, in order, for its input and output structures; the bar's range and steps,
// the captions and log lines, the pauses, APLY and the refused address.
//
// The expected requests come from the VKD741's sequence as its documentation lists it, not
// from the program's own table.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "family_bulk_fixture.h"
#include "link/link_state.h"
#include "msgbox_watcher.h"
#include "shell/bulk/bulk_run.h"
#include "shell/transfer/transfer_error_log.h"
#include "utf8.h"
#include "vkd741_bulk.h"
#include "vkd741_config_file.h"
#include "vkd741_link_model.h"
#include "vkd742_records.h"

using namespace familybulk;
using bulktest::Watch;

namespace {

constexpr int kSimAddress = 20;

// --- the sequence as documented ---------------------------------------------

// The instrument's structure: input type, output kind (1 key, 0 analog), DAC mode (1 "o", 0
// "Pv"), remote control.
struct Structure {
  int inputType;
  int outputKind;
  int dacMode;
  int remote = 0;
};

enum When { Always, Sensor, Signal, KeyOut, AnalogOut, DacO, DacPv };

struct DocStep {
  const char* request;  // as the instrument sees a read of it
  When when;
  bool attribute;
};

// Read all, steps 1..38; write all runs steps 1..32.
const DocStep kSteps[] = {
    {"SP:0", Always, true},     {"r-L", Always, false},     {"r.oUt", Always, false},
    {"rESt", Always, true},     {"in.t:0", Always, true},   {"dPt:0", Sensor, true},
    {"dP:0", Signal, true},     {"in.L:0", Signal, true},   {"in.H:0", Signal, true},
    {"Sqr:0", Signal, true},    {"SH:0", Always, true},     {"KU:0", Always, true},
    {"Fb:0", Always, true},     {"inF:0", Always, true},    {"SL.L:0", Always, true},
    {"SL.H:0", Always, true},   {"CmP:0", KeyOut, true},    {"HYS:0", KeyOut, true},
    {"don:0", KeyOut, true},    {"doF:0", KeyOut, true},    {"ton:0", KeyOut, true},
    {"toF:0", KeyOut, true},    {"oEr:0", Always, true},    {"dAC:0", AnalogOut, true},
    {"CtL:0", DacO, true},      {"XP:0", DacO, true},       {"An.L:0", DacPv, true},
    {"An.H:0", DacPv, true},    {"Addr", Always, true},     {"A.LEn", Always, true},
    {"bPS", Always, true},      {"rSdL", Always, true},     {"wxC", Always, true},
    {"i1-0", AnalogOut, true},  {"i1-1", AnalogOut, true},  {"EdPt", Always, true},
    {"oAPt", Always, true},     {"wtPt", Always, true},
};
constexpr int kWriteSteps = 32;

bool Holds(When when, const Structure& s) {
  const bool analog = s.outputKind == 0;
  switch (when) {
    case Always: return true;
    case Sensor: return s.inputType <= 20;
    case Signal: return s.inputType >= 21 && s.inputType <= 25;
    case KeyOut: return s.outputKind == 1;
    case AnalogOut: return analog;
    case DacO: return analog && s.dacMode == 1;
    case DacPv: return analog && s.dacMode == 0;
  }
  return false;
}

std::vector<std::string> ExpectedReadAll(const Structure& s) {
  std::vector<std::string> requests;
  for (const DocStep& step : kSteps) {
    if (!Holds(step.when, s)) continue;
    requests.push_back(step.request);
    if (step.attribute) requests.push_back(std::string("@") + step.request);
  }
  return requests;
}

// Write all while connected, the configuration being what the instrument holds: dAC read
// before r-L on an analog output; r-L written unless the output retransmits (dAC "Pv"), then
// read back; r.oUt written only under remote control; APLY at the end.
std::vector<std::string> ExpectedWriteAll(const Structure& s) {
  std::vector<std::string> requests;
  for (int i = 0; i < kWriteSteps; ++i) {
    const DocStep& step = kSteps[i];
    const std::string name = step.request;
    if (name == "r-L") {
      if (s.outputKind == 0) requests.push_back("dAC:0");
      if (!(s.outputKind == 0 && s.dacMode == 0)) requests.push_back("=r-L");
      requests.push_back("r-L");
    } else if (name == "r.oUt") {
      if (s.remote == 1) requests.push_back("=r.oUt");
    } else if (Holds(step.when, s)) {
      requests.push_back("=" + name);
      requests.push_back("=@" + name);
    }
  }
  requests.push_back("=APLY");
  return requests;
}

const Bench kBench{vkd741::UseLinkModel, vkd741::ConfigFileData, vkd741::BulkTransfers, 28, kSimAddress,
                   L"vkd741_bulk_test.cfg"};

class Vkd741BulkTest : public FamilyBulkTest {
 protected:
  Vkd741BulkTest() : FamilyBulkTest(kBench) {}

  // The structure in the instrument. toU is cached as the connected start left it; in.t and
  // dAC are cached the other way round, so that only what the run reads can decide.
  void SetStructure(const Structure& s) {
    sim_->Set("in.t", 0, std::to_string(s.inputType));
    sim_->Set("toU", 0, std::to_string(s.outputKind));
    sim_->Set("dAC", 0, std::to_string(s.dacMode));
    sim_->Set("r-L", 0, std::to_string(s.remote));
    sim_->Set("dP", 0, "1");
    KeyParamCache[vkd742::kOutputKind] = s.outputKind;
    KeyParamCache[vkd742::kInputType] = s.inputType <= 20 ? 22 : 3;
    KeyParamCache[vkd742::kDacMode] = 1 - s.dacMode;
    for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"}) sim_->SetAttr(param, true, true);
    sim_->Set("bPS", "8");
    sim_->Set("Addr", std::to_string(kSimAddress));
  }

  // The instrument's configuration read into the tables, confirmed.
  void ReadInstrument(const Structure& s) {
    SetStructure(s);
    RunDialog(ReadAllOperation);
    ASSERT_TRUE(Watch.ended);
    ConfirmWholeConfiguration();
  }
};

const std::wstring kReadAllDone = L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО";
const std::wstring kWriteChangedDone = L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА";

const Structure kSensorKeyOutput{3, 1, 1};
const Structure kSignalRegulator{22, 0, 1};
const Structure kSensorRetransmission{5, 0, 0};

TEST_F(Vkd741BulkTest, ReadAllFollowsTheInputAndOutputStructure) {
  struct Case {
    const char* what;
    Structure s;
  };
  const Case cases[] = {
      {"sensor, key output: dPt and the comparator", kSensorKeyOutput},
      {"signal, analog output regulating: dP..Sqr, dAC, CtL, XP, i1-0, i1-1", kSignalRegulator},
      // The DAC rows follow the mode just read, not the one cached before the run.
      {"sensor, analog output retransmitting: An.L, An.H", kSensorRetransmission},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStructure(c.s);
    DeleteFileW(configPath_.c_str());
    PageReadMask[0] = 0;

    EXPECT_EQ(RunDialog(ReadAllOperation).tokens, ExpectedReadAll(c.s));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{38});
    EXPECT_EQ(Watch.steps, 38);
    EXPECT_EQ(KeyParamCache[vkd742::kInputType], c.s.inputType);
    EXPECT_TRUE(ConfigSaved());
    EXPECT_EQ(PageReadMask[0], 0xFF);
    EXPECT_EQ(TransferErrorLog.Wide(), kReadAllDone);
  }
  // Text set A has the blank after the mnemonic, set B not.
  for (const wchar_t* caption : {L"Чтение параметра SP ", L"Чтение параметра r.oUt ", L"Чтение параметра in.t ",
                                 L"Чтение параметра wtPt", L"Чтение завершено"})
    EXPECT_TRUE(Contains(Watch.captions, caption)) << vkdtest::WideToUtf8(caption);
}

// The parameters of the channel end their lines with a blank, the others do not.
TEST_F(Vkd741BulkTest, ReadAllLogsEachFailedRowInItsOwnWords) {
  SetStructure(kSensorKeyOutput);
  CopyRecordText(WorkTable[vkd742::kInputType].value, "3");  // what the unanswered in.t leaves
  sim_->Fault("silent-param SP");
  sim_->Fault("silent-param rESt");
  sim_->Fault("silent-param in.t");
  RunDialog(ReadAllOperation);
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 38);
  EXPECT_EQ(TransferErrorLog.Wide(), L"ошибка при чтении параметра SP \nошибка при чтении параметра rESt\n"
                                     L"ошибка при чтении параметра in.t \n" + kReadAllDone);
}

// An output kind the instrument never reports: its rows neither run nor step, except CtL..An.H,
// which step over.
TEST_F(Vkd741BulkTest, ReadAllWithAnUnknownOutputKindStopsShortOfTheEnd) {
  SetStructure(kSensorKeyOutput);
  KeyParamCache[vkd742::kOutputKind] = 2;
  const std::vector<std::string> seen = RunDialog(ReadAllOperation).tokens;
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 29);
  for (const char* absent : {"CmP:0", "toF:0", "dAC:0", "CtL:0", "An.H:0", "i1-0", "i1-1"})
    EXPECT_EQ(std::find(seen.begin(), seen.end(), absent), seen.end()) << absent;
  EXPECT_EQ(seen.back(), "@wtPt");
}

TEST_F(Vkd741BulkTest, WriteAllWritesTheChannelWithItsRemoteControlSteps) {
  struct Case {
    const char* what;
    Structure s;
  };
  const Case cases[] = {
      {"key output: r-L and the comparator written", kSensorKeyOutput},
      {"regulating analog output under remote control: r-L and r.oUt written", {22, 0, 1, 1}},
      {"retransmitting analog output: r-L only read back", kSensorRetransmission},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadInstrument(c.s);

    const Seen seen = RunDialog(WriteAllOperation);
    EXPECT_EQ(seen.tokens, ExpectedWriteAll(c.s));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{32});
    EXPECT_EQ(Watch.steps, 32);
    for (const char* network : {"=Addr", "=A.LEn", "=bPS", "=rSdL", "=@rSdL"})
      EXPECT_GE(GapAfter(seen, network), 55) << network;
    EXPECT_EQ(Contains(Watch.captions, L"Запись параметра r.oUt "), c.s.remote == 1);
    EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра SP "));
    EXPECT_TRUE(Contains(Watch.captions, L"Запись завершена"));
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Network().baudRate, 115200);
  }
}

TEST_F(Vkd741BulkTest, WriteAllRefusesAnAddressTheAddressLengthCannotCarry) {
  ReadInstrument(kSensorKeyOutput);
  vkdtest::MessageBoxWatcher boxes(IDOK);
  CopyRecordText(WorkTable[vkd742::kAddress].value, "300");
  CopyRecordText(WorkTable[vkd742::kAddressLength].value, "0");  // 8-bit
  EXPECT_EQ(RunDialog(WriteAllOperation).tokens, std::vector<std::string>{});
  EXPECT_FALSE(Watch.ended);
  const auto box = boxes.WaitForBox(0, std::chrono::seconds(5));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ");
  EXPECT_EQ(Network().address, kSimAddress);
}

TEST_F(Vkd741BulkTest, WriteChangedSendsOnlyTheDifferencesWithTheirPauses) {
  ReadInstrument(kSensorKeyOutput);

  SCOPED_TRACE("nothing changed");
  EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, std::vector<std::string>{});
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.rangesSet, (std::vector<int>{38, 0}));
  EXPECT_EQ(TransferErrorLog.Wide(), kWriteChangedDone);

  SCOPED_TRACE("SP, in.t and rSdL changed; dP changed but a sensor has none");
  CopyRecordText(WorkTable[vkd742::kSP].value, "41.5");
  CopyRecordText(WorkTable[vkd742::kInputType].value, "4");
  CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, "2");
  CopyRecordText(WorkTable[vkd742::kAnswerDelay].value, "25");
  const Seen seen = RunDialog(WriteChangedOperation);
  EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=SP:0", "=in.t:0", "=rSdL", "=APLY"}))
      << TransferErrorLog.Text();
  EXPECT_EQ(Watch.rangesSet, (std::vector<int>{38, 4, 1}));  // dP left: the bar is filled at the end
  EXPECT_GE(GapAfter(seen, "=in.t:0"), 950);
  EXPECT_GE(GapAfter(seen, "=rSdL"), 111);  // its own 56 ms, then 56 ms before APLY
  EXPECT_EQ(sim_->Get("rSdL"), "25");
  EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра rSdL"));

  SCOPED_TRACE("written values are confirmed; dP still differs");
  EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, std::vector<std::string>{});
}

}  // namespace
