// The VKD741 and VKD740 configurators started as the loader starts them: VKD7xx.exe copied into
// a fresh loader folder, started with "0", "1" or "2" and examined from outside — exit code,
// window, tabs, files and the requests the simulated instrument sees (COM25: a VKD741 at
// address 5; COM26: a VKD740 at address 6).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "configurator_process.h"
#include "link/link_state.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd740_config_file.h"
#include "vkd740_link_model.h"
#include "vkd741_config_file.h"
#include "vkd741_link_model.h"

namespace {

struct Program {
  const char* name;
  vkdtest::ConfiguratorUnderTest underTest;
  const wchar_t* defaultFile;
  const wchar_t* backupFile;
  int32_t signature;
  const ConfigModel* configModel;
  void (*useLinkModel)();
  int com;
  int address;
  std::vector<std::string> startReads;  // what a connected start asks first, in order
  std::vector<int> readButtons;         // the LvoP и Adu page's measured-value reads
};

const Program kPrograms[] = {
    {"VKD741",
     {L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024", VKD741_EXE},
     L"VKD741v020024.cfg",
     L"VKD741v020024bk.cf_",
     741020024,
     &vkd741::ConfigFileData,
     vkd741::UseLinkModel,
     25,
     5,
     {"toU:0", "dP:0"},
     {1145}},
    {"VKD740",
     {L"VKD740v020022", L"Software\\Tervik\\VKD7xx\\VKD740v020022", VKD740_EXE},
     L"VKD740v020022.cfg",
     L"VKD740v020022bk.cf_",
     740020020,
     &vkd740::ConfigFileData,
     vkd740::UseLinkModel,
     26,
     6,
     {"dP:0", "dP:1"},
     {1145, 1147, 1149, 1151}},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

class Vkd741FamilyProgram : public vkdtest::ConfiguratorProcessTest, public ::testing::WithParamInterface<Program> {
 protected:
  void SetUp() override {
    GetParam().useLinkModel();
    SetActiveConfigModel(*GetParam().configModel);
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    sim_.Clear();
  }

  std::wstring InLoaderFolder(const wchar_t* name) const { return loader_.PathOf(name); }

  // The loader's file of this model for the simulated instrument.
  void WriteConfigForSimulator(ConfigFileImage image = BuildDefaultConfigImage()) {
    const int32_t fields[][2] = {{0, GetParam().com}, {24, Address8Bit}, {28, GetParam().address}};
    for (const auto& field : fields) std::memcpy(image.data() + field[0], &field[1], sizeof(int32_t));
    std::ofstream(InLoaderFolder(GetParam().defaultFile).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
  }

  static ParamRecord RecordIn(const uint8_t* image, int record) {
    return ParseParamRecord(image + ConfigHeaderSize + record * ParamRecordSize);
  }
  static void SetValueIn(ConfigFileImage& image, int record, const char* text) {
    ParamRecord changed = RecordIn(image.data(), record);
    CopyRecordText(changed.value, text);
    const ParamRecordImage bytes = SerializeParamRecord(changed);
    std::memcpy(image.data() + ConfigHeaderSize + record * ParamRecordSize, bytes.data(), bytes.size());
  }

  // Posts a menu command and answers its boxes with `answer` until one with `text` came; false
  // when it did not come. A box before it (the question whether to keep the changes) gets the
  // same answer.
  bool CommandAnsweringUpTo(HWND window, int command, int answer, const std::string& text) {
    PostMessageW(window, WM_COMMAND, command, 0);
    for (int i = 0; i < 100; ++i)
      if (auto box = vkdtest::AnswerForeignBox("", answer, std::chrono::milliseconds(200), process_.dwProcessId)) {
        boxTexts_.push_back(box->text);
        if (box->text.rfind(text, 0) == 0) return true;
      }
    return false;
  }

  void Start(const wchar_t* arguments) { StartProgram(loader_.Program(), arguments); }

  // Tab texts live in the other process; their number is what can be seen from here.
  static int TabCount(HWND window) {
    HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
    return tabs ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : -1;
  }

  vkdtest::LoaderFolder loader_{GetParam().underTest, L"vkd741core"};
  vkdtest::SimControl sim_{vkdtest::SimControlPort(GetParam().com)};
};

TEST_P(Vkd741FamilyProgram, StartModeZeroCreatesTheDefaultFileAndEnds) {
  Start(L"0");
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_TRUE(boxTexts_.empty());

  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(InLoaderFolder(GetParam().defaultFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(vkdtest::Int32At(file, 80), GetParam().signature);
  EXPECT_FALSE(vkdtest::FileExists(InLoaderFolder(GetParam().backupFile)));
}

TEST_P(Vkd741FamilyProgram, StartWithoutInstrumentShowsSixTabsAndSendsNothing) {
  Start(L"2");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  " + Wide(GetParam().name) + L" - Конфигуратор  [прибор отключен]    " +
                               GetParam().defaultFile);
  EXPECT_TRUE(vkdtest::FileExists(InLoaderFolder(GetParam().backupFile)));
  EXPECT_EQ(loader_.RegisteredProgram(), loader_.Program());
  EXPECT_EQ(TabCount(window), 6);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_FALSE(vkdtest::FileExists(InLoaderFolder(GetParam().backupFile)));
  EXPECT_TRUE(sim_.Frames().empty());
}

// A connected start reads what shapes the pages first: the VKD741 its output type and decimal
// point, the VKD740 (a meter) the decimal points of both inputs.
TEST_P(Vkd741FamilyProgram, ConnectedStartReadsTheKeySettingsFirst) {
  WriteConfigForSimulator();
  Start(L"1");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  " + Wide(GetParam().name) + L" - Конфигуратор  [прибор подключен]    " +
                               GetParam().defaultFile);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);

  const std::vector<SimRequest> requests = ReceivedRequests(sim_);
  const std::vector<std::string>& expected = GetParam().startReads;
  ASSERT_GE(requests.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(requests[i].NameWithReadIndex(), expected[i]) << "request " << i;
    EXPECT_EQ(requests[i].address, GetParam().address);
  }
  if (requests.size() > expected.size()) {
    EXPECT_NE(requests[expected.size()].NameWithReadIndex(), "dP:1") << "a second decimal point read";
  }
}

// "Новый" after a check of the connection: the factory configuration, with dev and ver as the
// instrument gave them and no flash version, which is the instrument's and not the file's.
TEST_P(Vkd741FamilyProgram, NewLoadsTheFactoryConfigurationWithTheCheckedInstrumentsNames) {
  sim_.Command("set ver V02.0024");
  ConfigFileImage image = BuildDefaultConfigImage();
  const std::pair<int, const char*> edited[] = {{11, "2.500"}, {44, "old"}, {45, "V00.0000"}, {46, "F01.0001"}};
  for (const auto& [record, text] : edited) SetValueIn(image, record, text);
  WriteConfigForSimulator(image);
  Start(L"1");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  vkdtest::WaitForQuietLine(sim_);

  ASSERT_TRUE(CommandAnsweringUpTo(window, 121, IDOK, "Идентификатор прибора"));
  ASSERT_TRUE(CommandAnsweringUpTo(window, 110, IDYES, "Загрузить в конфигуратор заводские параметры?  "));
  PostMessageW(window, WM_COMMAND, 115, 0);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);

  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(InLoaderFolder(GetParam().defaultFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_STREQ(RecordIn(file.data(), 11).value, "1.000");  // KU from the factory
  // The instrument's name in the file's code page: "ВКД741", "ВКД740".
  EXPECT_EQ(std::string(RecordIn(file.data(), 44).value), "\xC2\xCA\xC4" + std::string(GetParam().name + 3));
  EXPECT_STREQ(RecordIn(file.data(), 45).value, "V02.0024");
  EXPECT_STREQ(RecordIn(file.data(), 46).value, "");
}

// The mode toggle (125) with the LvoP и Adu page on show: offline greys the page's reads and the
// toolbar's transfers and says so in the title; back online gives them back.
TEST_P(Vkd741FamilyProgram, ModeToggleGreysAndRestoresTheReadsOfThePageOnShow) {
  WriteConfigForSimulator();
  Start(L"1");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  vkdtest::WaitForQuietLine(sim_);
  HWND toolbar = FindWindowExW(window, nullptr, TOOLBARCLASSNAMEW, nullptr);
  ASSERT_NE(toolbar, nullptr);

  const std::wstring model = Wide(GetParam().name);
  const struct {
    const wchar_t* titleMark;
    bool enabled;
  } steps[] = {{L"[прибор подключен]", true}, {L"[прибор отключен]", false}, {L"[прибор подключен]", true}};
  for (size_t step = 0; step < std::size(steps); ++step) {
    if (step > 0) SendMessageW(window, WM_COMMAND, 125, 0);
    EXPECT_EQ(Title(window), L"  " + model + L" - Конфигуратор  " + steps[step].titleMark + L"    " +
                                 GetParam().defaultFile)
        << "step " << step;
    for (int button : GetParam().readButtons) {
      HWND control = vkdtest::FindDescendant(window, button);
      ASSERT_NE(control, nullptr) << button;
      EXPECT_EQ(IsWindowEnabled(control) != FALSE, steps[step].enabled) << "step " << step << ", button " << button;
    }
    for (int command : {117, 118, 119, 120})
      EXPECT_EQ(SendMessageW(toolbar, TB_ISBUTTONENABLED, command, 0) != 0, steps[step].enabled)
          << "step " << step << ", toolbar " << command;
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_TRUE(boxTexts_.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, Vkd741FamilyProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
