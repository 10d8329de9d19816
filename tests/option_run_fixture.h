// A configurator started by the network program (through lanvira-stub) with options, in a loader
// folder of its own, against a simulated instrument: the caller's file, the error log and the
// requests the instrument saw.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_env.h"
#include "link/text_codepage.h"
#include "loader_folder.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"

namespace vkdtest {

constexpr size_t kCallerRecordsAt = 84, kCallerRecordSize = 56, kCallerValueAt = 16, kCallerFileSize = 11396;
constexpr DWORD kStubTimedOut = 124;  // the program outlived the stub's wait

// The value text of `record` in a configuration file's bytes.
inline std::string RecordValueOf(const std::vector<uint8_t>& file, int record) {
  const char* text =
      reinterpret_cast<const char*>(file.data() + kCallerRecordsAt + record * kCallerRecordSize + kCallerValueAt);
  return std::string(text, strnlen(text, 16));
}

inline void PutRecordValue(std::vector<uint8_t>& file, int record, const char* text) {
  char* value = reinterpret_cast<char*>(file.data() + kCallerRecordsAt + record * kCallerRecordSize + kCallerValueAt);
  std::memset(value, 0, 16);
  std::memcpy(value, text, std::strlen(text));
}

class OptionRunTest : public ::testing::Test {
 protected:
  // `link`: the network options of every run (" /Port:… /Addr:…").
  OptionRunTest(const ConfiguratorUnderTest& program, const wchar_t* folder, std::wstring link, int simPort)
      : loader_(program, folder), link_(std::move(link)), sim_(SimControlPort(simPort)) {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    caller_ = loader_.PathOf(L"lanvira_job.tmp");
    elog_ = loader_.PathOf(L"lanvira_job.log");
    sim_.Fault("clear");
  }

  void TearDown() override {
    SetFileAttributesW(caller_.c_str(), FILE_ATTRIBUTE_NORMAL);
    sim_.Fault("clear");
  }

  // Runs lanvira-stub with `stubOptions`, the caller's file and the configurator's `options`;
  // boxes are answered with OK and recorded. The configurator's exit code.
  DWORD Run(const std::wstring& stubOptions, const std::wstring& options) {
    const std::wstring stub = WinePathFromUnix(LANVIRA_STUB_EXE);
    const std::wstring commandLine = L"\"" + stub + L"\" --cwd \"" + loader_.Folder() + L"\" " + stubOptions +
                                     L" -- \"" + loader_.Program() + L"\" \"" + caller_ + L"\" " + options + link_;
    return RunAnsweringBoxes(stub, commandLine, loader_.Program(), boxes_);
  }
  DWORD Run(const std::wstring& options) { return Run(L"--timeout 60000", options); }

  // The caller's file of this link, with `changes` (record, value text) made in it.
  void WriteCallersFile(const std::vector<std::pair<int, const char*>>& changes) {
    ASSERT_EQ(Run(L"/newnetparam"), 0u);
    std::vector<uint8_t> file = ReadFileBytes(caller_);
    ASSERT_EQ(file.size(), kCallerFileSize);
    for (const auto& [record, text] : changes) PutRecordValue(file, record, text);
    std::ofstream(caller_.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), file.size());
  }

  // A run that fails: the simulator's fault, the options, the exit code it ends with.
  struct FailedRun {
    const char* name;
    const char* simulator;  // control command before the run
    std::wstring options;
    DWORD exitCode;
    const char* logged;  // a text of the error log (nullptr: none looked for)
  };

  // Runs `run` on a fresh caller's file with `changes` made in it. The error log it left.
  std::string ExpectFailedRun(const FailedRun& run, const std::vector<std::pair<int, const char*>>& changes = {}) {
    WriteCallersFile(changes);
    DeleteFileW(elog_.c_str());
    sim_.Fault("clear");
    sim_.Command(run.simulator);
    boxes_.clear();
    const DWORD exitCode = Run(run.options);
    const std::string log = ErrorLog();
    EXPECT_EQ(exitCode, run.exitCode) << log;
    if (run.logged) {
      EXPECT_NE(log.find(run.logged), std::string::npos) << log;
    }
    return log;
  }

  // The error log as UTF-8 (empty when there is none).
  std::string ErrorLog() const {
    const std::vector<uint8_t> bytes = ReadFileBytes(elog_);
    return WideToUtf8(Cp1251ToWide(std::string(bytes.begin(), bytes.end()).c_str()));
  }

  // The names the instrument was asked for (the model's link must be in use).
  std::vector<std::string> RequestNames() {
    std::vector<std::string> names;
    for (const SimRequest& r : ReceivedRequests(sim_)) names.push_back(r.name);
    return names;
  }

  bool Requested(const std::string& name) {
    const std::vector<std::string> names = RequestNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  LoaderFolder loader_;
  std::wstring link_;
  SimControl sim_;
  std::wstring caller_, elog_;
  std::vector<std::string> boxes_;
};

}  // namespace vkdtest
