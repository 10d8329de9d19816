// The VKD752 configurator run as the loader runs it: VKD7xx.exe copied into a fresh loader
// folder layout (<folder>\VKD752v020025\VKD7xx.exe), started with the loader's command line and
// examined from outside — exit code, window, files, registry value, and the requests a
// simulated instrument on COM6 sees.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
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
#include "painted_pixels.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd752_link_model.h"
#include "vkd752_under_test.h"

using namespace std::chrono_literals;

namespace {

const unsigned short kSimControlPort = vkdtest::SimControlPort(6);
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

// A configuration file the start cannot load ends the program with 200 and stays as it was.
TEST_F(Configurator, AFileThatCannotBeLoadedEndsTheStartWith200AndStaysAsItWas) {
  ConfigFileImage image = DefaultImage();
  const std::vector<uint8_t> truncated(image.begin(), image.begin() + 100);
  const int32_t otherSignature = 640020021;
  std::memcpy(image.data() + 80, &otherSignature, sizeof(otherSignature));
  const std::vector<uint8_t> otherModel(image.begin(), image.end());
  const std::string cannotRestore = "Программа не может восстановить конфигурацию из файла и будет закрыта.  ";
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool held;  // another program holds it open, unshared
    std::vector<std::string> boxes;
  } cases[] = {
      {"another model's file", otherModel, false, {"Файл конфигурации не соответствует типу прибора.  ", cannotRestore}},
      {"a short file", truncated, false, {"Программа не может загрузить конфигурационные параметры II.  ", cannotRestore}},
      {"a file that cannot be opened", otherModel, true,
       {"Программа не может прочитать файл конфигурации и будет закрыта.  ", cannotRestore}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = InLoaderFolder(kDefaultFile);
    ASSERT_TRUE(std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(c.file.data()), c.file.size())
                    .good());
    ASSERT_EQ(ReadFileBytes(path), c.file);
    HANDLE held = c.held ? CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
    boxTexts_.clear();
    Start(L"2");
    EXPECT_EQ(WaitForExit(IDOK), 200u);
    EndProcess();
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(boxTexts_, c.boxes);
    EXPECT_EQ(ReadFileBytes(path), c.file);
    EXPECT_FALSE(FileExists(InLoaderFolder(kBackupFile)));
    EXPECT_FALSE(FileExists(InLoaderFolder(L"VKD7xx.cf_")));
  }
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

// A field's text as the field gives it (GetWindowText reads only the caption of another
// process's window).
std::wstring FieldText(HWND field) {
  wchar_t text[64] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(field, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return text;
}

// The user's characters in place of a field's text: all selected, then typed key by key.
void TypeOver(HWND field, const std::wstring& text) {
  SendMessageW(field, EM_SETSEL, 0, -1);
  for (wchar_t c : text) {
    PostMessageW(field, WM_CHAR, c, 1);
    PostMessageW(field, WM_KEYUP, c, 0xC0000001);
  }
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

// An Open whose file cannot be read shows why and the program goes on as it was: the page keeps
// what the user typed, the title its file, and the run's exit code stays its own.
TEST_F(Configurator, AnOpenThatCannotReadItsFileKeepsTheProgramAsItWas) {
  const ConfigFileImage image = DefaultImage();
  const std::wstring path = InLoaderFolder(L"held.cfg");
  std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  // Another program holds the file, unshared.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Start(L"2");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  const std::wstring title = Title(window);
  HWND setpoint = nullptr;
  for (int i = 0; i < 100 && !(setpoint = vkdtest::FindDescendant(window, 1154)); ++i) Sleep(50);  // SP on LvoP
  ASSERT_NE(setpoint, nullptr);
  WaitForInputIdle(process_.hProcess, 10000);  // the page has taken its values from the file
  TypeOver(setpoint, L"35.5");
  for (int i = 0; i < 100 && FieldText(setpoint) != L"35.5"; ++i) Sleep(50);
  ASSERT_EQ(FieldText(setpoint), L"35.5") << "the typing did not reach the field";

  PostMessageW(window, WM_COMMAND, 113, 0);
  vkdtest::AnswerForeignBox("Конфигуратор", IDYES, 10s, process_.dwProcessId);  // keep the change
  HWND dialog = WaitForOpenDialog(process_.dwProcessId);
  ASSERT_NE(dialog, nullptr);
  ChooseInOpenDialog(dialog, path);
  const auto box = vkdtest::AnswerForeignBox("ошибка", IDOK, 10s, process_.dwProcessId);
  CloseHandle(held);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->caption, "VKD752  ошибка");
  EXPECT_EQ(box->text, "Программа не может прочитать файл конфигурации '" + vkdtest::WideToUtf8(path) + "'.  ");
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(FieldText(setpoint), L"35.5");
  EXPECT_EQ(Title(window), title);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

// The tooltip windows of the main window's (a popup's owner is the top-level window).
std::vector<HWND> TooltipsOf(HWND window) {
  std::vector<HWND> tooltips;
  for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr));)
    if (GetWindow(tip, GW_OWNER) == window) tooltips.push_back(tip);
  return tooltips;
}

// Whether a tooltip window of the main window's has `count` tools.
bool HasTooltipsWithTools(HWND window, LRESULT count) {
  const std::vector<HWND> tooltips = TooltipsOf(window);
  return std::any_of(tooltips.begin(), tooltips.end(),
                     [count](HWND tip) { return SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) == count; });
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

// A block of memory in another process, for the controls' messages that take a pointer.
class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, size_t size)
      : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~RemoteBlock() { if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE); }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  LPARAM At(size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(at_) + offset); }
  template <typename T> void Put(const T& value, size_t offset = 0) {
    WriteProcessMemory(process_, static_cast<char*>(at_) + offset, &value, sizeof value, nullptr);
  }
  template <typename T> T Get(size_t offset = 0) const {
    T value{};
    ReadProcessMemory(process_, static_cast<char*>(at_) + offset, &value, sizeof value, nullptr);
    return value;
  }

 private:
  HANDLE process_;
  void* at_;
};

// The tooltip window of the main window's own (made over its children, not a control's nor the
// page's): topmost, without tools.
HWND MainWindowTooltip(HWND window) {
  for (HWND tip : TooltipsOf(window))
    if ((GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST) && SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) == 0)
      return tip;
  return nullptr;
}

// Once the window has shown and painted, the toolbar, the tabs and the window itself have their
// tooltips as a start that made them with the controls had them: a tool for each toolbar
// button, its text asked of the window by the button's command.
TEST_F(Configurator, TheMainWindowsTooltipsServeOnceItHasShown) {
  Start(L"2");
  HWND window = WaitForWindow();
  ASSERT_NE(window, nullptr);
  HWND toolbar = GetDlgItem(window, 105);
  HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
  ASSERT_NE(toolbar, nullptr);
  ASSERT_NE(tabs, nullptr);

  struct Owner {
    const char* name;
    HWND tooltip;
    LRESULT tools;
  };
  std::vector<Owner> owners;
  for (int i = 0; i < 500; ++i, Sleep(10)) {
    owners = {{"toolbar", reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0)), 8},
              {"tabs", reinterpret_cast<HWND>(SendMessageW(tabs, TCM_GETTOOLTIPS, 0, 0)), 0},
              {"main window", MainWindowTooltip(window), 0}};
    if (std::all_of(owners.begin(), owners.end(), [](const Owner& o) { return o.tooltip != nullptr; })) break;
  }
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    ASSERT_NE(owner.tooltip, nullptr);
    wchar_t name[32] = L"";
    GetClassNameW(owner.tooltip, name, 32);
    EXPECT_STREQ(name, TOOLTIPS_CLASSW);
    EXPECT_EQ(GetWindow(owner.tooltip, GW_OWNER), window);
    EXPECT_EQ(SendMessageW(owner.tooltip, TTM_GETTOOLCOUNT, 0, 0), owner.tools);
  }
  EXPECT_EQ(TooltipsOf(window).size(), 4u);  // these and the page's, no more
  EXPECT_TRUE(GetWindowLongW(toolbar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
  EXPECT_TRUE(GetWindowLongW(tabs, GWL_STYLE) & TCS_TOOLTIPS);
  EXPECT_EQ(GetWindowLongW(owners[0].tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindowLongW(owners[1].tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindowLongW(owners[2].tooltip, GWL_STYLE) & (TTS_NOPREFIX | TTS_ALWAYSTIP), TTS_NOPREFIX | TTS_ALWAYSTIP);
  EXPECT_EQ(SendMessageW(owners[2].tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 400);

  // The button tools, in the buttons' order, each over its button; the texts come from the window.
  HWND toolbarTip = owners[0].tooltip;
  constexpr size_t kText = 256;  // the tool's text buffer after the tool and a rectangle
  RemoteBlock block(process_.hProcess, kText + 256 * sizeof(wchar_t));
  const int commands[] = {110, 113, 115, 117, 118, 119, 120, 121};
  const int buttons[] = {0, 1, 2, 4, 5, 6, 8, 10};  // the gaps are buttons of their own
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(commands[i]);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.lpszText = reinterpret_cast<wchar_t*>(block.At(kText));
    block.Put(tool);
    ASSERT_TRUE(SendMessageW(toolbarTip, TTM_ENUMTOOLSW, i, block.At()));
    tool = block.Get<TTTOOLINFOW>();
    EXPECT_EQ(tool.hwnd, toolbar);
    EXPECT_EQ(tool.uId, static_cast<UINT_PTR>(commands[i]));
    EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), 0u);
    EXPECT_EQ(tool.lpszText, LPSTR_TEXTCALLBACKW);
    ASSERT_TRUE(SendMessageW(toolbar, TB_GETITEMRECT, buttons[i], block.At(sizeof tool)));
    const RECT button = block.Get<RECT>(sizeof tool);
    EXPECT_TRUE(EqualRect(&tool.rect, &button));
  }
  const auto tipText = [&](int command) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = toolbar;
    tool.uId = command;
    tool.lpszText = reinterpret_cast<wchar_t*>(block.At(kText));
    block.Put(tool);
    block.Put(std::array<wchar_t, 64>{}, kText);
    SendMessageW(toolbarTip, TTM_GETTEXTW, 64, block.At());
    const auto text = block.Get<std::array<wchar_t, 64>>(kText);
    return std::wstring(text.data());
  };
  EXPECT_EQ(tipText(113), L"Открыть");
  EXPECT_EQ(tipText(121), L"Проверить связь");

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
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


// The simulated instrument's structure for one test; the next test finds the simulator's own.
class SimStructure {
 public:
  SimStructure(vkdtest::SimControl& sim, int input2, int formula) : sim_(sim) { Put(input2, formula); }
  ~SimStructure() { Put(0, 0); }
  SimStructure(const SimStructure&) = delete;
  SimStructure& operator=(const SimStructure&) = delete;

 private:
  void Put(int input2, int formula) {
    sim_.Set("inP2", std::to_string(input2));
    sim_.Set("CALC", std::to_string(formula));
  }
  vkdtest::SimControl& sim_;
};

// The text and the rectangle of tab `index` of a tab control in the program's process.
struct TabItem {
  std::wstring text;
  RECT rect{};
};
TabItem TabItemOf(HANDLE process, HWND tabs, int index) {
  constexpr size_t kText = 256;
  RemoteBlock block(process, kText + 64 * sizeof(wchar_t));
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<wchar_t*>(block.At(kText));
  item.cchTextMax = 64;
  block.Put(item);
  block.Put(std::array<wchar_t, 64>{}, kText);
  TabItem tab;
  if (SendMessageW(tabs, TCM_GETITEMW, index, block.At())) tab.text = block.Get<std::array<wchar_t, 64>>(kText).data();
  if (SendMessageW(tabs, TCM_GETITEMRECT, index, block.At())) tab.rect = block.Get<RECT>();
  return tab;
}

// A connected start against an instrument whose graph is in use (inP2 1, CALC 3) through the QL5
// converter, whose transmitter-empty waits every request makes, with the chart library beside
// the program; `tabs` and `page`'s "Показать график" once the GrAF tab, clicked, shows its page
// (read from the instrument as it is first shown).
class GraphInUse : public Configurator {
 protected:
  void StartAndClickGrafTab() {
    sim_.Fault("clear");
    for (const char* reset : {"dev VKD752", "ver V02.0025", "tdev 0"}) sim_.Command(std::string("set ") + reset);

    ConfigFileImage image = DefaultImage();
    const int32_t link[] = {kSimComPort, 115200, 0, 8, 0, 1};  // port ... converter QL5
    std::memcpy(image.data(), link, sizeof(link));
    std::ofstream(InLoaderFolder(kDefaultFile).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
    ASSERT_TRUE(CopyFileW(vkdtest::WinePathFromUnix(PLOTWIN_DLL).c_str(),
                          InLoaderFolder(L"VKD752v020025\\Plotwin.dll").c_str(), TRUE));

    Start(L"1");
    window_ = WaitForWindow();
    ASSERT_NE(window_, nullptr);
    tabs_ = FindWindowExW(window_, nullptr, L"SysTabControl32", nullptr);
    ASSERT_NE(tabs_, nullptr);
    vkdtest::WaitForQuietLine(sim_);
    ASSERT_EQ(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0), 10);  // Init 2 and GrAF with them
    const TabItem tab = TabItemOf(process_.hProcess, tabs_, kGrafTab);
    ASSERT_EQ(tab.text, L"GrAF  ");

    const LPARAM at = MAKELPARAM((tab.rect.left + tab.rect.right) / 2, (tab.rect.top + tab.rect.bottom) / 2);
    PostMessageW(tabs_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tabs_, WM_LBUTTONUP, 0, at);
    for (int i = 0; i < 300 && !showGraph_; ++i, Sleep(50)) showGraph_ = vkdtest::FindDescendant(window_, 1585);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer)) << "the window hangs";
    ASSERT_NE(showGraph_, nullptr);
    vkdtest::WaitForQuietLine(sim_);
  }

  // "Показать график" clicked: the chart window, once there.
  HWND ShowGraph() {
    PostMessageW(showGraph_, BM_CLICK, 0, 0);
    HWND chart = nullptr;
    for (int i = 0; i < 200 && !chart; ++i, Sleep(50)) chart = vkdtest::FindTopWindow(process_.dwProcessId, kChartCaption);
    return chart;
  }

  static constexpr int kGrafTab = 6;
  static constexpr wchar_t kChartCaption[] = L"  VKD752  График ";
  vkdtest::SimControl sim_{kSimControlPort};
  SimStructure graphInUse_{sim_, 1, 3};
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  HWND showGraph_ = nullptr;
};

TEST_F(GraphInUse, TheGrafTabClickedAfterAConnectedStartShowsItsPageAndGraph) {
  StartAndClickGrafTab();
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0), kGrafTab);
  EXPECT_TRUE(IsWindowVisible(showGraph_));  // the chart library was bound
  EXPECT_NE(ShowGraph(), nullptr);

  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

// Where the chart window shows the markers of one colour on screen, as a user sees them.
struct MarkerArea {
  bool found = false;
  int left = 0, top = 0, right = 0, bottom = 0;
};
MarkerArea MarkersOnScreen(HWND window, COLORREF colour) {
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const std::vector<uint32_t> pixels = vkdtest::PaintedPixels(width, height, [&r, width, height](HDC dc) {
    HDC screen = GetDC(nullptr);
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
  });
  MarkerArea area;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (vkdtest::PixelColour(pixels[static_cast<size_t>(y) * width + x]) != colour) continue;
      if (!area.found) area = {true, x, y, x, y};
      area.left = std::min(area.left, x), area.right = std::max(area.right, x);
      area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
    }
  return area;
}

// The chart window kept above the windows of the tests beside this one (the library opens
// every chart window at the same place), until markers of `colour` show; not found after 10 s.
MarkerArea WaitForMarkers(HWND window, COLORREF colour) {
  MarkerArea area;
  for (int i = 0; i < 100 && !area.found; ++i) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(100);
    area = MarkersOnScreen(window, colour);
  }
  return area;
}

// "Записать изменения" with the graph on show: the point typed on the page goes to the
// instrument, and the chart shows it as written without being asked again.
TEST_F(GraphInUse, WriteChangedRefreshesTheChartOnShow) {
  sim_.Set("nOdE", "3");
  for (int i = 0; i < 3; ++i) {
    sim_.Set("X", i, std::to_string(10 * (i + 1)));
    sim_.Set("Y", i, std::to_string(i + 1));
  }
  // Another configurator's chart on the desktop, closed and so only hidden, under the same
  // caption: this program's chart is its own.
  HWND otherChart = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", kChartCaption, WS_POPUP, 0, 0, 100, 100, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(otherChart, nullptr);
  StartAndClickGrafTab();
  HWND chart = ShowGraph();
  ASSERT_NE(chart, nullptr);
  constexpr COLORREF kRead = RGB(0xFF, 0xFF, 0xA9), kWritten = RGB(0x99, 0xFF, 0xAA);  // the fields' colours
  ASSERT_TRUE(WaitForMarkers(chart, kRead).found);
  EXPECT_FALSE(MarkersOnScreen(chart, kWritten).found);

  // Point 3 moved up and right: X3 (1548) and Y3 (1569), each field its button + 1.
  TypeOver(vkdtest::FindDescendant(window_, 1549), L"35");
  TypeOver(vkdtest::FindDescendant(window_, 1570), L"9");
  sim_.Clear();
  PostMessageW(window_, WM_COMMAND, 270, 0);
  HWND progress = nullptr;
  for (int i = 0; i < 200 && !progress; ++i, Sleep(50))  // the progress dialog, by its log field
    progress = vkdtest::FindTopWindowWhere(process_.dwProcessId, [](HWND w) { return GetDlgItem(w, 1158) != nullptr; });
  ASSERT_NE(progress, nullptr);
  HWND close = GetDlgItem(progress, IDCANCEL);
  for (int i = 0; i < 400 && Title(close) != L"Закрыть"; ++i) Sleep(50);
  ASSERT_EQ(Title(close), L"Закрыть");
  PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 200 && IsWindow(progress); ++i) Sleep(50);
  EXPECT_EQ(sim_.Get("X", 2), "35");
  EXPECT_EQ(sim_.Get("Y", 2), "9");

  const MarkerArea written = WaitForMarkers(chart, kWritten);
  ASSERT_TRUE(written.found) << "the chart was not refreshed";
  const MarkerArea stillRead = MarkersOnScreen(chart, kRead);
  ASSERT_TRUE(stillRead.found);
  EXPECT_GT(written.left, stillRead.right);  // the furthest right and highest point
  EXPECT_LT(written.bottom, stillRead.top);
  DestroyWindow(otherChart);

  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

}  // namespace
