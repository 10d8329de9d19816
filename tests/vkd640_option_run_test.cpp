// The VKD640 configurator's "/read" and "/write" runs as the network program starts them (through
// lanvira-stub), against the simulated VKD640 (address 7, 8-bit) on COM24: the caller's file, the
// exit codes and the error log.
#include <cstdlib>

#include "option_run_fixture.h"
#include "vkd640_link_model.h"
#include "vkd640_records.h"

namespace {

using vkdtest::kCallerFileSize;
using vkdtest::RecordValueOf;

constexpr wchar_t kLink[] = L" /Port:24 /bPS:115200 /RS485:off /ALen:8 /Addr:7";
constexpr char kDeviceName[] = "  \xC2\xCA\xC4" "640";  // as the instrument sends it, in Cyrillic
constexpr char kFirmware[] = "V02.0023";

// What a write run sends from the LvoP page.
constexpr const char* kWritten[] = {"SP",   "Ev-1", "r-S",  "in-t", "dPt",  "dP",   "in-L", "in-H", "SL-L",
                                    "SL-H", "SH",   "KU",   "inF",  "Fb",   "An-L", "An-H", "ALt",  "AL-d",
                                    "AL-H", "orEU", "CP",   "vSP",  "CntL", "HYSt", "onSt", "onEr", "P",
                                    "i",    "d",    "db",   "oL-L", "oL-H", "orL",  "mvEr", "mdSt", "mvSt",
                                    "LBA",  "LbAb", "ramP", "Addr", "A.LEn", "bPS", "rSdL"};

const vkdtest::ConfiguratorUnderTest kVkd640UnderTest{L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021",
                                                      VKD640_EXE};

class Vkd640OptionRun : public vkdtest::OptionRunTest {
 protected:
  Vkd640OptionRun() : OptionRunTest(kVkd640UnderTest, L"vkd640cli", kLink, 24) {}
  static void SetUpTestSuite() { vkd640::UseLinkModel(); }

  void SetUp() override {
    OptionRunTest::SetUp();
    // PID regulation, stopped, a sensor input: every step of read all up to koF is on the line.
    for (const char* reset : {"r-S 0", "At 0", "CntL 0", "in-t 3", "ALt 0", "LBA 0", "toU1 0", "toU2 0", "dP 1"})
      sim_.Command(std::string("set ") + reset);
    // Other tests of this instrument leave some parameters locked: a write run needs them open.
    for (const char* name : kWritten) sim_.SetAttr(name, true, true);
    sim_.Set("dev", kDeviceName);
    sim_.Set("ver", kFirmware);
    sim_.Clear();
  }

  void TearDown() override {
    OptionRunTest::TearDown();
    sim_.Set("dev", kDeviceName);
    sim_.Set("ver", kFirmware);
  }
};

TEST_F(Vkd640OptionRun, AReadRunDeliversTheInstrumentInTheCallersFile) {
  sim_.Set("SP", "12.5");
  sim_.Set("SL-H", "500.0");
  sim_.Set("koF", "1.25");
  EXPECT_EQ(Run(L"/read /close /elog:" + elog_), 0u);
  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(caller_);
  ASSERT_EQ(file.size(), kCallerFileSize);
  EXPECT_EQ(RecordValueOf(file, vkd640::kSP), "12.5");
  EXPECT_EQ(RecordValueOf(file, vkd640::kSetpointHigh), "500.0");
  EXPECT_EQ(RecordValueOf(file, 87), "1.25");  // koF: two decimals whatever dP
  EXPECT_TRUE(Requested("koF"));               // the whole sequence ran
  EXPECT_FALSE(vkdtest::FileExists(elog_)) << ErrorLog();
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(Vkd640OptionRun, AWriteRunPutsTheCallersFileIntoTheInstrument) {
  WriteCallersFile({{vkd640::kSP, "45.5"}, {vkd640::kDecimalPoint, "1"}, {vkd640::kSetpointLow, "-50.0"}});
  sim_.Clear();
  EXPECT_EQ(Run(L"/write /close /elog:" + elog_), 0u) << ErrorLog();
  EXPECT_DOUBLE_EQ(std::atof(sim_.Get("SP").c_str()), 45.5);
  EXPECT_DOUBLE_EQ(std::atof(sim_.Get("SL-L").c_str()), -50.0);
  EXPECT_TRUE(Requested("APLY"));
  // The SELF parameters are written only from their own page, never in a run of the caller.
  EXPECT_FALSE(Requested("koF"));
  EXPECT_FALSE(vkdtest::FileExists(elog_)) << ErrorLog();
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(Vkd640OptionRun, FailedRunsEndWithTheirExitCodes) {
  const std::wstring logged = L" /elog:" + elog_;
  const FailedRun runs[] = {
      {"read, a parameter unanswered", "fault silent-param koF", L"/read /close", 202, nullptr},
      {"read, an instrument error", "fault error 40 SL-L", L"/read /close" + logged, 204, "SL-L"},
      {"write, an instrument error", "fault refuse SL-H 40", L"/write /close" + logged, 204, "SL-H"},
      {"write, another model", "set dev   VKD752", L"/write /close" + logged, 206, nullptr},
      {"read, a firmware not supported", "set ver V02.0099", L"/read /close" + logged, 206, nullptr},
  };
  for (const FailedRun& run : runs) {
    SCOPED_TRACE(run.name);
    const std::string log = ExpectFailedRun(run, {{vkd640::kDecimalPoint, "1"}});
    if (!run.logged) {
      EXPECT_FALSE(vkdtest::FileExists(elog_)) << log;
    }
    sim_.Set("dev", kDeviceName);
    sim_.Set("ver", kFirmware);
  }
}

}  // namespace
