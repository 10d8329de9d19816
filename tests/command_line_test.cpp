// The VKD752 configurator started the way the network program starts it: through lanvira-stub,
// with a caller's configuration file, link settings, events and an operation, in a fresh loader
// folder, against a simulated VKD752 on COM1 (address 1). Each case checks what the caller gets
// back: the exit code, the bytes of its file, the error log, and what the instrument saw.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_env.h"
#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "msgbox_watcher.h"
#include "shell/config/command_line.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd752_link_model.h"
#include "vkd752_under_test.h"

using namespace std::chrono_literals;

namespace {

const unsigned short kSimControlPort = vkdtest::SimControlPort(1);
constexpr wchar_t kLink[] = L" /Port:1 /bPS:115200 /RS485:off /ALen:8 /Addr:1";
constexpr size_t kHeaderSize = 84, kRecordSize = 56, kValueOffset = 16;
// The VKD752's name as its V02 firmware gives it (code page 1251: the family prefix in
// Cyrillic letters).
constexpr char kModelName[] = "\xC2\xCA\xC4" "752";
constexpr int kStubTimedOut = 124;

using vkdtest::FileExists;
using vkdtest::ReadFileBytes;

// Value text of a record in a configuration file's bytes.
std::string RecordValue(const std::vector<uint8_t>& file, int record) {
  const size_t at = kHeaderSize + record * kRecordSize + kValueOffset;
  if (file.size() < at + 16) return "<short file>";
  const char* text = reinterpret_cast<const char*>(file.data() + at);
  return std::string(text, strnlen(text, 16));
}

int RecordOf(const char* mnemonic) {
  for (int r = 1; r < kRecordCount; ++r) {
    std::string name = ParamMnemonic(r);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == mnemonic) return r;
  }
  return -1;
}

// The simulator's log as "open", "close" and the mnemonics of the requests, in order.
std::vector<std::string> LineEvents(vkdtest::SimControl& sim) {
  std::vector<std::string> events;
  for (const auto& entry : sim.Frames()) {
    if (entry.dir == "event" && (entry.event == "open" || entry.event == "close")) events.push_back(entry.event);
    if (entry.dir != "rx") continue;
    const std::string text = entry.text + "\r";
    uint8_t bytes[kMaxFrameBytes] = {};
    std::string name = "?";
    if (DecodeAsciiFrame(text.c_str(), text.size(), bytes) == text.size()) {
      name = MnemonicOfHash(static_cast<uint16_t>(bytes[2] << 8 | bytes[3]));
    }
    events.push_back(name);
  }
  return events;
}

// The option texts as the parser cuts them out of a line.
TEST(CommandLineScanners, CutPathsNamesAndNumbersOutOfTheLine) {
  struct Case {
    std::wstring line;
    std::wstring callerPath, errorLog, exitEvent;
    std::optional<int> port;
  };
  const std::wstring name32(32, L'N'), name33(33, L'N');
  const Case cases[] = {
      {L"\"C:\\Job\\a.tmp\" /port:3 /ELOG:C:\\Job\\a.log /exitevent:Stop_1", L"C:\\Job\\a.tmp",
       L"C:\\Job\\a.log", L"Stop_1", 3},
      {L"C:\\Job\\a.tmp /Port:12", L"C:\\Job\\a.tmp", L"", L"", 12},
      {L"C:\\Job\\a.tmp", L"", L"", L"", std::nullopt},            // ".tmp" ends the line
      {L"/read C:\\Job\\a.tmp ", L"", L"", L"", std::nullopt},     // not at the start
      {L"/elog:\"C:\\x.log\" /Port:", L"", L"C:\\x.log", L"", std::nullopt},
      {L"/elog:x.log /Port:-2", L"", L"", L"", -2},                  // no drive path
      {L"/exitevent:" + name32 + L"-1", L"", L"", name32, std::nullopt},
      {L"/exitevent:" + name33, L"", L"", L"", std::nullopt},
      {L"/exitevent:-1", L"", L"", L"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(CallerConfigPathOf(c.line), c.callerPath);
    EXPECT_EQ(ErrorLogPathOf(c.line), c.errorLog);
    EXPECT_EQ(EventNameAfterOption(c.line, CommandLineOption::ExitEventName), c.exitEvent);
    EXPECT_EQ(NumberAfterOption(c.line, CommandLineOption::Port), c.port);
  }
  EXPECT_EQ(ConverterOptionOf(L"/RS485:auto"), 1);
  EXPECT_EQ(ConverterOptionOf(L"/rs485:OFF /x:1"), 0);
  EXPECT_EQ(ConverterOptionOf(L"/RS485:on"), 1);
  EXPECT_EQ(ConverterOptionOf(L"/RS485:1"), std::nullopt);
}

class CommandLineRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vkd752::UseLinkModel(); }

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    folder_ = loader_.Folder();
    program_ = loader_.Program();
    caller_ = folder_ + L"\\lanvira_job.tmp";
    elog_ = folder_ + L"\\lanvira_job.log";
    sim_.Fault("clear");
    for (const char* reset : {"ver V02.0025", "tdev 0"}) sim_.Command(std::string("set ") + reset);
    sim_.Set("dev", kModelName);
    sim_.Clear();
  }

  void TearDown() override {
    sim_.Fault("clear");
    sim_.Set("dev", kModelName);
  }

  // The caller's file first (quoted, as the network program writes it), then the options.
  std::wstring Line(const std::wstring& options) const { return L"\"" + caller_ + L"\" " + options; }

  // Runs lanvira-stub with `stubOptions` and the configurator's `line`; boxes of the run are
  // answered with OK and recorded. Returns the stub's exit code (the configurator's).
  DWORD Run(const std::wstring& stubOptions, const std::wstring& line) {
    const std::wstring stub = vkdtest::WinePathFromUnix(LANVIRA_STUB_EXE);
    // The stub ends a program that outlives the case, so that no run blocks the next.
    const std::wstring limit = stubOptions.find(L"--timeout") == std::wstring::npos ? L" --timeout 30000" : L"";
    std::wstring commandLine = L"\"" + stub + L"\" --cwd \"" + folder_ + L"\" " + stubOptions + limit + L" -- \"" +
                               program_ + L"\" " + line;
    return vkdtest::RunAnsweringBoxes(stub, commandLine, program_, boxes_);
  }

  std::string ErrorLogText() const {
    const std::vector<uint8_t> bytes = ReadFileBytes(elog_);
    return std::string(bytes.begin(), bytes.end());
  }

  vkdtest::LoaderFolder loader_{kVkd752UnderTest, L"vkdcli"};
  vkdtest::SimControl sim_{kSimControlPort};
  std::wstring folder_, program_, caller_, elog_;
  std::vector<std::string> boxes_;
};

std::string Cp1251(const char* utf8) { return Utf8ToCp1251(utf8); }

TEST_F(CommandLineRun, IdentificationOutcomesEndWithTheirExitCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> simulator;  // control commands before the run
    std::wstring options;
    DWORD exitCode;
    std::string logged;  // error-log content ("" : no file)
  };
  const std::string noAnswerOfDev = Cp1251("dev :  Нет ответа от прибора.\r\n");
  const std::vector<Case> cases = {
      {"test, instrument answers", {}, L"/test", 0, ""},
      {"test, another model", {"set dev VKD740"}, L"/test", 206, ""},
      {"test, silent instrument", {"fault silent"}, L"/test", 202, ""},
      {"read, silent instrument, logged", {"fault silent"}, L"/read /close /elog:" + elog_, 202, noAnswerOfDev},
      {"write, another model", {"set dev VKD740"}, L"/write /close /elog:" + elog_, 206, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(elog_.c_str());
    sim_.Fault("clear");
    sim_.Set("dev", kModelName);
    for (const std::string& command : c.simulator) sim_.Command(command);
    sim_.Clear();
    EXPECT_EQ(Run(L"--timeout 60000", Line(c.options + kLink)), c.exitCode);
    EXPECT_EQ(ErrorLogText(), c.logged);
    if (c.logged.empty()) {
      EXPECT_FALSE(FileExists(elog_));
    }
  }
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(CommandLineRun, TheRunTakesThePortPerTransferAndLeavesItFree) {
  EXPECT_EQ(Run(L"", Line(L"/test" + std::wstring(kLink))), 0u);
  const std::vector<std::string> events = LineEvents(sim_);
  ASSERT_FALSE(events.empty());
  // Every request has the port to itself: opened before it, closed right after its reply.
  int requests = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i] == "open" || events[i] == "close") continue;
    ++requests;
    ASSERT_GE(i, 1u);
    EXPECT_EQ(events[i - 1], "open") << "request " << events[i] << " at " << i;
    ASSERT_LT(i + 1, events.size());
    EXPECT_EQ(events[i + 1], "close") << "request " << events[i] << " at " << i;
  }
  EXPECT_GE(requests, 2);  // dev and ver at least
  EXPECT_EQ(events.back(), "close");
}

TEST_F(CommandLineRun, NewNetParamsHandsTheLinkSettingsBackInTheCallersFile) {
  struct Case {
    std::wstring options;
    const char* address;
    const char* addressLength;
    const char* baudIndex;
  };
  const Case cases[] = {
      {L"/newnetparam /Port:1 /Addr:17 /ALen:11 /bPS:9600", "17", "1", "2"},
      {L"/newnetparam /Port:1 /Addr:200 /ALen:8 /bPS:115200", "200", "0", "8"},
      {L"/newnetparam /Port:1 /Addr:3 /bPS:1234", "3", "0", "-1"},  // a rate the list lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " " + c.baudIndex);
    DeleteFileW(caller_.c_str());
    EXPECT_EQ(Run(L"", Line(c.options)), 0u);
    const std::vector<uint8_t> file = ReadFileBytes(caller_);
    ASSERT_EQ(file.size(), 11396u);
    EXPECT_EQ(RecordValue(file, RecordOf("Addr")), c.address);
    EXPECT_EQ(RecordValue(file, RecordOf("A.LEn")), c.addressLength);
    EXPECT_EQ(RecordValue(file, RecordOf("bPS")), c.baudIndex);
    EXPECT_FALSE(FileExists(caller_ + L".bk_"));
  }
  EXPECT_TRUE(LineEvents(sim_).empty());  // the instrument is not involved
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// "/silent" starts without touching the instrument and waits for the exit event; the event
// names follow the caller's limits.
TEST_F(CommandLineRun, OptionPrecedenceAndEventNames) {
  const std::wstring name32 = L"Lanvira_exit_0123456789abcdefghi";  // 32 allowed characters
  ASSERT_EQ(name32.size(), 32u);
  struct Case {
    const char* name;
    std::wstring line;
    std::wstring signalledEvent;
    DWORD exitCode;
    bool identified;  // the instrument saw "dev"
  };
  const std::vector<Case> cases = {
      {"read and silent run as silent", Line(L"/read /silent /exitevent:" + name32 + kLink), name32, 205, false},
      {"33 characters give no event", Line(L"/silent /exitevent:" + name32 + L"X" + kLink), name32 + L"X",
       kStubTimedOut, false},
      {"the name ends before a minus", Line(L"/silent /exitevent:LanviraEnd-1" + std::wstring(kLink)), L"LanviraEnd",
       205, false},
      {"a line that starts with 1 is not read", L"1 /test /exitevent:LanviraEnd", L"LanviraEnd", kStubTimedOut,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.Clear();
    EXPECT_EQ(Run(L"--event " + c.signalledEvent + L" --signal-after 4000 --timeout 9000", c.line), c.exitCode);
    const std::vector<std::string> events = LineEvents(sim_);
    EXPECT_EQ(std::find(events.begin(), events.end(), "dev") != events.end(), c.identified);
  }
}

TEST_F(CommandLineRun, ASilentRunTakesThePlacementItWasGiven) {
  // The caller ends the run once its window has been seen, however long the start takes.
  RECT placed{};
  std::thread watcher([&placed] {
    for (int i = 0; i < 1200 && placed.right == 0; ++i) {
      Sleep(50);
      HWND window = FindWindowW(L"VKD7xx", nullptr);
      if (window && IsWindowVisible(window)) GetWindowRect(window, &placed);
    }
    if (HANDLE exitEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"LanviraPlace")) {
      SetEvent(exitEvent);
      CloseHandle(exitEvent);
    }
  });
  EXPECT_EQ(Run(L"--event LanviraPlace --timeout 90000",
                Line(L"/silent /x:10 /y:20 /w:500 /h:400 /exitevent:LanviraPlace" + std::wstring(kLink))),
            205u);
  watcher.join();
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right - placed.left, 500);
  EXPECT_EQ(placed.bottom - placed.top, 400);
}

TEST_F(CommandLineRun, AReadRunWhoseFileCannotBeWrittenFails) {
  // The caller's file exists but is read-only: the run cannot deliver what it read.
  ASSERT_EQ(Run(L"", Line(L"/newnetparam /Port:1")), 0u);
  const std::vector<uint8_t> before = ReadFileBytes(caller_);
  ASSERT_TRUE(SetFileAttributesW(caller_.c_str(), FILE_ATTRIBUTE_READONLY));
  sim_.Set("SP", "12.5");
  EXPECT_EQ(Run(L"", Line(L"/read /close" + std::wstring(kLink))), 200u);
  EXPECT_EQ(ReadFileBytes(caller_), before);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A caller's file that exists but is no configuration of this model ends the run at once: the
// file stays as the caller wrote it, the instrument is not asked, the loader's file is not made.
TEST_F(CommandLineRun, ACallersFileThatCannotBeLoadedEndsTheRunWith200) {
  ASSERT_EQ(Run(L"", Line(L"/newnetparam /Port:1")), 0u);
  std::vector<uint8_t> otherModel = ReadFileBytes(caller_);
  ASSERT_EQ(otherModel.size(), 11396u);
  const std::vector<uint8_t> truncated(otherModel.begin(), otherModel.begin() + 100);
  const int32_t vkd640 = 640020021;
  std::memcpy(otherModel.data() + 80, &vkd640, sizeof(vkd640));

  const std::vector<std::string> wrongModelBoxes = {
      "Файл конфигурации не соответствует типу прибора.  ",
      "Программа не может восстановить конфигурацию из файла и будет закрыта.  "};
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::wstring options;
    std::vector<std::string> boxes;
    bool held = false;  // another program holds the file open, unshared, while the run goes
  };
  const Case cases[] = {
      {"test, another model's file", otherModel, L"/test" + std::wstring(kLink), wrongModelBoxes},
      {"newnetparam, another model's file", otherModel, L"/newnetparam /Port:1 /Addr:9", wrongModelBoxes},
      {"silent, a short file", truncated, L"/silent /exitevent:LanviraNever" + std::wstring(kLink),
       {"Программа не может загрузить конфигурационные параметры II.  ",
        "Программа не может восстановить конфигурацию из файла и будет закрыта.  "}},
      {"write, another model's file", otherModel, L"/write /close" + std::wstring(kLink), wrongModelBoxes},
      {"read, a file that cannot be opened", otherModel, L"/read /close" + std::wstring(kLink),
       {"Программа не может прочитать файл конфигурации и будет закрыта.  "}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(caller_.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.file.data()), c.file.size());
    DeleteFileW(loader_.PathOf(L"VKD7xx.cf_").c_str());
    boxes_.clear();
    sim_.Clear();
    HANDLE held = c.held ? CreateFileW(caller_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
    EXPECT_EQ(Run(L"--timeout 15000", Line(c.options)), 200u);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(caller_), c.file);
    EXPECT_FALSE(FileExists(loader_.PathOf(L"VKD7xx.cf_")));
    EXPECT_TRUE(LineEvents(sim_).empty());
    EXPECT_EQ(boxes_, c.boxes);
  }
}

// A "/write" or "/read" run whose identification fails did nothing: it ends without the commit
// of Exit, so neither the caller's file nor the loader's is written and the backup stays.
TEST_F(CommandLineRun, AFailedIdentificationEndsTheRunWithoutWritingFiles) {
  // The caller's file on other link settings than the run's, so that a commit would show.
  ASSERT_EQ(Run(L"", Line(L"/newnetparam /Port:2 /Addr:5 /bPS:9600")), 0u);
  const std::vector<uint8_t> before = ReadFileBytes(caller_);
  ASSERT_EQ(before.size(), 11396u);
  struct Case {
    const char* name;
    const char* simulator;
    std::wstring options;
    DWORD exitCode;
    bool callerFileKept;  // "/read" first writes the model's configuration into it
  };
  const Case cases[] = {
      {"write, silent instrument", "fault silent", L"/write /close", 202, true},
      {"write, another model", "set dev VKD740", L"/write", 206, true},
      {"read, silent instrument", "fault silent", L"/read /close", 202, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(caller_.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(before.data()), before.size());
    DeleteFileW(loader_.PathOf(L"VKD7xx.cf_").c_str());
    sim_.Fault("clear");
    sim_.Set("dev", kModelName);
    sim_.Command(c.simulator);
    EXPECT_EQ(Run(L"--timeout 60000", Line(c.options + kLink)), c.exitCode);
    if (c.callerFileKept) {
      EXPECT_EQ(ReadFileBytes(caller_), before);
    }
    EXPECT_FALSE(FileExists(loader_.PathOf(L"VKD7xx.cf_")));
    EXPECT_TRUE(FileExists(caller_ + L".bk_"));
  }
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The progress dialog of a run (template 159: bar 1157, Cancel 2) of the program `search.program`
// among the top-level windows; other tests may show the same dialog in their own processes.
struct ProgressDialogSearch {
  std::wstring program;
  HWND found = nullptr;
};

BOOL CALLBACK FindProgressDialog(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<ProgressDialogSearch*>(param);
  if (!IsWindowVisible(window) || !GetDlgItem(window, 1157) || !GetDlgItem(window, IDCANCEL)) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (_wcsicmp(vkdtest::ProgramOfProcess(owner).c_str(), search.program.c_str()) != 0) return TRUE;
  search.found = window;
  return FALSE;
}

TEST_F(CommandLineRun, AReadRunDeliversTheInstrumentsValuesInTheCallersFile) {
  sim_.Set("SP", "12.5");
  sim_.Set("SL-L", "-50.0");
  EXPECT_EQ(Run(L"", Line(L"/read /close /elog:" + elog_ + kLink)), 0u);
  const std::vector<uint8_t> file = ReadFileBytes(caller_);
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(RecordValue(file, RecordOf("SP")), "12.5");
  EXPECT_EQ(RecordValue(file, RecordOf("SL-L")), "-50.0");
  EXPECT_EQ(RecordValue(file, RecordOf("dev")), kModelName);
  EXPECT_FALSE(FileExists(elog_));  // nothing went wrong
  EXPECT_FALSE(FileExists(caller_ + L".bk_"));
  // The read ran in one worker that held the port; the port is free when the program ends.
  const std::vector<std::string> events = LineEvents(sim_);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "close");
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(CommandLineRun, AWriteRunPutsTheCallersFileIntoTheInstrument) {
  // The caller's file on this link, with a setpoint of its own.
  ASSERT_EQ(Run(L"", Line(L"/newnetparam" + std::wstring(kLink))), 0u);
  std::vector<uint8_t> file = ReadFileBytes(caller_);
  ASSERT_EQ(file.size(), 11396u);
  char* setpoint = reinterpret_cast<char*>(file.data() + kHeaderSize + RecordOf("SP") * kRecordSize + kValueOffset);
  std::memset(setpoint, 0, 16);
  std::memcpy(setpoint, "45.5", 4);
  std::ofstream(caller_.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());

  sim_.Set("SP", "30.0");
  EXPECT_EQ(Run(L"", Line(L"/write /close /elog:" + elog_ + kLink)), 0u);
  EXPECT_EQ(sim_.Get("SP"), "45.5");
  EXPECT_FALSE(FileExists(elog_));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A value text of the caller's file that is no plain number of its format is refused as out of
// range, never sent as the number its first characters make: the row is logged and the run fails.
TEST_F(CommandLineRun, AWriteRunRefusesAValueTextThatIsNoNumber) {
  struct Case {
    const char* name;  // as the instrument and the log name it
    const char* text;  // in the caller's file
    const char* before;  // the instrument's value, kept
  };
  const Case cases[] = {
      {"rEt", "abc", "7"},
      {"rEt", "1e3", "7"},
      {"SP", "12abc", "30.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
    DeleteFileW(elog_.c_str());
    ASSERT_EQ(Run(L"", Line(L"/newnetparam" + std::wstring(kLink))), 0u);
    std::vector<uint8_t> file = ReadFileBytes(caller_);
    ASSERT_EQ(file.size(), 11396u);
    char* value = reinterpret_cast<char*>(file.data() + kHeaderSize + RecordOf(c.name) * kRecordSize + kValueOffset);
    std::memset(value, 0, 16);
    std::memcpy(value, c.text, std::strlen(c.text));
    std::ofstream(caller_.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), file.size());
    sim_.Set(c.name, c.before);
    sim_.Clear();

    EXPECT_EQ(Run(L"", Line(L"/write /close /elog:" + elog_ + kLink)), 204u);
    std::string mnemonic = c.name;
    mnemonic.resize(4, ' ');
    EXPECT_NE(ErrorLogText().find(Cp1251((mnemonic + ":  Значение параметра выходит за допустимый диапазон.   Параметр - " +
                                          mnemonic + " \r\n").c_str())),
              std::string::npos)
        << ErrorLogText();
    EXPECT_EQ(std::stod(sim_.Get(c.name)), std::stod(c.before));
    const std::vector<std::string> events = LineEvents(sim_);
    EXPECT_NE(std::find(events.begin(), events.end(), "APLY"), events.end()) << "the rest of the run went on";
  }
}

TEST_F(CommandLineRun, AnInstrumentErrorIsLoggedAndEndsWith204) {
  sim_.Fault("error 3 SP");
  EXPECT_EQ(Run(L"", Line(L"/read /close /elog:" + elog_ + kLink)), 204u);
  // Mnemonic as stored, a colon, the message's last character (a blank) and a blank, then the
  // message with its parameter suffix.
  EXPECT_EQ(ErrorLogText(), Cp1251("SP  :  EROM Попытка модификации ROM-параметра.   Параметр - SP   \r\n"));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Ended from outside while the read all is still going: by the exit event (what was logged
// before still reaches the error log), or by Cancel with and without "/close".
TEST_F(CommandLineRun, ARunEndedMidwayEndsWithItsCode) {
  struct Case {
    const char* name;
    std::wstring options;
    bool cancel;  // else the exit event
    DWORD exitCode;
    bool logged;
  };
  const Case cases[] = {
      // With "/close" a run that had ended before the signal would leave with 204.
      {"exit event", L"/read /close /exitevent:LanviraStop", false, 205, true},
      {"cancel with close", L"/read /close", true, 205, false},  // 0 had the run ended
      {"cancel without close", L"/read", true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(elog_.c_str());
    sim_.Fault("clear");
    if (c.logged) sim_.Fault("error 3 SP");
    sim_.Fault("delay 40");  // a read all of a few seconds
    const std::wstring line = Line(c.options + L" /elog:" + elog_ + kLink);
    const auto setpointRequests = [this] {
      const std::vector<std::string> events = LineEvents(sim_);
      return std::count(events.begin(), events.end(), std::string("SP"));
    };
    const auto setpointsBefore = setpointRequests();
    // The end comes once the run is well under way: for the exit event, after the instrument
    // refused the setpoint, so that the logged error is known to precede it (a fixed time from
    // the launch is not, on a loaded machine).
    std::thread ender([&, this] {
      if (c.cancel) {
        ProgressDialogSearch search{program_};
        for (int i = 0; i < 1200 && !search.found; ++i) {  // a slow start may take a while
          Sleep(50);
          EnumWindows(FindProgressDialog, reinterpret_cast<LPARAM>(&search));
        }
        Sleep(1500);  // well into the run
        if (search.found) PostMessageW(search.found, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      for (int i = 0; i < 600 && setpointRequests() == setpointsBefore; ++i) Sleep(100);
      if (HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"LanviraStop")) {
        SetEvent(stop);
        CloseHandle(stop);
      }
    });
    // The stub makes the event before the program starts and leaves its signal to the case.
    const DWORD code = Run(c.cancel ? L"" : L"--event LanviraStop --timeout 90000", line);
    ender.join();
    EXPECT_EQ(code, c.exitCode);
    if (c.logged) {
      EXPECT_EQ(ErrorLogText().rfind("SP  :", 0), 0u) << ErrorLogText();
    } else {
      EXPECT_FALSE(FileExists(elog_));
    }
    EXPECT_FALSE(FileExists(caller_ + L".bk_"));
  }
  sim_.Fault("clear");
}

}  // namespace
