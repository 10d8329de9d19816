// Read all, write all and write changed of the VKD640 under the progress dialog, against a
// simulated VKD640 (address 7, 8-bit) on COM24: the requests the instrument saw, in order, for
// several settings of its regulator, input and outputs; the bar's range and steps, the keys the
// runs leave, APLY.
//
// The expected requests come from the instrument's sequences written out below as its
// documentation lists them, not from the program's own table.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "family_bulk_fixture.h"
#include "msgbox_watcher.h"
#include "shell/bulk/bulk_run.h"
#include "shell/transfer/transfer_error_log.h"
#include "utf8.h"
#include "vkd640_bulk.h"
#include "vkd640_config_file.h"
#include "vkd640_link_model.h"
#include "vkd640_records.h"

using namespace bulktest;
using namespace familybulk;

namespace {

constexpr int kSimAddress = 7;

// --- the instrument's settings and its documented sequences ---------------------------------

struct Settings {
  int runState;     // r-S
  int autotune;     // At
  int controlMode;  // CntL: 0 PID, 1 on/off
  int inputType;    // in-t: 0..20 sensors, 21..25 signals
  int alarmType;    // ALt
  int loopBreak;    // LBA
  int output1;      // toU1
  int output2;      // toU2
};

enum class When { Always, Running, Manual, Sensor, Signal, Output1, Output2, Alarm, Stopped, OnOff, Pid, Band };

struct DocRow {
  const char* name;
  When when = When::Always;
  bool attribute = true;  // the autotuning results carry none
};

// What happens to a row under the settings: sent, one bar step without a request, or nothing.
enum class Fate { Sent, Skipped, Nothing };

Fate FateOf(When when, const Settings& s) {
  const auto by = [](bool sent, bool skipped) { return sent ? Fate::Sent : skipped ? Fate::Skipped : Fate::Nothing; };
  const bool sensor = s.inputType >= 0 && s.inputType <= 20;
  const bool signal = s.inputType >= 21 && s.inputType <= 25;
  switch (when) {
    case When::Always: return Fate::Sent;
    case When::Running: return by(s.runState == 1, true);
    case When::Manual: return by(s.controlMode == 0 && s.runState == 1 && s.autotune == 0, true);
    case When::Sensor: return by(sensor, signal);
    case When::Signal: return by(signal, sensor);
    case When::Output1: return by(s.output1 == 1, s.output1 == 0);
    case When::Output2: return by(s.output2 == 1, s.output2 == 0);
    case When::Alarm: return by(s.alarmType != 0, true);
    case When::Stopped: return by(s.runState == 0, s.runState == 1);
    case When::OnOff: return by(s.controlMode == 1, s.controlMode == 0);
    case When::Pid: return by(s.controlMode == 0, s.controlMode == 1);
    case When::Band:
      if (s.controlMode != 0) return by(false, s.controlMode == 1);
      return by(s.loopBreak >= 1, s.loopBreak == 0);
  }
  return Fate::Nothing;
}

// The 60 steps of read all.
const DocRow kReadAll[] = {
    {"SP"}, {"r-S"}, {"At", When::Running}, {"o-Ed", When::Manual}, {"in-t"}, {"dPt", When::Sensor},
    {"dP", When::Signal}, {"in-L", When::Signal}, {"in-H", When::Signal}, {"SL-L"}, {"SL-H"}, {"SH"}, {"KU"},
    {"inF"}, {"Fb"}, {"An-L", When::Output2}, {"An-H", When::Output2}, {"Ev-1"}, {"ALt"},
    {"AL-d", When::Alarm}, {"AL-H", When::Alarm}, {"orEU"}, {"CP"}, {"vSP"}, {"CntL", When::Stopped},
    {"HYSt", When::OnOff}, {"onSt", When::OnOff}, {"onEr", When::OnOff}, {"P", When::Pid}, {"i", When::Pid},
    {"d", When::Pid}, {"db", When::Pid}, {"oL-L", When::Pid}, {"oL-H", When::Pid}, {"orL", When::Pid},
    {"mvEr", When::Pid}, {"mdSt", When::Pid}, {"mvSt", When::Pid}, {"LBA", When::Pid}, {"LbAb", When::Band},
    {"ramP", When::Pid}, {"Addr"}, {"A.LEn"}, {"bPS"}, {"rSdL"}, {"wXC"}, {"i1-0", When::Output1},
    {"i1-1", When::Output1}, {"i2-0", When::Output2}, {"i2-1", When::Output2}, {"EdPt"},
    {"Pv_1", When::Always, false}, {"Pv_2", When::Always, false}, {"tA_1", When::Always, false},
    {"tA_2", When::Always, false}, {"mv_1", When::Always, false}, {"mv_2", When::Always, false},
    {"vSP_", When::Always, false}, {"kPv0", When::Always, false}, {"koF", When::Always, false},
};

// Write all: the rows after At, up to ramP; the SELF rows; the network rows.
const DocRow kWriteMiddle[] = {
    {"in-t"}, {"dPt", When::Sensor}, {"dP", When::Signal}, {"in-L", When::Signal}, {"in-H", When::Signal},
    {"SL-L"}, {"SL-H"}, {"SH"}, {"KU"}, {"inF"}, {"Fb"}, {"An-L", When::Output2}, {"An-H", When::Output2},
    {"ALt"}, {"AL-d", When::Alarm}, {"AL-H", When::Alarm}, {"orEU"}, {"CP"}, {"vSP"}, {"CntL", When::Stopped},
    {"HYSt", When::OnOff}, {"onSt", When::OnOff}, {"onEr", When::OnOff}, {"P", When::Pid}, {"i", When::Pid},
    {"d", When::Pid}, {"db", When::Pid}, {"oL-L", When::Pid}, {"oL-H", When::Pid}, {"orL", When::Pid},
    {"mvEr", When::Pid}, {"mdSt", When::Pid}, {"mvSt", When::Pid}, {"LBA", When::Pid}, {"LbAb", When::Band},
    {"ramP", When::Pid},
};
const char* const kSelf[] = {"Pv_1", "Pv_2", "tA_1", "tA_2", "mv_1", "mv_2", "vSP_", "kPv0", "koF"};
const char* const kNetwork[] = {"Addr", "A.LEn", "bPS", "rSdL"};

struct Expected {
  std::vector<std::string> tokens;
  int steps = 0;
};

// Requests as tokens: "SP" a value read, "=SP" its write, "@SP" / "=@SP" its edit attribute.
void Add(Expected& e, const std::string& name, bool write, bool attribute = true) {
  const std::string prefix = write ? "=" : "";
  e.tokens.push_back(prefix + name);
  if (attribute) e.tokens.push_back(prefix + "@" + name);
  ++e.steps;
}

void AddByFate(Expected& e, const DocRow& row, const Settings& s, bool write) {
  switch (FateOf(row.when, s)) {
    case Fate::Sent: Add(e, row.name, write, row.attribute); break;
    case Fate::Skipped: ++e.steps; break;
    case Fate::Nothing: break;
  }
}

Expected ExpectedReadAll(const Settings& s) {
  Expected e;
  for (const DocRow& row : kReadAll) AddByFate(e, row, s, false);
  return e;
}

// Write all: r-S read back; At never written, only its attribute while the regulator runs, read
// back, then o-Ed's attribute under PID regulation without tuning; the SELF rows only from the
// SELF page; APLY at the end.
Expected ExpectedWriteAll(const Settings& s, bool selfOnShow) {
  Expected e;
  Add(e, "SP", true);
  Add(e, "Ev-1", true);
  Add(e, "r-S", true);
  e.tokens.push_back("r-S");
  ++e.steps;  // At
  if (s.runState == 1) e.tokens.push_back("=@At");
  e.tokens.push_back("At");
  if (s.controlMode == 0 && s.runState == 1 && s.autotune == 0) e.tokens.push_back("=@o-Ed");
  for (const DocRow& row : kWriteMiddle) AddByFate(e, row, s, true);
  if (selfOnShow)
    for (const char* name : kSelf) Add(e, name, true, false);
  for (const char* name : kNetwork) Add(e, name, true);
  e.tokens.push_back("=APLY");
  return e;
}

// One token a line: a mismatch shows as a diff of lines.
std::string Lines(const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& token : tokens) text += token + "\n";
  return text;
}

const std::wstring kReadAllDone = L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО";
const std::wstring kWriteAllDone = L"ЗАПИСЬ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНА";
const std::wstring kWriteChangedDone = L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА";

// Requests without index, the last parameter ramP.
const std::set<std::string> kNoIndex;
const Bench kBench{vkd640::UseLinkModel, vkd640::ConfigFileData, vkd640::BulkTransfers, 24,
                   kSimAddress,          L"vkd640_bulk_test.cfg",  {vkd640::kDecimalPoint},
                   &kNoIndex,            vkd640::kLastParameter};

class Vkd640BulkTest : public FamilyBulkTest {
 protected:
  Vkd640BulkTest() : FamilyBulkTest(kBench) {}

  // The settings in the instrument. The output kinds, the control mode and At in the cache as
  // the connected start and the rules left them; the keys read all refreshes itself cached
  // wrong, so that only what the run reads can decide.
  void SetSettings(const Settings& s) {
    sim_->Set("r-S", std::to_string(s.runState));
    sim_->Set("At", std::to_string(s.autotune));
    sim_->Set("CntL", std::to_string(s.controlMode));
    sim_->Set("in-t", std::to_string(s.inputType));
    sim_->Set("ALt", std::to_string(s.alarmType));
    sim_->Set("LBA", std::to_string(s.loopBreak));
    sim_->Set("toU1", std::to_string(s.output1));
    sim_->Set("toU2", std::to_string(s.output2));
    sim_->Set("dP", "1");
    sim_->Set("Addr", std::to_string(kSimAddress));
    sim_->Set("bPS", "8");
    for (const char* param : kNetwork) sim_->SetAttr(param, true, true);
    KeyParamCache[vkd640::kOutput1Kind] = s.output1;
    KeyParamCache[vkd640::kOutput2Kind] = s.output2;
    KeyParamCache[vkd640::kControlMode] = s.controlMode;
    KeyParamCache[vkd640::kAutotune] = s.autotune;
    KeyParamCache[vkd640::kRunStop] = 1 - s.runState;
    KeyParamCache[vkd640::kInputType] = s.inputType <= 20 ? 22 : 3;
    KeyParamCache[vkd640::kAlarmType] = s.alarmType == 0 ? 4 : 0;
    KeyParamCache[vkd640::kLoopBreakTime] = s.loopBreak == 0 ? 5 : 0;
  }
};

const Settings kStoppedPidSensor{0, 0, 0, 3, 2, 10, 1, 1};
const Settings kRunningPidSignal{1, 0, 0, 22, 0, 0, 0, 1};
const Settings kOnOffSensor{0, 0, 1, 15, 5, 10, 0, 0};
const Settings kTuning{1, 1, 0, 25, 3, 4, 1, 0};

TEST_F(Vkd640BulkTest, ReadAllFollowsTheSettingsItReads) {
  struct Case {
    const char* what;
    Settings s;
  };
  const Case cases[] = {
      {"regulator stopped, PID, sensor, comparator and loop break on, analog outputs", kStoppedPidSensor},
      {"regulator running, PID, signal, no comparator, no loop break, key output 1", kRunningPidSignal},
      {"on/off regulation, key outputs", kOnOffSensor},
      {"autotuning", kTuning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings(c.s);
    DeleteFileW(configPath_.c_str());
    PageReadMask[0] = 0;

    const Expected expected = ExpectedReadAll(c.s);
    EXPECT_EQ(Lines(RunDialog(ReadAllOperation).tokens), Lines(expected.tokens));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{60});
    EXPECT_EQ(Watch.steps, 60);
    EXPECT_EQ(expected.steps, 60);
    EXPECT_EQ(KeyParamCache[vkd640::kRunStop], c.s.runState);
    EXPECT_EQ(KeyParamCache[vkd640::kInputType], c.s.inputType);
    EXPECT_EQ(KeyParamCache[vkd640::kAlarmType], c.s.alarmType);
    if (c.s.controlMode == 0) {
      EXPECT_EQ(KeyParamCache[vkd640::kLoopBreakTime], c.s.loopBreak);
    }
    EXPECT_TRUE(ConfigSaved());
    EXPECT_EQ(PageReadMask[0], 0xFF);
    EXPECT_NE(TransferErrorLog.Wide().find(kReadAllDone), std::wstring::npos) << TransferErrorLog.Text();
  }
  // The main rows' captions have the blank after the (padded) mnemonic; the network, read-only
  // and SELF rows' do not.
  for (const wchar_t* caption : {L"Чтение параметра SP   ", L"Чтение параметра bPS ", L"Чтение параметра koF ",
                                 L"Чтение завершено"})
    EXPECT_TRUE(Contains(Watch.captions, caption)) << vkdtest::WideToUtf8(caption);
}

// The control mode read at step 25 decides the rows after it, whatever the cache held.
TEST_F(Vkd640BulkTest, ReadAllFollowsTheControlModeItJustRead) {
  Settings s = kOnOffSensor;
  SetSettings(s);
  KeyParamCache[vkd640::kControlMode] = 0;
  const Seen seen = RunDialog(ReadAllOperation);
  EXPECT_EQ(Lines(seen.tokens), Lines(ExpectedReadAll(s).tokens));
  EXPECT_EQ(Watch.steps, 60);
  EXPECT_EQ(KeyParamCache[vkd640::kControlMode], 1);
}

// A key outside the values the instrument can have: the rows it decides neither read nor step.
TEST_F(Vkd640BulkTest, ReadAllStepsShortWhenAKeyHoldsAnImpossibleValue) {
  Settings s = kStoppedPidSensor;
  SetSettings(s);
  s.output2 = 2;
  KeyParamCache[vkd640::kOutput2Kind] = 2;
  const Expected expected = ExpectedReadAll(s);
  EXPECT_EQ(Lines(RunDialog(ReadAllOperation).tokens), Lines(expected.tokens));
  EXPECT_EQ(Watch.steps, 56);
  EXPECT_EQ(expected.steps, 56);
}

TEST_F(Vkd640BulkTest, ReadAllLogsEachFailedRowAndGoesOn) {
  SetSettings(kStoppedPidSensor);
  sim_->Fault("silent-param SP");
  sim_->Fault("silent-param bPS");
  sim_->Fault("silent-param koF");
  RunDialog(ReadAllOperation);
  EXPECT_TRUE(Watch.ended);
  EXPECT_EQ(Watch.steps, 60);
  // The mnemonics as the instrument names them, four characters with their blanks.
  EXPECT_EQ(TransferErrorLog.Wide(), L"ошибка при чтении параметра SP   \nошибка при чтении параметра bPS \n"
                                     L"ошибка при чтении параметра koF  \n" + kReadAllDone);
}

TEST_F(Vkd640BulkTest, WriteAllWritesWhatExistsWithTheRegulatorRowsAndApply) {
  struct Case {
    const char* what;
    Settings s;
    bool selfOnShow;
  };
  const Case cases[] = {
      {"regulator stopped: CntL written", kStoppedPidSensor, false},
      {"regulator running under PID: At's and o-Ed's attributes", kRunningPidSignal, false},
      {"on/off from the SELF page", kOnOffSensor, true},
      {"tuning: no o-Ed", kTuning, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings(c.s);
    RunDialog(ReadAllOperation);  // the configuration to write: what the instrument holds
    ASSERT_TRUE(Watch.ended);

    CurrentPageType = c.selfOnShow ? 8 : 0;
    const Expected expected = ExpectedWriteAll(c.s, c.selfOnShow);
    const Seen seen = RunDialog(WriteAllOperation);
    CurrentPageType = 0;
    EXPECT_EQ(Lines(seen.tokens), Lines(expected.tokens));
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{c.selfOnShow ? 54 : 45});
    EXPECT_EQ(Watch.steps, c.selfOnShow ? 53 : 44);
    EXPECT_EQ(expected.steps, c.selfOnShow ? 53 : 44);
    for (const char* network : {"=Addr", "=A.LEn", "=bPS", "=rSdL", "=@rSdL"})
      EXPECT_GE(GapAfter(seen, network), 55) << network;
    EXPECT_EQ(KeyParamCache[vkd640::kRunStop], c.s.runState);
    EXPECT_EQ(KeyParamCache[vkd640::kAutotune], c.s.autotune);
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Contains(Watch.captions, L"Запись параметра CntL "), c.s.runState == 0);
    EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра r-S "));  // its only caption without the blank
    EXPECT_FALSE(Contains(Watch.captions, L"Запись параметра r-S  "));
    EXPECT_EQ(Contains(Watch.captions, L"Запись параметра koF  "), c.selfOnShow);
    EXPECT_NE(TransferErrorLog.Wide().find(kWriteAllDone), std::wstring::npos) << TransferErrorLog.Text();
  }
  EXPECT_TRUE(Contains(Watch.captions, L"Запись параметра rSdL"));
  EXPECT_TRUE(Contains(Watch.captions, L"Запись завершена"));
}

TEST_F(Vkd640BulkTest, WriteChangedSendsOnlyTheDifferences) {
  SetSettings(kRunningPidSignal);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);
  ConfirmWholeConfiguration();

  {
    SCOPED_TRACE("nothing changed");
    ExpectWriteChangedFindsNothing(60);
  }
  {
    SCOPED_TRACE("SP, in-t and rSdL changed");
    CopyRecordText(WorkTable[vkd640::kSP].value, "41.5");
    CopyRecordText(WorkTable[vkd640::kInputType].value, "23");
    CopyRecordText(WorkTable[vkd640::kAnswerDelay].value, "25");
    const Seen seen = RunDialog(WriteChangedOperation);
    EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=SP", "=in-t", "=rSdL", "=APLY"})) << TransferErrorLog.Text();
    EXPECT_EQ(Watch.rangesSet, (std::vector<int>{60, 3}));
    EXPECT_EQ(Watch.steps, 3);
    EXPECT_GE(GapAfter(seen, "=in-t"), 950);
    EXPECT_EQ(sim_->Get("rSdL"), "25");
  }
  {
    // Edit attributes changed at the factory level are counted and written, dPt's though the
    // input is a signal; the autotuning switch changed under a running regulator gives its
    // bar step alone.
    SCOPED_TRACE("attributes and At");
    CopyRecordText(WorkTable[vkd640::kSP].edit, WorkTable[vkd640::kSP].edit[0] == '1' ? "0" : "1");
    CopyRecordText(WorkTable[vkd640::kDisplayPrecision].edit,
                   WorkTable[vkd640::kDisplayPrecision].edit[0] == '1' ? "0" : "1");
    CopyRecordText(WorkTable[vkd640::kAutotune].value, "1");
    const Seen seen = RunDialog(WriteChangedOperation);
    EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=@SP", "=@dPt"})) << TransferErrorLog.Text();
    // The attributes step the bar but leave the count: the closing steps fill it.
    EXPECT_EQ(Watch.rangesSet, (std::vector<int>{60, 3, 1}));
    EXPECT_EQ(Watch.steps, 3 + 2);
    EXPECT_EQ(sim_->Get("At"), "0");
  }
}

// The attribute of An-H goes only with its value; An-L's is offered in any case.
TEST_F(Vkd640BulkTest, WriteChangedOffersAnLsAttributeButNotAnHsWithoutOutput2) {
  Settings s = kStoppedPidSensor;
  s.output2 = 0;
  SetSettings(s);
  RunDialog(ReadAllOperation);
  ConfirmWholeConfiguration();
  for (int record : {vkd640::kRegistrationLow, vkd640::kRegistrationHigh})
    CopyRecordText(WorkTable[record].edit, WorkTable[record].edit[0] == '1' ? "0" : "1");
  const Seen seen = RunDialog(WriteChangedOperation);
  EXPECT_EQ(seen.tokens, (std::vector<std::string>{"=@An-L"}));
  // Both are counted; the one never written is made up by the closing steps.
  EXPECT_EQ(Watch.rangesSet, (std::vector<int>{60, 2, 1}));
}

// What write changed counts: values of records 3..46 whether or not it visits them, their edit
// attributes at the user and factory levels, ramP's value and edit attribute at any level. A
// count no visit wrote is made up by the two closing steps.
TEST_F(Vkd640BulkTest, WriteChangedCountsWhatItDoesNotWrite) {
  SetSettings(kStoppedPidSensor);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);
  struct Case {
    const char* what;
    int level;
    int record;
    bool edit;  // the edit attribute changed, else the value
    std::vector<std::string> tokens;
    std::vector<int> ranges;
    int steps;
  };
  const Case cases[] = {
      {"o: counted, never written", OperatorLevel, vkd640::kOutputPower, false, {}, {60, 1, 1}, 2},
      {"SP's attribute at the operator level", OperatorLevel, vkd640::kSP, true, {}, {60, 0}, 0},
      {"SP's attribute at the factory level", FactoryLevel, vkd640::kSP, true, {"=@SP"}, {60, 1, 1}, 3},
      {"ramP's attribute at the operator level: counted, not written", OperatorLevel, vkd640::kRamp, true, {},
       {60, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfirmWholeConfiguration();
    ::Run.CurrentAccessLevel = c.level;
    if (c.edit)
      CopyRecordText(WorkTable[c.record].edit, WorkTable[c.record].edit[0] == '1' ? "0" : "1");
    else
      CopyRecordText(WorkTable[c.record].value, "42.5");
    EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, c.tokens) << TransferErrorLog.Text();
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, c.ranges);
    EXPECT_EQ(Watch.steps, c.steps);
    EXPECT_EQ(TransferErrorLog.Wide(), kWriteChangedDone);
  }
}

// An address the address length cannot carry ends either write before anything is sent.
TEST_F(Vkd640BulkTest, WritesRefuseAnAddressTheAddressLengthCannotCarry) {
  SetSettings(kStoppedPidSensor);
  RunDialog(ReadAllOperation);
  ASSERT_TRUE(Watch.ended);
  ConfirmWholeConfiguration();
  CopyRecordText(WorkTable[vkd640::kAddress].value, "300");
  CopyRecordText(WorkTable[vkd640::kAddressLength].value, "0");  // 8-bit
  for (int operation : {WriteAllOperation, WriteChangedOperation}) {
    SCOPED_TRACE(operation);
    vkdtest::MessageBoxWatcher boxes(IDOK);
    EXPECT_EQ(RunDialog(operation).tokens, std::vector<std::string>{});
    EXPECT_FALSE(Watch.ended);
    const auto box = boxes.WaitForBox(0, std::chrono::seconds(5));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "VKD640  ошибка");
    EXPECT_EQ(box->text, "Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ");
  }
  EXPECT_EQ(Network().address, kSimAddress);
}

}  // namespace
