// "Записать группу" while a recording runs, in every configurator against the simulated
// instrument of its registration or start-up tests: the refusal box with the program's caption,
// the toolbar's button disabled, nothing on the line but the recording's own reads, and the
// recording going on to its end.
#include "registration_fixture.h"

#include <commctrl.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim_control.h"
#include "sim_requests.h"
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

}  // namespace
