// The main window's commands start from the page on show as the user left it: the VKD742 and
// VKD741 configurators started connected in a fresh loader folder, their LvoU 1 page driven with
// the mouse and the keys, the commands sent as the menu sends them, and the simulated instrument
// (COM11: a VKD742 at address 20; COM25: a VKD741 at address 5) asked what it holds afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "configurator_process.h"
#include "link/link_state.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "shell/config/config_file.h"
#include "shell/network/network_settings_ids.h"
#include "sim_control.h"
#include "user_input.h"
#include "vkd741_config_file.h"
#include "vkd741_link_model.h"
#include "vkd742_config_file.h"
#include "vkd742_link_model.h"

using namespace std::chrono_literals;

namespace {

// Records and controls of channel 1 on the LvoU 1 page.
constexpr int kProtectionRecord = 41, kOutputKindRecord = 50, kDacModeRecord = 25;
constexpr int kDacList = 1078, kXpField = 1082, kAnLField = 1084, kAttributeHeading = 288;
constexpr int kDacPv = 0, kDacRegulator = 1;

struct Program {
  const char* name;
  vkdtest::ConfiguratorUnderTest underTest;
  const wchar_t* configFile;
  const ConfigModel& configModel;
  void (*useLinkModel)();
  int com;
  int address;
  int lvouTab;
  std::vector<std::pair<const char*, const char*>> identity;  // what other cases may have changed
};

const Program kVkd742{"VKD742",
                      {L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020", VKD742_EXE},
                      L"VKD742v020020.cfg",
                      vkd742::ConfigFileData,
                      vkd742::UseLinkModel,
                      11,
                      20,
                      3,
                      {{"dev", "\xC2\xCA\xC4" "742"}, {"ver", "V02.0020"}, {"r-L", "0"}}};
const Program kVkd741{"VKD741",
                      {L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024", VKD741_EXE},
                      L"VKD741v020024.cfg",
                      vkd741::ConfigFileData,
                      vkd741::UseLinkModel,
                      25,
                      5,
                      2,
                      {{"dev", "\xC2\xCA\xC4" "741"}, {"ver", "V02.0024"}}};

// The commands that read the instrument's structure or the network records under the page.
constexpr int kCheckConnection = 121, kNetworkSettings = 123;

// A program at the level its instrument's protection EdPt sets (0 operator, 1 user), and the
// command sent between the user's edits and "Записать изменения".
struct Case {
  const Program* program;
  int protection;
  int command;
};

std::string CaseName(const Case& c) {
  return std::string(c.program->name) + (c.protection == 0 ? "_operator" : "_user") +
         (c.command == kCheckConnection ? "_check" : "_network");
}

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

const Case kCases[] = {
    {&kVkd742, 0, kCheckConnection}, {&kVkd742, 1, kCheckConnection}, {&kVkd741, 0, kCheckConnection},
    {&kVkd741, 1, kCheckConnection}, {&kVkd742, 0, kNetworkSettings}, {&kVkd742, 1, kNetworkSettings},
    {&kVkd741, 0, kNetworkSettings}, {&kVkd741, 1, kNetworkSettings},
};

// A Rich Edit field's text: it keeps none as a window caption, which another process could read.
std::wstring FieldText(HWND field) {
  wchar_t text[64] = {};
  SendMessageW(field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
  return text;
}

int Selection(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }

template <class Done>
bool WaitUntil(Done done) {
  for (int i = 0; i < 200; ++i, Sleep(50))
    if (done()) return true;
  return false;
}

class ShownPage : public vkdtest::ConfiguratorProcessTest, public ::testing::WithParamInterface<Case> {
 protected:
  const Program& Model() const { return *GetParam().program; }

  void SetUp() override {
    Model().useLinkModel();
    SetActiveConfigModel(Model().configModel);
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    for (const auto& [name, value] : Model().identity) sim_.Set(name, value);
    // An analog output regulating ("o"), its registration range from the factory.
    sim_.Set("toU", 0, "0");
    sim_.Set("dAC", 0, std::to_string(kDacRegulator));
    sim_.Set("An.L", 0, "-199.9");
    sim_.Set("dP", 0, "1");
    sim_.Set("EdPt", std::to_string(GetParam().protection));
    sim_.Clear();
  }

  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    for (const char* reset : {"toU:0 1", "dAC:0 0", "An.L:0 -199.9", "An.H:0 800.0", "EdPt 0"})
      sim_.Command(std::string("set ") + reset);
    // Rows new to the instrument's structure are written whole at the user level, attributes too.
    for (const char* row : {"An.L:0", "An.H:0"}) sim_.SetAttr(row, true, true);
    sim_.Fault("clear");
  }

  // The loader's file for the simulated instrument, with the structure and protection it has.
  void WriteConfig() {
    ConfigFileImage image = BuildDefaultConfigImage();
    const int32_t fields[][2] = {{0, Model().com}, {24, Address8Bit}, {28, Model().address}};
    for (const auto& field : fields) std::memcpy(image.data() + field[0], &field[1], sizeof(int32_t));
    const std::pair<int, std::string> values[] = {{kProtectionRecord, std::to_string(GetParam().protection)},
                                                  {kOutputKindRecord, "0"},
                                                  {kDacModeRecord, std::to_string(kDacRegulator)}};
    for (const auto& [record, text] : values) {
      uint8_t* at = image.data() + ConfigHeaderSize + record * ParamRecordSize;
      ParamRecord changed = ParseParamRecord(at);
      CopyRecordText(changed.value, text.c_str());
      const ParamRecordImage bytes = SerializeParamRecord(changed);
      std::memcpy(at, bytes.data(), bytes.size());
    }
    std::ofstream(loader_.PathOf(Model().configFile).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
  }

  // The LvoU 1 tab clicked; its page, once on show.
  void ShowLvouPage() {
    HWND tabs = FindWindowExW(window_, nullptr, L"SysTabControl32", nullptr);
    ASSERT_NE(tabs, nullptr);
    const RECT rect = vkdtest::TabRect(process_.hProcess, tabs, Model().lvouTab);
    ASSERT_LT(rect.left, rect.right);
    vkdtest::Click(tabs, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return vkdtest::FindDescendant(window_, kDacList) != nullptr; })) << "no LvoU 1 page";
    Settle();
  }

  // Returns once the window's thread has done with the messages before this one: a message
  // sent is served only between two others.
  void Settle() {
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer)) << "the window hangs";
  }

  // A bulk command (117 "Считать все", 270 "Записать изменения") under its progress dialog,
  // closed once the run has ended.
  void RunUnderProgress(int command) {
    PostMessageW(window_, WM_COMMAND, command, 0);
    HWND progress = nullptr;
    ASSERT_TRUE(WaitUntil([&] {  // the progress dialog, by its log field
      progress = vkdtest::FindTopWindowWhere(process_.dwProcessId, [](HWND w) { return GetDlgItem(w, 1158) != nullptr; });
      return progress != nullptr;
    })) << "no progress dialog for command " << command;
    HWND close = GetDlgItem(progress, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return Title(close) == L"Закрыть"; })) << "command " << command << " did not end";
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(progress); }));
  }

  // "Проверить связь" with its identification box answered, or "Сетевые параметры программы"
  // applied as they are (the instrument takes its own settings again).
  void SendCommandOfCase() {
    PostMessageW(window_, WM_COMMAND, GetParam().command, 0);
    if (GetParam().command == kCheckConnection) {
      ASSERT_TRUE(vkdtest::AnswerForeignBox("Общие параметры", IDOK, 15s, process_.dwProcessId))
          << "no identification box";
    } else {
      HWND dialog = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        dialog = vkdtest::FindTopWindowWhere(process_.dwProcessId,
                                             [](HWND w) { return GetDlgItem(w, IDC_NET_ADDRESS) != nullptr; });
        return dialog != nullptr;
      })) << "no network settings dialog";
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stayed";
    }
    vkdtest::WaitForQuietLine(sim_);
    Settle();
  }

  HWND Control(int id) const { return vkdtest::FindDescendant(window_, id); }

  vkdtest::LoaderFolder loader_{Model().underTest, L"shownpage"};
  vkdtest::SimControl sim_{vkdtest::SimControlPort(static_cast<unsigned short>(Model().com))};
  HWND window_ = nullptr;
};

// After "Считать все", "Pv" picked in the dAC1 list and An.L1 typed, then "Проверить связь"
// (which reads the instrument's structure) or the network settings applied (which reload the
// page): the page keeps the pick and the value, and "Записать изменения" writes both.
TEST_P(ShownPage, KeepsThePickedDacModeAndTypedValueForWriteChanged) {
  WriteConfig();
  StartProgram(loader_.Program(), L"1");
  window_ = WaitForWindow(IDOK);
  ASSERT_NE(window_, nullptr);
  vkdtest::WaitForQuietLine(sim_);
  RunUnderProgress(117);
  ShowLvouPage();

  HWND dac = Control(kDacList), anL = Control(kAnLField), xp = Control(kXpField);
  ASSERT_TRUE(dac && anL && xp);
  ASSERT_EQ(Selection(dac), kDacRegulator) << "the page did not show the instrument's dAC";
  EXPECT_EQ(IsWindowVisible(Control(kAttributeHeading)) != FALSE, GetParam().protection == 1)
      << "the attribute column follows the level";
  vkdtest::PressKey(dac, VK_UP);
  ASSERT_TRUE(WaitUntil([&] { return Selection(dac) == kDacPv; })) << "\"Pv\" not picked";
  Settle();
  ASSERT_TRUE(IsWindowEnabled(anL)) << "the pick left An.L1 disabled";
  SendMessageW(anL, EM_SETSEL, 0, -1);
  vkdtest::Type(anL, L"12.5");
  ASSERT_TRUE(WaitUntil([&] { return FieldText(anL) == L"12.5"; })) << "typed: " << testing::PrintToString(FieldText(anL));

  SendCommandOfCase();
  EXPECT_EQ(Selection(dac), kDacPv);
  EXPECT_TRUE(IsWindowEnabled(anL)) << "An.L1 follows the dAC on show";
  EXPECT_FALSE(IsWindowEnabled(xp)) << "XP1 follows the dAC on show";
  EXPECT_EQ(FieldText(anL), L"12.5");

  RunUnderProgress(270);
  EXPECT_EQ(sim_.Get("dAC", 0), std::to_string(kDacPv));
  EXPECT_EQ(sim_.Get("An.L", 0), "12.5");

  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShownPage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
