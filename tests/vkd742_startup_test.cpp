// The VKD742 configurator run as the loader and the network program run it: VKD7xx.exe copied
// into a fresh loader folder (<folder>\VKD742v020020\VKD7xx.exe), started with the loader's
// command line or with options through lanvira-stub, and examined from outside — exit code,
// window, files and the requests the simulated VKD742s see (COM11: base address 20, 8-bit;
// COM12: base address 2046, 11-bit).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_env.h"
#include "configurator_process.h"
#include "link/link_state.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd742_config_file.h"
#include "vkd742_link_model.h"

using namespace std::chrono_literals;

namespace {

const unsigned short kEightBitSim = vkdtest::SimControlPort(11);
const unsigned short kElevenBitSim = vkdtest::SimControlPort(12);
constexpr wchar_t kDefaultFile[] = L"VKD742v020020.cfg";
constexpr wchar_t kBackupFile[] = L"VKD742v020020bk.cf_";
constexpr size_t kRecordsAt = 84, kRecordSize = 56, kValueAt = 16;

const vkdtest::ConfiguratorUnderTest kVkd742UnderTest{L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020",
                                                      VKD7XX_EXE};

using vkdtest::FileExists;
using vkdtest::Int32At;
using vkdtest::ReadFileBytes;


ConfigFileImage DefaultImage() {
  vkd742::UseLinkModel();
  SetActiveConfigModel(vkd742::ConfigFileData);
  return BuildDefaultConfigImage();
}

void PutInt32(ConfigFileImage& image, size_t offset, int32_t value) {
  std::memcpy(image.data() + offset, &value, sizeof(value));
}

void PutValueText(ConfigFileImage& image, int record, const char* text) {
  char* value = reinterpret_cast<char*>(image.data() + kRecordsAt + record * kRecordSize + kValueAt);
  std::memset(value, 0, 16);
  std::memcpy(value, text, std::strlen(text));
}

// The loader's file of this model for an instrument on `port` at `address`.
ConfigFileImage ImageForLink(int port, int addressLength, int address) {
  ConfigFileImage image = DefaultImage();
  PutInt32(image, 0, port);
  PutInt32(image, 24, addressLength);
  PutInt32(image, 28, address);
  return image;
}


class Vkd742Program : public vkdtest::ConfiguratorProcessTest {
 protected:
  void SetUp() override {
    vkd742::UseLinkModel();
    ASSERT_TRUE(loader_.Create());
    for (vkdtest::SimControl* sim : {&eight_, &eleven_}) {
      sim->Fault("clear");
      for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1"})
        sim->Command(std::string("set ") + reset);
      sim->Set("dev", "\xC2\xCA\xC4" "742");
      sim->Clear();
    }
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    eight_.Fault("clear");
    eleven_.Fault("clear");
  }

  std::wstring InLoaderFolder(const wchar_t* name) const { return loader_.PathOf(name); }

  void WriteConfig(const ConfigFileImage& image) {
    std::ofstream(InLoaderFolder(kDefaultFile).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
  }

  void Start(const wchar_t* arguments) { StartProgram(loader_.Program(), arguments); }

  // Runs lanvira-stub with the configurator's `options` after the caller's file; boxes of the
  // run are answered with OK and recorded. The configurator's exit code.
  DWORD RunWithOptions(const std::wstring& options) {
    const std::wstring stub = vkdtest::WinePathFromUnix(LANVIRA_STUB_EXE);
    const std::wstring caller = InLoaderFolder(L"lanvira_job.tmp");
    const std::wstring commandLine = L"\"" + stub + L"\" --cwd \"" + loader_.Folder() + L"\" --timeout 60000 -- \"" +
                                     loader_.Program() + L"\" \"" + caller + L"\" " + options;
    return vkdtest::RunAnsweringBoxes(stub, commandLine, loader_.Program(), boxTexts_);
  }

  vkdtest::LoaderFolder loader_{kVkd742UnderTest, L"vkd742"};
  vkdtest::SimControl eight_{kEightBitSim};
  vkdtest::SimControl eleven_{kElevenBitSim};
};

TEST_F(Vkd742Program, StartModeZeroCreatesTheDefaultFileAndEnds) {
  Start(L"0");
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_TRUE(boxTexts_.empty());

  const std::vector<uint8_t> file = ReadFileBytes(InLoaderFolder(kDefaultFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(Int32At(file, 80), 742020020);
  const ConfigFileImage expected = DefaultImage();
  EXPECT_TRUE(std::equal(file.begin(), file.end(), expected.begin())) << "differs from the embedded default";
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(L"VKD7xx.cf_")), file);
  EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
}

TEST_F(Vkd742Program, StartWithoutInstrumentShowsEightTabsAndTheDisconnectedMode) {
  Start(L"2");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  VKD742 - Конфигуратор  [прибор отключен]    VKD742v020020.cfg");
  EXPECT_TRUE(FileExists(InLoaderFolder(kBackupFile)));
  EXPECT_EQ(loader_.RegisteredProgram(), loader_.Program());

  HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 8);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
  EXPECT_TRUE(eight_.Frames().empty());  // no instrument: nothing on the line
}

// A connected start reads the output type and decimal point of each channel, at the base
// address of the configuration file.
TEST_F(Vkd742Program, ConnectedStartReadsOutputTypesAndDecimalPointsFirst) {
  WriteConfig(ImageForLink(11, Address8Bit, 20));
  Start(L"1");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  VKD742 - Конфигуратор  [прибор подключен]    VKD742v020020.cfg");

  const std::vector<SimRequest> requests = ReceivedRequests(eight_);
  ASSERT_GE(requests.size(), 4u);
  const std::vector<std::string> first = {"toU:0", "toU:1", "dP:0", "dP:1"};
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(requests[i].NameWithReadIndex(), first[i]);
    EXPECT_EQ(requests[i].address, 20);
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
}

// The echoed address of 11-bit replies is not checked until an identification has named the
// firmware: the version the configuration file holds does not decide it.
TEST_F(Vkd742Program, AddressCheckWaitsForTheIdentification) {
  for (const char* version : {"V02.0024", "V02.0020"}) {
    SCOPED_TRACE(version);
    ConfigFileImage image = ImageForLink(12, Address11Bit, 2046);
    PutValueText(image, 45, version);
    WriteConfig(image);
    eleven_.Fault("addr 0");
    eleven_.Clear();
    boxTexts_.clear();
    Start(L"1");
    HWND window = WaitForWindow(IDOK);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(IDOK), 0u);
    EndProcess();
    const std::string refused = "Addr Ошибка адреса в ответе от прибора.   Параметр - toU1 ";
    const bool shown = std::find(boxTexts_.begin(), boxTexts_.end(), refused) != boxTexts_.end();
    EXPECT_FALSE(shown);
  }
}

// "Проверить связь" from the window: an unlisted firmware accepted marks the title, a listed
// one shows the instrument's identity, another model and no answer say so.
TEST_F(Vkd742Program, CheckConnectionAnswersByWhatIsOnTheLine) {
  WriteConfig(ImageForLink(11, Address8Bit, 20));
  Start(L"2");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  const DWORD pid = process_.dwProcessId;
  auto check = [&](const char* captionPart, int answer) {
    PostMessageW(window, WM_COMMAND, 121, 0);
    return vkdtest::AnswerForeignBox(captionPart, answer, 15s, pid);
  };

  eight_.Set("ver", "V02.0030");
  auto box = check("Общие параметры", IDYES);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ");
  EXPECT_NE(box->text.find("ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором."), std::string::npos);
  for (int i = 0; i < 50 && Title(window).find(L"Нештатный режим") == std::wstring::npos; ++i) Sleep(100);
  EXPECT_EQ(Title(window), L"  VKD742 Нештатный режим - Конфигуратор  [прибор отключен]    VKD742v020020.cfg");

  eight_.Set("ver", "V02.0020");
  box = check("Общие параметры", IDOK);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "VKD742  Конфигуратор - Общие параметры прибора ");
  EXPECT_EQ(box->text, "Идентификатор прибора\tВКД742\t\t\nВерсия программы\t\tV02.0020\t\t\n\n");
  for (int i = 0; i < 50 && Title(window).find(L"Нештатный режим") != std::wstring::npos; ++i) Sleep(100);
  EXPECT_EQ(Title(window), L"  VKD742 - Конфигуратор  [прибор отключен]    VKD742v020020.cfg");

  eight_.Set("dev", "VKD752");
  box = check("ошибка", IDOK);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Подключенный прибор не соответствует выбранному типу.  ");

  eight_.Set("dev", "\xC2\xCA\xC4" "742");
  eight_.Fault("silent");
  box = check("", IDNO);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Прибор не обнаружен. Настроить сетевые параметры?  ");

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
}

TEST_F(Vkd742Program, OptionRunsEndWithTheirExitCodes) {
  struct Case {
    const char* name;
    const char* simulator;  // control command before the run
    const wchar_t* options;
    DWORD exitCode;
    const char* box = nullptr;  // a box the run shows
  };
  const Case cases[] = {
      {"test, instrument answers", nullptr, L"/test /Port:11 /bPS:115200 /RS485:off /ALen:8 /Addr:20", 0},
      {"read, another model", "set dev VKD752", L"/read /close /Port:11 /bPS:115200 /RS485:off /ALen:8 /Addr:20",
       206},
      {"read, no answer", "fault silent", L"/read /close /Port:11 /bPS:115200 /RS485:off /ALen:8 /Addr:20", 202},
      {"read, instrument at another address", nullptr,
       L"/read /close /Port:11 /bPS:115200 /RS485:off /ALen:8 /Addr:30", 202},
      // A port that does not exist: the identification before the run finds no instrument.
      {"read, no port", nullptr, L"/read /close /Port:93 /bPS:115200 /RS485:off /ALen:8 /Addr:20", 202,
       "  Порт COM93 не обнаружен.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eight_.Fault("clear");
    eight_.Set("dev", "\xC2\xCA\xC4" "742");
    if (c.simulator) eight_.Command(c.simulator);
    boxTexts_.clear();
    EXPECT_EQ(RunWithOptions(c.options), c.exitCode);
    if (c.box) {
      EXPECT_NE(std::find(boxTexts_.begin(), boxTexts_.end(), c.box), boxTexts_.end());
    }
  }
}

}  // namespace
