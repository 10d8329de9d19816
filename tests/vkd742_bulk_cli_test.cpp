// The VKD742 configurator's "/read" and "/write" runs as the network program starts them
// (through lanvira-stub), against a simulated VKD742 (base address 20, 8-bit) on COM17: the
// exit codes, the caller's file, the error log and "/close".
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_env.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "loader_folder.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd742_link_model.h"
#include "vkd742_records.h"

namespace {

constexpr size_t kRecordsAt = 84, kRecordSize = 56, kValueAt = 16, kFileSize = 11396;
constexpr wchar_t kLink[] = L" /Port:17 /bPS:115200 /RS485:off /ALen:8 /Addr:20";
constexpr DWORD kStubTimedOut = 124;  // the program outlived the stub's wait

const vkdtest::ConfiguratorUnderTest kVkd742UnderTest{L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020",
                                                      VKD7XX_EXE};

std::string ValueOf(const std::vector<uint8_t>& file, int record) {
  const char* text = reinterpret_cast<const char*>(file.data() + kRecordsAt + record * kRecordSize + kValueAt);
  return std::string(text, strnlen(text, 16));
}

void PutValue(std::vector<uint8_t>& file, int record, const char* text) {
  char* value = reinterpret_cast<char*>(file.data() + kRecordsAt + record * kRecordSize + kValueAt);
  std::memset(value, 0, 16);
  std::memcpy(value, text, std::strlen(text));
}

class Vkd742OptionRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vkd742::UseLinkModel(); }

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    caller_ = loader_.PathOf(L"lanvira_job.tmp");
    elog_ = loader_.PathOf(L"lanvira_job.log");
    sim_.Fault("clear");
    for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1", "in.t:0 16", "in.t:1 16", "r-L:0 0", "r-L:1 0"})
      sim_.Command(std::string("set ") + reset);
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
    sim_.Clear();
  }

  void TearDown() override {
    SetFileAttributesW(caller_.c_str(), FILE_ATTRIBUTE_NORMAL);
    sim_.Fault("clear");
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
  }

  // Runs lanvira-stub with `stubOptions`, the caller's file and the configurator's `options`;
  // boxes are answered with OK and recorded. The configurator's exit code.
  DWORD Run(const std::wstring& stubOptions, const std::wstring& options) {
    const std::wstring stub = vkdtest::WinePathFromUnix(LANVIRA_STUB_EXE);
    const std::wstring commandLine = L"\"" + stub + L"\" --cwd \"" + loader_.Folder() + L"\" " + stubOptions +
                                     L" -- \"" + loader_.Program() + L"\" \"" + caller_ + L"\" " + options + kLink;
    return vkdtest::RunAnsweringBoxes(stub, commandLine, loader_.Program(), boxes_);
  }
  DWORD Run(const std::wstring& options) { return Run(L"--timeout 60000", options); }

  // The caller's file of this link, with `changes` (record, value text) made in it.
  void WriteCallersFile(const std::vector<std::pair<int, const char*>>& changes) {
    ASSERT_EQ(Run(L"/newnetparam"), 0u);
    std::vector<uint8_t> file = vkdtest::ReadFileBytes(caller_);
    ASSERT_EQ(file.size(), kFileSize);
    for (const auto& [record, text] : changes) PutValue(file, record, text);
    std::ofstream(caller_.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), file.size());
  }

  std::vector<std::string> RequestNames() {
    std::vector<std::string> names;
    for (const SimRequest& r : ReceivedRequests(sim_)) names.push_back(r.name);
    return names;
  }

  bool Requested(const std::string& name) {
    const std::vector<std::string> names = RequestNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  vkdtest::LoaderFolder loader_{kVkd742UnderTest, L"vkd742cli"};
  vkdtest::SimControl sim_{vkdtest::SimControlPort(17)};
  std::wstring caller_, elog_;
  std::vector<std::string> boxes_;
};

TEST_F(Vkd742OptionRun, AReadRunDeliversBothChannelsInTheCallersFile) {
  sim_.Set("SP", 0, "12.5");
  sim_.Set("SP", 1, "37.5");
  sim_.Set("SL.H", 1, "500.0");
  EXPECT_EQ(Run(L"/read /close /elog:" + elog_), 0u);
  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(caller_);
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(ValueOf(file, vkd742::kSP), "12.5");
  EXPECT_EQ(ValueOf(file, vkd742::kSP2), "37.5");
  EXPECT_EQ(ValueOf(file, 17 + kSecondBlockOffset), "500.0");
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
  struct Case {
    const char* name;
    const char* simulator;  // control command before the run
    std::wstring options;
    DWORD exitCode;
    const char* logged;  // a text of the error log (nullptr: no file)
  };
  const std::wstring logged = L" /elog:" + elog_;
  const Case cases[] = {
      {"read, a parameter unanswered", "fault silent-param wtPt", L"/read /close", 202, nullptr},
      // With an error log the unanswered parameter is logged as an instrument's failure.
      {"read, a parameter unanswered, logged", "fault silent-param wtPt", L"/read /close" + logged, 204,
       "wtPt:  Нет ответа от прибора."},
      {"read, an instrument error", "fault error 40 SL.L", L"/read /close" + logged, 204, "SL.L"},
      {"write, an instrument error", "fault refuse HYS 40", L"/write /close" + logged, 204, "HYS"},
      {"write, another model", "set dev VKD752", L"/write /close" + logged, 206, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCallersFile({});
    DeleteFileW(elog_.c_str());
    sim_.Fault("clear");
    sim_.Command(c.simulator);
    boxes_.clear();
    const DWORD exitCode = Run(c.options);
    const std::vector<uint8_t> bytes = vkdtest::ReadFileBytes(elog_);
    const std::string log = vkdtest::WideToUtf8(Cp1251ToWide(std::string(bytes.begin(), bytes.end()).c_str()));
    EXPECT_EQ(exitCode, c.exitCode) << log;
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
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
