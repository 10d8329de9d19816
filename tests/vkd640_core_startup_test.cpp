// The VKD640 and VKD750 configurators run as the loader runs them: VKD7xx.exe copied into a fresh
// loader folder (<folder>\VKD640v020021\VKD7xx.exe, <folder>\VKD750v020022\VKD7xx.exe), started
// with "0", "1" or "2" and examined from outside — exit code, window, tabs, files and the
// requests the simulated instruments see (COM20: a VKD640, COM21: a VKD750, both at address 1).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "configurator_process.h"
#include "link/link_state.h"
#include "loader_folder.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd640_config_file.h"
#include "vkd640_link_model.h"

namespace {

// What differs between the two programs.
struct Program {
  const char* name;
  vkdtest::ConfiguratorUnderTest underTest;
  const wchar_t* configFile;
  const wchar_t* backupFile;
  int32_t signature;
  int com;
  const ConfigModel& configModel;
  void (*useLinkModel)();
};
const Program kPrograms[] = {
    {"VKD640", {L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021", VKD640_EXE}, L"VKD640v020021.cfg",
     L"VKD640v020021bk.cf_", 640020021, 20, vkd640::ConfigFileData, vkd640::UseLinkModel},
    {"VKD750", {L"VKD750v020022", L"Software\\Tervik\\VKD7xx\\VKD750v020022", VKD750_EXE}, L"VKD750v020022.cfg",
     L"VKD750v020022bk.cf_", 750020022, 21, vkd640::Vkd750ConfigFileData, vkd640::UseVkd750LinkModel},
};

// The test's name shows the program, not the bytes of its facts.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class Vkd640Programs : public vkdtest::ConfiguratorProcessTest, public ::testing::WithParamInterface<Program> {
 protected:
  void SetUp() override {
    program().useLinkModel();
    loader_ = std::make_unique<vkdtest::LoaderFolder>(program().underTest, L"vkd640core");
    ASSERT_TRUE(loader_->Create());
    sim_ = std::make_unique<vkdtest::SimControl>(vkdtest::SimControlPort(program().com));
    sim_->Fault("clear");
    sim_->Clear();
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_->Fault("clear");
  }

  const Program& program() const { return GetParam(); }
  std::wstring InLoaderFolder(const wchar_t* name) const { return loader_->PathOf(name); }

  ConfigFileImage DefaultImage() const {
    program().useLinkModel();
    SetActiveConfigModel(program().configModel);
    return BuildDefaultConfigImage();
  }

  // The program's file for its simulated instrument: COM port, 8-bit address 1.
  void WriteConfigForSimulator() {
    ConfigFileImage image = DefaultImage();
    const int32_t port = program().com, address = 1;
    std::memcpy(image.data(), &port, sizeof port);
    std::memcpy(image.data() + 28, &address, sizeof address);
    std::ofstream(InLoaderFolder(program().configFile).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
  }

  void Start(const wchar_t* arguments) { StartProgram(loader_->Program(), arguments); }

  std::unique_ptr<vkdtest::LoaderFolder> loader_;
  std::unique_ptr<vkdtest::SimControl> sim_;
};

TEST_P(Vkd640Programs, StartModeZeroCreatesTheDefaultFileAndEnds) {
  Start(L"0");
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_TRUE(boxTexts_.empty());

  const std::vector<uint8_t> file = vkdtest::ReadFileBytes(InLoaderFolder(program().configFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(vkdtest::Int32At(file, 80), program().signature);
  EXPECT_FALSE(vkdtest::FileExists(InLoaderFolder(program().backupFile)));
}

// Without the instrument: the nine tabs in their order, the disconnected title, nothing on the
// line.
TEST_P(Vkd640Programs, StartWithoutInstrumentShowsNineTabs) {
  Start(L"2");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  const std::wstring name(program().name, program().name + 6);
  EXPECT_EQ(Title(window), L"  " + name + L" - Конфигуратор  [прибор отключен]    " + program().configFile);
  EXPECT_TRUE(vkdtest::FileExists(InLoaderFolder(program().backupFile)));
  EXPECT_EQ(loader_->RegisteredProgram(), loader_->Program());

  HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 9);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_FALSE(vkdtest::FileExists(InLoaderFolder(program().backupFile)));
  EXPECT_TRUE(sim_->Frames().empty());
}

// A connected start reads the instrument's identity and key settings before the window shows.
TEST_P(Vkd640Programs, ConnectedStartIdentifiesTheInstrument) {
  WriteConfigForSimulator();
  Start(L"1");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  const std::wstring name(program().name, program().name + 6);
  EXPECT_EQ(Title(window), L"  " + name + L" - Конфигуратор  [прибор подключен]    " + program().configFile);

  std::vector<std::string> names;
  for (const SimRequest& request : ReceivedRequests(*sim_)) names.push_back(request.NameWithReadIndex());
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "dev");
  EXPECT_EQ(names[1], "ver");
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, Vkd640Programs, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
