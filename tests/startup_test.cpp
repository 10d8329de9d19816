// The VKD752 configurator run as the loader runs it: VKD7xx.exe copied into a fresh loader
// folder layout (<folder>\VKD752v020025\VKD7xx.exe), started with the loader's command line and
// examined from outside — exit code, window, files, registry value, and the requests a
// simulated instrument on COM6 sees.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cwchar>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "vkd752_config_file.h"
#include "bench_env.h"
#include "configurator_process.h"
#include "link/frame_codec.h"
#include "link/link_state.h"
#include "msgbox_watcher.h"
#include "shell/config_file.h"
#include "shell/config_names.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd752_link_model.h"
#include "vkd752_under_test.h"

using namespace std::chrono_literals;

namespace {

constexpr unsigned short kSimControlPort = VKD_CONTROL_PORT_BASE + 6;
constexpr int kSimComPort = 6;
constexpr wchar_t kDefaultFile[] = L"VKD752v020025.cfg";
constexpr wchar_t kBackupFile[] = L"VKD752v020025bk.cf_";

using vkdtest::FileExists;
using vkdtest::Int32At;
using vkdtest::ReadFileBytes;


// The default configuration this program embeds, built by the same routines.
ConfigFileImage DefaultImage() {
  vkd752::UseLinkModel();
  SetActiveConfigModel(vkd752::ConfigFileData);
  return BuildDefaultConfigImage();
}


// One run of the program in its own loader folder.
class Configurator : public vkdtest::ConfiguratorProcessTest {
 protected:
  void SetUp() override { ASSERT_TRUE(loader_.Create()); }

  std::wstring InLoaderFolder(const wchar_t* name) const { return loader_.PathOf(name); }

  void Start(const wchar_t* arguments) { StartProgram(loader_.Program(), arguments); }

  vkdtest::LoaderFolder loader_{kVkd752UnderTest, L"vkdstart"};
};

TEST_F(Configurator, StartModeZeroCreatesTheDefaultFileAndEnds) {
  Start(L"0");
  EXPECT_EQ(WaitForExit(), 0u);
  EXPECT_TRUE(boxTexts_.empty());

  const std::vector<uint8_t> file = ReadFileBytes(InLoaderFolder(kDefaultFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(Int32At(file, 80), 752020024);
  const int32_t header[20] = {1, 115200, 0, 8, 0, 1, 0, 0, 12, 0, 115200, 0, 0, 0, 0, 0, 0, 0, 32000, 1};
  for (size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(Int32At(file, 4 * i), header[i]) << "header field " << i;
  EXPECT_EQ(Int32At(file, 84 + 20), 32000);  // record 0: registration count and interval
  EXPECT_EQ(Int32At(file, 84 + 24), 1);
  const ConfigFileImage expected = DefaultImage();
  EXPECT_TRUE(std::equal(file.begin(), file.end(), expected.begin())) << "differs from the embedded default";

  // The commit at exit hands the configuration to the loader and removes the baseline.
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(L"VKD7xx.cf_")), file);
  EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
}

TEST_F(Configurator, AnotherModelsFileEndsTheStartAndStaysAsItWas) {
  ConfigFileImage image = DefaultImage();
  const int32_t otherSignature = 640020021;
  std::memcpy(image.data() + 80, &otherSignature, sizeof(otherSignature));
  std::ofstream(InLoaderFolder(kDefaultFile).c_str(), std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), image.size());

  Start(L"2");
  EXPECT_EQ(WaitForExit(IDOK), 0u);
  EXPECT_EQ(boxTexts_, (std::vector<std::string>{
                           "Файл конфигурации не соответствует типу прибора.  ",
                           "Программа не может восстановить конфигурацию из файла и будет закрыта.  "}));
  const std::vector<uint8_t> file = ReadFileBytes(InLoaderFolder(kDefaultFile));
  EXPECT_TRUE(std::equal(file.begin(), file.end(), image.begin()) && file.size() == image.size());
  EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
  EXPECT_FALSE(FileExists(InLoaderFolder(L"VKD7xx.cf_")));
}

// Only the first 11 396 bytes of a longer file are the configuration; the program starts from
// them and writes the file back at its exact size, so that it opens again.
TEST_F(Configurator, ALongerFileStartsFromItsFirstBytesAndIsSavedAtItsSize) {
  ConfigFileImage image = DefaultImage();
  char* setpoint = reinterpret_cast<char*>(image.data() + 84 + 3 * 56 + 16);  // record 3, SP
  std::memset(setpoint, 0, 16);
  std::memcpy(setpoint, "55.5", 4);
  std::vector<uint8_t> longer(image.begin(), image.end());
  longer.insert(longer.end(), 300, 0xEE);
  std::ofstream(InLoaderFolder(kDefaultFile).c_str(), std::ios::binary)
      .write(reinterpret_cast<const char*>(longer.data()), longer.size());

  Start(L"2");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr) << (boxTexts_.empty() ? "" : boxTexts_.front());
  EXPECT_EQ(Title(window), L"  VKD752 - Конфигуратор  [прибор отключен]    VKD752v020025.cfg");
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDYES), 0u);

  const std::vector<uint8_t> file = ReadFileBytes(InLoaderFolder(kDefaultFile));
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 84 + 3 * 56 + 16), "55.5");
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(L"VKD7xx.cf_")), file);
}

// The common Open dialog of process `processId`, found by its title.
HWND WaitForOpenDialog(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  for (int i = 0; i < 200 && !search.found; ++i) {
    Sleep(50);
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto* search = reinterpret_cast<Search*>(context);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          wchar_t title[64] = {};
          GetWindowTextW(window, title, 64);
          if (process != search->processId || std::wstring(title) != L"Открыть файл конфигурации") return TRUE;
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

// Chooses `path` in the Open dialog: the file name into its name box, then OK.
void ChooseInOpenDialog(HWND dialog, const std::wstring& path) {
  constexpr int kNameBoxes[] = {1148, 1152};  // the explorer-style combo box, the plain field
  for (int id : kNameBoxes) {
    HWND box = GetDlgItem(dialog, id);
    if (!box) continue;
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (HWND field = FindWindowExW(box, nullptr, L"Edit", nullptr))
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// Open takes files of exactly 11 396 bytes: a longer one, which the start-up would take, is
// refused here as well as a shorter one, and the working file stays.
TEST_F(Configurator, OpenRefusesAFileOfAnotherSize) {
  const ConfigFileImage image = DefaultImage();
  std::vector<uint8_t> longer(image.begin(), image.end());
  longer.push_back(0);
  const std::vector<uint8_t> shorter(image.begin(), image.end() - 1);
  Start(L"2");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  const std::wstring title = Title(window);

  for (const auto& [name, bytes] : {std::pair{L"longer.cfg", longer}, std::pair{L"shorter.cfg", shorter}}) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)));
    std::ofstream(InLoaderFolder(name).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    PostMessageW(window, WM_COMMAND, 113, 0);
    // The commit before Open may ask about the output kind the start took from the header.
    vkdtest::AnswerForeignBox("Конфигуратор", IDNO, 2s, process_.dwProcessId);
    HWND dialog = WaitForOpenDialog(process_.dwProcessId);
    ASSERT_NE(dialog, nullptr);
    ChooseInOpenDialog(dialog, InLoaderFolder(name));
    const auto box = vkdtest::AnswerForeignBox("ошибка", IDOK, 10s, process_.dwProcessId);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, "VKD752  ошибка");
    EXPECT_EQ(box->text, "Недействительный файл конфигурации.  ");
    EXPECT_EQ(Title(window), title);
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
  // Checked once the program has ended: it holds a chosen file open, unshared, until it closes it.
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(L"longer.cfg")), longer);
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(L"shorter.cfg")), shorter);
}

// Whether a tooltip window of the main window's (a popup's owner is the top-level window) has
// `count` tools.
bool HasTooltipsWithTools(HWND window, LRESULT count) {
  struct Search { HWND window; LRESULT count; bool found; } search{window, count, false};
  EnumWindows(
      [](HWND tip, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        wchar_t name[32] = L"";
        GetClassNameW(tip, name, 32);
        s->found = std::wcscmp(name, TOOLTIPS_CLASSW) == 0 && GetWindow(tip, GW_OWNER) == s->window &&
                   SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) == s->count;
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(Configurator, StartWithoutInstrumentShowsTheWindowAndCleansUpAtClose) {
  Start(L"2");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  VKD752 - Конфигуратор  [прибор отключен]    VKD752v020025.cfg");
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 784);  // Windows 6.x at 96 dpi: 778 x 634 + 6
  EXPECT_EQ(outer.bottom - outer.top, 640);
  EXPECT_TRUE(FileExists(InLoaderFolder(kBackupFile)));
  EXPECT_EQ(loader_.RegisteredProgram(), loader_.Program());
  // The default file has no input 2 (inP2 0): no Init 2 tab, no GrAF tab.
  EXPECT_EQ(SendMessageW(FindWindowExW(window, nullptr, L"SysTabControl32", nullptr), TCM_GETITEMCOUNT, 0, 0), 8);
  EXPECT_EQ(SendMessageW(GetDlgItem(window, 105), TB_BUTTONCOUNT, 0, 0), 11);  // eight buttons, three gaps
  // The first page's tooltips follow the window on screen: a tip for each of its 20 controls
  // (its five attribute lists are hidden at this level: each comes with its tip when made).
  bool pageTips = false;
  for (int i = 0; i < 500 && !(pageTips = HasTooltipsWithTools(window, 20)); ++i) Sleep(10);
  EXPECT_TRUE(pageTips);

  // Help without its file: the box names the file, the viewer is not started.
  PostMessageW(window, WM_COMMAND, 124, 0);
  const auto help = vkdtest::AnswerForeignBox("Файл не найден", IDOK, 10s, process_.dwProcessId);
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->caption, "VKD752 Файл не найден");
  EXPECT_EQ(help->text, "VKD752v020025\\VKD752.hlp");

  PostMessageW(window, WM_COMMAND, 106, 0);  // About, dialog 104
  const auto about = vkdtest::AnswerForeignBox("", IDOK, 10s, process_.dwProcessId);
  ASSERT_TRUE(about.has_value());
  EXPECT_EQ(about->text, "  VKD752 V02.0025\r\n  Конфигуратор");

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
  // The output kind the start took from the loader's header counts as a change.
  for (const std::string& text : boxTexts_)
    EXPECT_EQ(text, "Сохранить изменения в конфигурации VKD752v020025.cfg  ");
  EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
  EXPECT_EQ(ReadFileBytes(InLoaderFolder(kDefaultFile)).size(), 11396u);
}

TEST_F(Configurator, AnotherRegisteredConfiguratorIsReplacedOnYes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kVkd752UnderTest.registryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t other[] = L"C:\\Elsewhere\\VKD752v020025\\VKD7xx.exe";
  RegSetValueExW(key, L"Application", 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof(other));
  RegCloseKey(key);

  Start(L"2");
  const auto box = vkdtest::AnswerForeignBox("Конфигуратор", IDYES, 20s, process_.dwProcessId);
  ASSERT_TRUE(box.has_value());
  EXPECT_NE(box->text.find("Установить запущенный конфигуратор ["), std::string::npos);
  EXPECT_NE(box->text.find("C:\\Elsewhere\\VKD752v020025\\VKD7xx.exe] ?"), std::string::npos);
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(loader_.RegisteredProgram(), loader_.Program());
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
}

// Requests as "mnemonic" or "mnemonic:index".
std::vector<std::string> RequestedParams(vkdtest::SimControl& sim) {
  std::vector<std::string> names;
  for (const SimRequest& request : ReceivedRequests(sim))
    if (request.decoded) names.push_back(request.NameWithReadIndex());
  return names;
}

TEST_F(Configurator, AnyOtherStartModeIsAConnectedStartThatReadsTheKeySettingsFirst) {
  vkdtest::SimControl sim(kSimControlPort);
  sim.Fault("clear");
  for (const char* reset : {"dev VKD752", "ver V02.0025", "tdev 0"}) sim.Command(std::string("set ") + reset);
  sim.Clear();

  ConfigFileImage image = DefaultImage();  // the loader's file of this model, on the simulator's port
  const int32_t port = kSimComPort;
  std::memcpy(image.data(), &port, sizeof(port));
  std::ofstream(InLoaderFolder(kDefaultFile).c_str(), std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), image.size());

  Start(L"5");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Title(window), L"  VKD752 - Конфигуратор  [прибор подключен]    VKD752v020025.cfg");

  const std::vector<std::string> keyReads = {"dev",  "ver",  "tdev", "dP:0", "dP:1", "LBA",
                                             "EdPt", "inP2", "CALC", "tdev", "dP:0", "dP:1"};
  const std::vector<std::string> requests = RequestedParams(sim);
  ASSERT_GE(requests.size(), keyReads.size());
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + keyReads.size()), keyReads);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
}

}  // namespace
