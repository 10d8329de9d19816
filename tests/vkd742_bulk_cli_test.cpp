// The VKD742 configurator's "/read" and "/write" runs as the network program starts them
// (through lanvira-stub), against a simulated VKD742 (base address 20, 8-bit) on COM17: the
// exit codes, the caller's file, the error log and "/close".
#include <cstdlib>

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
