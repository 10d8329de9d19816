// The VKD742 configurator's "/read" and "/write" runs as the network program starts them
// (through lanvira-stub), against a simulated VKD742 (base address 20, 8-bit) on COM17: the
// exit codes, the caller's file, the error log and "/close".
#include <cstdlib>

#include "family_bulk_fixture.h"
#include "link/link_state.h"
#include "option_run_fixture.h"
#include "vkd742_link_model.h"
#include "vkd742_records.h"

namespace {

using vkdtest::kCallerFileSize;
using vkdtest::RecordValueOf;
using vkdtest::kStubTimedOut;

constexpr wchar_t kLink[] = L" /Port:17 /bPS:115200 /RS485:off /ALen:8 /Addr:20";

const vkdtest::ConfiguratorUnderTest kVkd742UnderTest{L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020",
                                                      VKD7XX_EXE};

class Vkd742OptionRun : public vkdtest::OptionRunTest {
 protected:
  Vkd742OptionRun() : OptionRunTest(kVkd742UnderTest, L"vkd742cli", kLink, 17) {}
  static void SetUpTestSuite() { vkd742::UseLinkModel(); }

  void SetUp() override {
    OptionRunTest::SetUp();
    for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1", "in.t:0 16", "in.t:1 16", "r-L:0 0", "r-L:1 0"})
      sim_.Command(std::string("set ") + reset);
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
    sim_.Clear();
  }

  void TearDown() override {
    OptionRunTest::TearDown();
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
  }
};

TEST_F(Vkd742OptionRun, AReadRunDeliversBothChannelsInTheCallersFile) {
  sim_.Set("SP", 0, "12.5");
  sim_.Set("SP", 1, "37.5");
  sim_.Set("SL.H", 1, "500.0");
  EXPECT_EQ(Run(L"/read /close /elog:" + elog_), 0u);
  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(caller_);
  ASSERT_EQ(file.size(), kCallerFileSize);
  EXPECT_EQ(RecordValueOf(file, vkd742::kSP), "12.5");
  EXPECT_EQ(RecordValueOf(file, vkd742::kSP2), "37.5");
  EXPECT_EQ(RecordValueOf(file, 17 + kSecondBlockOffset), "500.0");
  EXPECT_TRUE(Requested("wtPt"));  // the whole sequence ran
  EXPECT_FALSE(vkdtest::FileExists(elog_));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(Vkd742OptionRun, AWriteRunPutsTheCallersFileIntoBothChannels) {
  WriteCallersFile({{vkd742::kSP, "45.5"}, {vkd742::kSP2, "-12.0"}});
  sim_.Clear();
  EXPECT_EQ(Run(L"/write /close /elog:" + elog_), 0u);
  EXPECT_DOUBLE_EQ(std::atof(sim_.Get("SP", 0).c_str()), 45.5);
  EXPECT_DOUBLE_EQ(std::atof(sim_.Get("SP", 1).c_str()), -12.0);
  EXPECT_TRUE(Requested("APLY"));
  EXPECT_FALSE(vkdtest::FileExists(elog_));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// "/write" writes what exists in the structure of the caller's file (its input types and DAC
// modes) and the instrument's output kinds, in both channels: for a sensor dPt, for a signal
// dP, in.L, in.H and Sqr; for an analog output dAC, then CtL and XP ("o") or An.L and An.H
// ("Pv"); for a key output the comparator.
TEST_F(Vkd742OptionRun, AWriteRunFollowsTheStructureOfTheCallersFile) {
  struct Case {
    const char* name;
    const char* type1;  // in.t list index: 3 a sensor, 23 "4 ... 20 мА"
    const char* type2;
    const char* outputKind1;  // the instrument's toU
    const char* outputKind2;
    const char* dacMode1;  // the file's dAC
    const char* dacMode2;
    std::vector<std::string> written, notWritten;
  };
  const Case cases[] = {
      {"both inputs signals, key outputs", "23", "23", "1", "1", "1", "1",
       {"=dP:0", "=in.L:0", "=in.H:0", "=Sqr:0", "=dP:1", "=in.L:1", "=in.H:1", "=Sqr:1", "=CmP:0", "=CmP:1"},
       {"=dPt:0", "=dPt:1", "=dAC:0", "=dAC:1"}},
      {"a sensor and a signal", "3", "23", "1", "1", "1", "1",
       {"=dPt:0", "=dP:1", "=in.L:1", "=in.H:1"},
       {"=in.L:0", "=dPt:1"}},
      {"analog outputs: Pv on 1, o on 2", "3", "3", "0", "0", "0", "1",
       {"=dPt:0", "=dPt:1", "=dAC:0", "=An.L:0", "=An.H:0", "=dAC:1", "=CtL:1", "=XP:1"},
       {"=CtL:0", "=XP:0", "=An.L:1", "=An.H:1", "=CmP:0", "=CmP:1", "=in.L:0", "=in.L:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.Command(std::string("set toU:0 ") + c.outputKind1);
    sim_.Command(std::string("set toU:1 ") + c.outputKind2);
    WriteCallersFile({{vkd742::kInputType, c.type1},
                      {vkd742::kInputType2, c.type2},
                      {vkd742::kDacMode, c.dacMode1},
                      {vkd742::kDacMode + kSecondBlockOffset, c.dacMode2}});
    sim_.Clear();
    EXPECT_EQ(Run(L"/write /close /elog:" + elog_), 0u) << ErrorLog();
    const std::vector<std::string> tokens = familybulk::SeenRequests(sim_, 20).tokens;
    for (const std::string& token : c.written)
      EXPECT_NE(std::find(tokens.begin(), tokens.end(), token), tokens.end()) << token;
    for (const std::string& token : c.notWritten)
      EXPECT_EQ(std::find(tokens.begin(), tokens.end(), token), tokens.end()) << token;
  }
}

TEST_F(Vkd742OptionRun, FailedRunsEndWithTheirExitCodes) {
  const std::wstring logged = L" /elog:" + elog_;
  const FailedRun runs[] = {
      {"read, a parameter unanswered", "fault silent-param wtPt", L"/read /close", 202, nullptr},
      // With an error log the unanswered parameter is logged as an instrument's failure.
      {"read, a parameter unanswered, logged", "fault silent-param wtPt", L"/read /close" + logged, 204,
       "wtPt:  Нет ответа от прибора."},
      {"read, an instrument error", "fault error 40 SL.L", L"/read /close" + logged, 204, "SL.L"},
      {"write, an instrument error", "fault refuse HYS 40", L"/write /close" + logged, 204, "HYS"},
      {"write, another model", "set dev VKD752", L"/write /close" + logged, 206, nullptr},
  };
  for (const FailedRun& run : runs) {
    SCOPED_TRACE(run.name);
    ExpectFailedRun(run);
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
  }
}

// "/at" and "/at.off:" belong to the models that tune a regulator: to the VKD742 they are no
// options, and the run the line names goes ahead.
TEST_F(Vkd742OptionRun, AutotuningOptionsLeaveTheRunAsItIs) {
  for (const wchar_t* options : {L"/read /at /close", L"/at.off: /read /close"}) {
    SCOPED_TRACE(vkdtest::WideToUtf8(options));
    sim_.Clear();
    EXPECT_EQ(Run(options), 0u);
    EXPECT_TRUE(Requested("wtPt"));  // the whole read ran
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  }
}

TEST_F(Vkd742OptionRun, TheExitEventAbortsARunningRead) {
  WriteCallersFile({});
  // A slow instrument: the read takes some 17 s, so that the event comes in its middle however
  // long a loaded machine takes to start the program.
  sim_.Fault("delay 150");
  sim_.Clear();
  EXPECT_EQ(Run(L"--event Vkd742Stop --signal-after 7000 --timeout 60000", L"/read /exitevent:Vkd742Stop"), 205u);
  EXPECT_TRUE(Requested("SP"));
  EXPECT_FALSE(Requested("wtPt")) << "the run went on to its end";
}

TEST_F(Vkd742OptionRun, WithoutCloseTheProgramStaysAfterTheRun) {
  EXPECT_EQ(Run(L"--timeout 15000", L"/read"), kStubTimedOut);
  EXPECT_TRUE(Requested("wtPt"));
}

// Mend: a run whose save could not write the caller's file (read-only) ended with 0, as if the
// network program had its result.
TEST_F(Vkd742OptionRun, ASaveThatWroteNothingIntoTheCallersFileEndsWith200) {
  ASSERT_EQ(Run(L"/read /close"), 0u);  // the file holds what the instrument holds
  const std::vector<uint8_t> before = vkdtest::ReadFileBytes(caller_);
  ASSERT_TRUE(SetFileAttributesW(caller_.c_str(), FILE_ATTRIBUTE_READONLY));
  for (const wchar_t* options : {L"/read /close", L"/write /close"}) {
    SCOPED_TRACE(vkdtest::WideToUtf8(options));
    EXPECT_EQ(Run(options), 200u);
    EXPECT_EQ(vkdtest::ReadFileBytes(caller_), before);
  }
}

}  // namespace
