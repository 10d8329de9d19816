// "Записать группу" beside the program's other runs, in the configurators against the simulated
// instrument of their registration or start-up tests. While a recording runs: the refusal box
// with the program's caption, the toolbar's button disabled, nothing on the line but the
// recording's own reads, and the recording going on to its end. Stopped half-way by "Записать
// все" or by a click on another tab: auto-read and the input-type defaults as menu item 271 shows
// them afterwards.
#include "registration_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "shell/app/command_ids.h"
#include "shell/config/config_image.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "user_input.h"
#include "vkd640_config_file.h"
#include "vkd640_link_model.h"
#include "vkd740_config_file.h"
#include "vkd740_link_model.h"
#include "vkd741_config_file.h"
#include "vkd741_link_model.h"
#include "vkd742_config_file.h"
#include "vkd742_link_model.h"
#include "vkd752_config_file.h"
#include "vkd752_link_model.h"

namespace {

constexpr int kWriteGroup = 118;
constexpr int kWriteAll = 119;

// What differs between the programs.
struct Program {
  const char* name;
  vkdtest::ConfiguratorUnderTest underTest;
  const wchar_t* configFile;
  const wchar_t* model;
  const ConfigModel& configModel;
  void (*useLinkModel)();
  int com;
  int address;
  std::vector<std::pair<const char*, const char*>> simValues;  // what other cases may have changed
  const char* boxCaption;
  std::vector<std::string> cycle;  // the reads of one cycle of the channels checked at the start
};

const Program kPrograms[] = {
    {"VKD752",
     {L"VKD752v020025", L"Software\\Tervik\\VKD7xx\\VKD752v020025", VKD752_EXE},
     L"VKD752v020025.cfg",
     L"VKD752",
     vkd752::ConfigFileData,
     vkd752::UseLinkModel,
     15,
     1,
     {},
     "VKD752  Конфигуратор",
     {"read PV@1"}},
    {"VKD742",
     {L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020", VKD742_EXE},
     L"VKD742v020020.cfg",
     L"VKD742",
     vkd742::ConfigFileData,
     vkd742::UseLinkModel,
     11,
     20,
     {{"ver", "V02.0020"}, {"dev", "\xC2\xCA\xC4" "742"}, {"toU:0", "1"}, {"toU:1", "1"}},
     "VKD742  Конфигуратор",
     {"read PV@20"}},
    {"VKD741",
     {L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024", VKD741_EXE},
     L"VKD741v020024.cfg",
     L"VKD741",
     vkd741::ConfigFileData,
     vkd741::UseLinkModel,
     25,
     5,
     {},
     "VKD741  Конфигуратор",
     {"read PV@5"}},
    {"VKD740",
     {L"VKD740v020022", L"Software\\Tervik\\VKD7xx\\VKD740v020022", VKD740_EXE},
     L"VKD740v020022.cfg",
     L"VKD740",
     vkd740::ConfigFileData,
     vkd740::UseLinkModel,
     26,
     6,
     {},
     "VKD740  Конфигуратор",
     {"read PV@6", "read PV@7"}},
    {"VKD640",
     {L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021", VKD640_EXE},
     L"VKD640v020021.cfg",
     L"VKD640",
     vkd640::ConfigFileData,
     vkd640::UseLinkModel,
     20,
     1,
     {},
     "VKD640  Конфигуратор",
     {"read PV@1"}},
    {"VKD750",
     {L"VKD750v020022", L"Software\\Tervik\\VKD7xx\\VKD750v020022", VKD750_EXE},
     L"VKD750v020022.cfg",
     L"VKD750",
     vkd640::Vkd750ConfigFileData,
     vkd640::UseVkd750LinkModel,
     21,
     1,
     {},
     "VKD750  Конфигуратор",
     {"read PV@1"}},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class WriteGroupDuringRecording : public vkdtest::RegistrationProgram, public ::testing::WithParamInterface<Program> {
 protected:
  WriteGroupDuringRecording() : RegistrationProgram(GetParam().underTest, GetParam().configFile, GetParam().model) {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    for (const auto& [param, value] : GetParam().simValues) sim_.Set(param, value);
    GetParam().useLinkModel();
    SetActiveConfigModel(GetParam().configModel);
    StartConnected(BuildDefaultConfigImage(), GetParam().com, GetParam().address);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  // Each request the instrument received, as "read PV@5" or "write SP@5".
  std::vector<std::string> Requests() {
    GetParam().useLinkModel();
    std::vector<std::string> requests;
    for (const SimRequest& r : ReceivedRequests(sim_))
      requests.push_back((r.read ? "read " : "write ") + r.NameWithReadIndex() + "@" + std::to_string(r.address));
    return requests;
  }

  bool ToolbarButtonEnabled(int command) const {
    HWND toolbar = FindWindowExW(window_, nullptr, TOOLBARCLASSNAMEW, nullptr);
    return toolbar && SendMessageW(toolbar, TB_ISBUTTONENABLED, command, 0) != 0;
  }

  std::wstring DialogTitle(const wchar_t* event) const { return L"  " + model_ + event; }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(GetParam().com)};
};

// The command is refused with its box and sends nothing of its own; the recording goes on to
// its end.
TEST_P(WriteGroupDuringRecording, IsRefusedWithItsBoxAndSendsNothing) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ToolbarButtonEnabled(kWriteGroup)) << "connected, auto-write off";
  SetDlgItemInt(dialog, 1160, 3, FALSE);
  SetDlgItemInt(dialog, 1162, 1, FALSE);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForTitle(dialog, DialogTitle(L" Измерение 1"), 20));
  EXPECT_FALSE(ToolbarButtonEnabled(kWriteGroup));

  PostMessageW(window_, WM_COMMAND, kWriteGroup, 0);
  const auto box = vkdtest::AnswerForeignBox("Конфигуратор", IDOK, std::chrono::seconds(10), process_.dwProcessId);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, "При запущенном процессе регистрации данная функция недоступна.  ");
  EXPECT_EQ(box->caption, GetParam().boxCaption);
  ASSERT_TRUE(WaitForTitle(dialog, DialogTitle(L" Измерения завершены"), 30));
  EXPECT_TRUE(boxTexts_.empty()) << boxTexts_[0];

  const std::vector<std::string> requests = Requests();
  const std::vector<std::string>& cycle = GetParam().cycle;
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.size() % cycle.size(), 0u);
  for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i], cycle[i % cycle.size()]) << "request " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, WriteGroupDuringRecording, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A group write stopped half-way.

// A program whose input page's group write is stopped: its page of input 1 (tab 1, its type list
// 1015), a page not read since the start and the first read showing it makes, and the first read
// of the re-read a newly chosen input type starts while auto-read is on.
struct StoppedGroupWrite {
  const Program& program;
  int unreadTab;
  const char* unreadPageFirstRead;
  const char* typeRereadFirstRead;
};

void PrintTo(const StoppedGroupWrite& write, std::ostream* out) { *out << write.program.name; }

const StoppedGroupWrite kStoppedGroupWrites[] = {
    {kPrograms[1], 3, "read SL.L:0", "read SP:0"},  // VKD742: Lvin 1, then LvoU 1
    {kPrograms[0], 4, "read V.MOt", "read SP"},      // VKD752: Init 1, then VALV и DISP
    {kPrograms[4], 2, "read inF", "read SP"},        // VKD640: Init I, then Init II
};

constexpr int kInputTab = 1;
constexpr int kInputTypeList = 1015;
constexpr int kProgressLog = 1158;
// Late enough that the group write is mid-way when the next command comes.
constexpr int kLateAnswerMs = 300;

class GroupWriteStopped : public vkdtest::RegistrationProgram,
                          public ::testing::WithParamInterface<StoppedGroupWrite> {
 protected:
  GroupWriteStopped()
      : RegistrationProgram(GetParam().program.underTest, GetParam().program.configFile, GetParam().program.model) {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    const Program& program = GetParam().program;
    sim_.Fault("clear");
    sim_.Turnaround(0);
    for (const auto& [param, value] : program.simValues) sim_.Set(param, value);
    program.useLinkModel();
    SetActiveConfigModel(program.configModel);
    StartConnected(ConfigAtOwnAddress(), program.com, program.address);
    WaitForQuietLine(sim_);
  }
  // The default configuration whose "Addr" is the instrument's own: write all would otherwise move
  // the instrument on this line to the default address, where no later case finds it.
  ConfigFileImage ConfigAtOwnAddress() {
    ConfigFileImage image = BuildDefaultConfigImage();
    for (int record = 1; record < kRecordCount; ++record) {
      if (std::string(ParamMnemonic(record)).rfind("Addr", 0) != 0) continue;
      uint8_t* at = image.data() + ConfigHeaderSize + record * ParamRecordSize;
      ParamRecord address = ParseParamRecord(at);
      CopyRecordText(address.value, std::to_string(GetParam().program.address).c_str());
      const ParamRecordImage bytes = SerializeParamRecord(address);
      std::copy(bytes.begin(), bytes.end(), at);
    }
    return image;
  }
  void TearDown() override {
    sim_.Turnaround(0);
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  // Each request the instrument received since the last Clear(), as "read PV" or "write SP:0",
  // whatever its address (write all sends the configuration's own).
  std::vector<std::string> Requests() {
    GetParam().program.useLinkModel();
    std::vector<std::string> requests;
    for (const SimRequest& r : ReceivedRequests(sim_))
      requests.push_back((r.read ? "read " : "write ") + r.NameWithReadIndex());
    return requests;
  }
  size_t Writes() {
    const std::vector<std::string> requests = Requests();
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                             [](const std::string& r) { return r.rfind("write ", 0) == 0; }));
  }
  // Waits for `done`, answering the program's boxes and recording them.
  bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (auto box = vkdtest::AnswerForeignBox("", IDOK, std::chrono::milliseconds(10), process_.dwProcessId))
        boxTexts_.push_back(box->text);
      Sleep(40);
    }
    return done();
  }

  HWND Tabs() const { return FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr); }
  int SelectedTab() const { return static_cast<int>(SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0)); }
  // The tab clicked with the mouse; true once it is the one selected.
  bool ClickTab(int tab) {
    const RECT rect = vkdtest::TabRect(process_.hProcess, Tabs(), tab);
    vkdtest::Click(Tabs(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return WaitFor([&] { return SelectedTab() == tab; }, 10);
  }

  // The input page on show, read, and its group write given on a line that answers late; true
  // once the write is mid-way (some of its writes sent).
  bool StartGroupWriteOfInput1() {
    if (!ClickTab(kInputTab)) return false;
    WaitForQuietLine(sim_);
    sim_.Turnaround(kLateAnswerMs);
    PostMessageW(window_, WM_COMMAND, kWriteGroup, 0);
    return WaitFor([&] { return Writes() >= 2; }, 20);
  }

  // What the status bar says of menu item 271 while the menu loop has it highlighted, checked as
  // the menu shows it.
  std::wstring AutoReadHelp() {
    SendMessageW(window_, WM_MENUSELECT, MAKEWPARAM(CMD_AUTO_READ, MF_CHECKED), 0);
    HWND status = FindWindowExW(window_, nullptr, STATUSCLASSNAMEW, nullptr);
    wchar_t text[128] = {};
    SendMessageW(status, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // Another type chosen in the input page's real list: opened, the next item, Enter.
  void ChooseNextInputType() {
    HWND list = vkdtest::FindDescendant(window_, kInputTypeList);
    ASSERT_NE(list, nullptr);
    for (UINT key : {VK_F4, VK_DOWN, VK_RETURN}) vkdtest::PressKey(list, key);
  }

  // Auto-read on as the menu shows it: the help line says so, a page not yet read is read when
  // its tab is clicked (unless that click was the stop itself), and a new input type starts the
  // re-read of its dependents.
  void ExpectAutoReadAsTheMenuShows(bool unreadPageShown) {
    const StoppedGroupWrite& write = GetParam();
    if (!unreadPageShown) {
      sim_.Clear();
      ASSERT_TRUE(ClickTab(write.unreadTab));
    }
    WaitForReadsToSettle();
    std::vector<std::string> requests = Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), write.unreadPageFirstRead), requests.end())
        << "the page not yet read was not read on showing; the line had: " << Joined(requests);
    EXPECT_EQ(AutoReadHelp(), L"Режим 'авточтение' - включен");

    ASSERT_TRUE(ClickTab(kInputTab));
    WaitForQuietLine(sim_);
    ChooseNextInputType();
    WaitForReadsToSettle();
    requests = Requests();
    ASSERT_FALSE(requests.empty()) << "the new input type started no re-read of its dependents";
    EXPECT_EQ(requests.front(), write.typeRereadFirstRead) << Joined(requests);
  }

  static std::string Joined(const std::vector<std::string>& requests) {
    std::string text;
    for (const std::string& request : requests) text += request + ", ";
    return text;
  }

  // Waits until the reads that showing a page starts have come and gone, keeping the log.
  void WaitForReadsToSettle() {
    size_t seen = 0;
    for (int quiet = 0, i = 0; i < 100 && quiet < 10; ++i) {
      Sleep(100);
      const size_t now = Requests().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
  }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(GetParam().program.com)};
};

TEST_P(GroupWriteStopped, ByWriteAllLeavesAutoReadAndTypeDefaultsAsTheMenuShows) {
  ASSERT_TRUE(StartGroupWriteOfInput1());
  PostMessageW(window_, WM_COMMAND, kWriteAll, 0);
  HWND progress = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        progress = vkdtest::FindTopWindowWhere(process_.dwProcessId,
                                               [](HWND w) { return GetDlgItem(w, kProgressLog) != nullptr; });
        return progress != nullptr;
      },
      20));
  sim_.Turnaround(0);
  HWND close = GetDlgItem(progress, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return Title(close) == L"Закрыть"; }, 60)) << "the write-all run did not end";
  PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(progress); }, 10));
  WaitForQuietLine(sim_);
  ExpectAutoReadAsTheMenuShows(false);
}

TEST_P(GroupWriteStopped, ByATabClickLeavesAutoReadAndTypeDefaultsAsTheMenuShows) {
  ASSERT_TRUE(StartGroupWriteOfInput1());
  sim_.Clear();
  ASSERT_TRUE(ClickTab(GetParam().unreadTab));
  sim_.Turnaround(0);
  ExpectAutoReadAsTheMenuShows(true);
}

INSTANTIATE_TEST_SUITE_P(InputPages, GroupWriteStopped, ::testing::ValuesIn(kStoppedGroupWrites),
                         [](const ::testing::TestParamInfo<StoppedGroupWrite>& info) {
                           return std::string(info.param.program.name);
                         });

}  // namespace
