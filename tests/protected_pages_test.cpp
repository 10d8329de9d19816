// The six configurators started without an instrument ("2") in a fresh loader folder and driven
// as a user drives them: the tabs chosen with the mouse and the arrow keys, codes and values typed
// into the real fields. The first protected tab of each program asks for its group's code (a box
// first while the code is set nowhere), Cancel keeps the page on show, a wrong code is told and
// counted, the right one opens the page; Ctrl+Shift+F11 asks for the factory level's code (a box
// first while it is set nowhere); the decimal point of each input page is checked as it is typed;
// the VKD640's and VKD750's calibration points follow the output kinds at the operator level.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_env.h"
#include "configurator_process.h"
#include "link/link_state.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "shell/config/config_header.h"
#include "shell/config/config_image.h"
#include "shell/app/shared_resource_ids.h"
#include "user_input.h"
#include "utf8.h"

using namespace std::chrono_literals;

using vkdtest::Click;
using vkdtest::PressKey;
using vkdtest::TabRect;
using vkdtest::Type;

namespace {

constexpr wchar_t kCodeDialogTitle[] = L"Группа параметров под паролем";
constexpr char kCheckCaption[] = " Проверка пароля  ";
constexpr char kWrongCode[] = " Пароль неверен. ";
constexpr char kBlocked[] = "Лимит попыток ввода пароля превышен. Ввод заблокирован.";
constexpr wchar_t kCalibrationPrompt[] =
    L"Для доступа к группе технологических параметров калибровки необходимо ввести пароль.";

const vkdtest::ConfiguratorUnderTest kVkd752{L"VKD752v020025", L"Software\\Tervik\\VKD7xx\\VKD752v020025", VKD752_EXE};
const vkdtest::ConfiguratorUnderTest kVkd742{L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020", VKD742_EXE};
const vkdtest::ConfiguratorUnderTest kVkd741{L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024", VKD741_EXE};
const vkdtest::ConfiguratorUnderTest kVkd740{L"VKD740v020022", L"Software\\Tervik\\VKD7xx\\VKD740v020022", VKD740_EXE};
const vkdtest::ConfiguratorUnderTest kVkd640{L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021", VKD640_EXE};
const vkdtest::ConfiguratorUnderTest kVkd750{L"VKD750v020022", L"Software\\Tervik\\VKD7xx\\VKD750v020022", VKD750_EXE};

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

class ProgramRun : public vkdtest::ConfiguratorProcessTest {
 protected:
  void Start(const vkdtest::ConfiguratorUnderTest& underTest, const wchar_t* arguments) {
    if (!loader_) {
      loader_ = std::make_unique<vkdtest::LoaderFolder>(underTest, L"protected");
      ASSERT_TRUE(loader_->Create());
    }
    StartProgram(loader_->Program(), arguments);
  }

  // The program's tab control and the page dialog on show.
  HWND Tabs() const { return FindWindowExW(window_, nullptr, L"SysTabControl32", nullptr); }
  HWND PageOnShow() const {
    HWND container = FindWindowExW(window_, nullptr, L"Static", nullptr);
    return container ? FindWindowExW(container, nullptr, L"#32770", nullptr) : nullptr;
  }
  int SelectedTab() const { return static_cast<int>(SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0)); }

  void ClickTab(int tab) {
    const RECT rect = TabRect(process_.hProcess, Tabs(), tab);
    ASSERT_LT(rect.left, rect.right) << "tab " << tab;
    Click(Tabs(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }

  // Waits until tab `tab` is selected with a page on show other than `previous` (the page on
  // show before the tab was chosen): that page.
  HWND WaitForNewPage(int tab, HWND previous) {
    for (int i = 0; i < 200; ++i) {
      HWND page = PageOnShow();
      if (SelectedTab() == tab && page && page != previous) return page;
      std::this_thread::sleep_for(50ms);
    }
    return nullptr;
  }

  // Waits until tab `tab` is selected again with `page` still on show.
  bool ShowsAgain(int tab, HWND page) {
    for (int i = 0; i < 100; ++i) {
      if (SelectedTab() == tab && PageOnShow() == page) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // The code dialog of the program once it waits for a code (shown, no box over it, field empty).
  HWND WaitForCodeDialog(const wchar_t* title = kCodeDialogTitle, int fieldId = IDC_GROUP_CODE_FIELD) {
    for (int i = 0; i < 200; ++i) {
      HWND dialog = vkdtest::FindTopWindow(process_.dwProcessId, title);
      HWND field = dialog ? GetDlgItem(dialog, fieldId) : nullptr;
      if (field && IsWindowEnabled(dialog) && GetWindowTextLengthW(field) == 0) return dialog;
      std::this_thread::sleep_for(50ms);
    }
    return nullptr;
  }

  bool CodeDialogGone(const wchar_t* title = kCodeDialogTitle) {
    for (int i = 0; i < 200; ++i) {
      if (!vkdtest::FindTopWindow(process_.dwProcessId, title)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Types `code` into the dialog's field and presses Enter.
  static void EnterCode(HWND dialog, const std::wstring& code, int fieldId = IDC_GROUP_CODE_FIELD) {
    HWND field = GetDlgItem(dialog, fieldId);
    Type(field, code);
    PressKey(field, VK_RETURN);
  }

  // Sets value texts of records in the configuration file `configFile` of the loader folder.
  void SetRecordValues(const wchar_t* configFile, std::initializer_list<std::pair<int, const char*>> values) {
    const std::wstring path = loader_->PathOf(configFile);
    std::vector<uint8_t> file = vkdtest::ReadFileBytes(path);
    ASSERT_EQ(file.size(), ConfigHeaderSize + 202 * ParamRecordSize);
    for (const auto& [record, text] : values) {
      uint8_t* at = file.data() + ConfigHeaderSize + record * ParamRecordSize;
      ParamRecord changed = ParseParamRecord(at);
      CopyRecordText(changed.value, text);
      const ParamRecordImage bytes = SerializeParamRecord(changed);
      std::memcpy(at, bytes.data(), bytes.size());
    }
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }

  // `setting` := `code` in the codes.ini beside the program of `underTest`.
  void WriteCodesFile(const vkdtest::ConfiguratorUnderTest& underTest, const wchar_t* setting,
                      const std::wstring& code) {
    const std::wstring file = loader_->Folder() + L"\\" + underTest.modelFolder + L"\\codes.ini";
    std::ofstream(file.c_str()) << "[Codes]\r\n" << vkdtest::WideToUtf8(setting) << "=" << vkdtest::WideToUtf8(code) << "\r\n";
  }

  std::optional<vkdtest::MessageBoxRecord> AnswerBox() {
    return vkdtest::AnswerForeignBox("", IDOK, 10s, process_.dwProcessId);
  }

  void Close() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(), 0u);
  }

  std::unique_ptr<vkdtest::LoaderFolder> loader_;
  HWND window_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The first protected tab of each program.

struct ProtectedTab {
  const char* name;
  const vkdtest::ConfiguratorUnderTest* program;
  int tabFromEnd;  // the protected tab, counted from the last tab (1)
  const wchar_t* setting;
  const wchar_t* prompt;
};

void PrintTo(const ProtectedTab& tab, std::ostream* out) { *out << tab.name; }

const ProtectedTab kProtectedTabs[] = {
    {"VKD752", &kVkd752, 2, L"SecrGroupCode", L"Для доступа к группе параметров SECr необходимо ввести пароль."},
    {"VKD742", &kVkd742, 2, L"CalibrationGroupCode", kCalibrationPrompt},
    {"VKD741", &kVkd741, 2, L"CalibrationGroupCode", kCalibrationPrompt},
    {"VKD740", &kVkd740, 2, L"CalibrationGroupCode", kCalibrationPrompt},
    {"VKD640", &kVkd640, 3, L"CalibrationGroupCode", kCalibrationPrompt},
    {"VKD750", &kVkd750, 3, L"CalibrationGroupCode", kCalibrationPrompt},
};

class ProtectedTabs : public ProgramRun, public ::testing::WithParamInterface<ProtectedTab> {
 protected:
  void WriteCodesFile(const std::wstring& code) { ProgramRun::WriteCodesFile(*GetParam().program, GetParam().setting, code); }
};

TEST_P(ProtectedTabs, TheTabAsksForItsGroupsCodeWhicheverWayItIsChosen) {
  const ProtectedTab& param = GetParam();
  const std::wstring code = L"4719";
  Start(*param.program, L"2");
  window_ = WaitForWindow(IDOK);
  ASSERT_NE(window_, nullptr);
  const int tabs = static_cast<int>(SendMessageW(Tabs(), TCM_GETITEMCOUNT, 0, 0));
  const int guarded = tabs - param.tabFromEnd;
  const int before = guarded - 1;
  HWND page = PageOnShow();
  ClickTab(before);
  page = WaitForNewPage(before, page);
  ASSERT_NE(page, nullptr);

  // Set nowhere: a box says where it belongs, and the page on show stays.
  PressKey(Tabs(), VK_RIGHT);
  auto box = AnswerBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, kCheckCaption);
  EXPECT_EQ(box->text.rfind("Пароль этой группы параметров не задан.", 0), 0u) << box->text;
  EXPECT_NE(box->text.find("codes.ini"), std::string::npos) << box->text;
  EXPECT_NE(box->text.find(vkdtest::WideToUtf8(param.setting)), std::string::npos) << box->text;
  ASSERT_TRUE(CodeDialogGone());
  EXPECT_TRUE(ShowsAgain(before, page));

  // The arrow key asks for the code; Cancel keeps the tab and the page.
  WriteCodesFile(code);
  PressKey(Tabs(), VK_RIGHT);
  HWND dialog = WaitForCodeDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_GROUP_CODE_PROMPT)), param.prompt);
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDC_GROUP_CODE_FIELD), GWL_STYLE) & ES_PASSWORD);
  PressKey(GetDlgItem(dialog, IDC_GROUP_CODE_FIELD), VK_ESCAPE);
  ASSERT_TRUE(CodeDialogGone());
  EXPECT_TRUE(ShowsAgain(before, page));

  // The mouse asks too; a wrong code is told and the dialog waits; the right one opens the page.
  ClickTab(guarded);
  dialog = WaitForCodeDialog();
  ASSERT_NE(dialog, nullptr);
  EnterCode(dialog, L"4718");
  box = AnswerBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, kCheckCaption);
  EXPECT_EQ(box->text, kWrongCode);
  ASSERT_EQ(WaitForCodeDialog(), dialog);
  EnterCode(dialog, code);
  ASSERT_TRUE(CodeDialogGone());
  HWND guardedPage = WaitForNewPage(guarded, page);
  ASSERT_NE(guardedPage, nullptr);

  // Asked again each time; three wrong codes in a row block the group for the run.
  ClickTab(before);
  page = WaitForNewPage(before, guardedPage);
  ASSERT_NE(page, nullptr);
  PressKey(Tabs(), VK_RIGHT);
  for (const wchar_t* wrong : {L"1", L"47", L"4718"}) {
    dialog = WaitForCodeDialog();
    ASSERT_NE(dialog, nullptr) << vkdtest::WideToUtf8(wrong);
    EnterCode(dialog, wrong);
    box = AnswerBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, kWrongCode);
  }
  box = AnswerBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text.rfind(kBlocked, 0), 0u) << box->text;
  ASSERT_TRUE(CodeDialogGone());
  EXPECT_TRUE(ShowsAgain(before, page));

  ClickTab(guarded);  // even the right code is no longer asked for
  box = AnswerBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text.rfind(kBlocked, 0), 0u) << box->text;
  EXPECT_TRUE(CodeDialogGone());
  EXPECT_TRUE(ShowsAgain(before, page));
  Close();
}

INSTANTIATE_TEST_SUITE_P(Programs, ProtectedTabs, ::testing::ValuesIn(kProtectedTabs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The factory level of each program: Ctrl+Shift+F11 in the main window, its code typed into the
// access-level dialog. The code comes from the settings file the build lays out beside the
// program; while it is set nowhere, the key only tells where it belongs and costs no try.

constexpr wchar_t kLevelDialogTitle[] = L"Уровень доступа";

// Ctrl+Shift+F11 as the program's message loop meets it: F11 arrives while the program's input
// state holds Ctrl and Shift down. A posted key carries no modifier state, so the test shares the
// program's input state (AttachThreadInput) and holds the modifiers down until `answered` sees
// what the key brought up; the keys are released before anything is typed.
template <class Answered>
bool PressCtrlShiftF11(HWND window, Answered answered) {
  const DWORD program = GetWindowThreadProcessId(window, nullptr);
  if (!AttachThreadInput(GetCurrentThreadId(), program, TRUE)) return false;
  BYTE keys[256] = {};
  for (UINT key : {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}) keys[key] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(window, WM_KEYDOWN, VK_F11, 0x00570001);
  PostMessageW(window, WM_KEYUP, VK_F11, 0xC0570001);
  const bool seen = answered();
  BYTE released[256] = {};
  SetKeyboardState(released);
  AttachThreadInput(GetCurrentThreadId(), program, FALSE);
  return seen;
}

// Visible combo boxes of a page: its value lists, which the levels leave alone, and the attribute
// lists the level shows.
int VisibleLists(HWND page) {
  int count = 0;
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[32] = {};
    GetClassNameW(child, kind, 32);
    if (IsWindowVisible(child) && _wcsicmp(kind, L"ComboBox") == 0) ++count;
  }
  return count;
}

struct FactoryLevelProgram {
  const char* name;
  const vkdtest::ConfiguratorUnderTest* program;
  const wchar_t* configFile;
  int protectionRecord;  // EdPt
};

void PrintTo(const FactoryLevelProgram& program, std::ostream* out) { *out << program.name; }

const FactoryLevelProgram kFactoryLevelPrograms[] = {
    {"VKD752", &kVkd752, L"VKD752v020025.cfg", 59}, {"VKD742", &kVkd742, L"VKD742v020020.cfg", 41},
    {"VKD741", &kVkd741, L"VKD741v020024.cfg", 41}, {"VKD740", &kVkd740, L"VKD740v020022.cfg", 41},
    {"VKD640", &kVkd640, L"VKD640v020021.cfg", 59}, {"VKD750", &kVkd750, L"VKD750v020022.cfg", 59},
};

class FactoryLevel : public ProgramRun, public ::testing::WithParamInterface<FactoryLevelProgram> {
 protected:
  std::wstring SettingsFile() const {
    return loader_->Folder() + L"\\" + GetParam().program->modelFolder + L"\\codes.ini";
  }
  // The settings file as the build lays it out beside the program.
  std::wstring LaidOutSettingsFile() const {
    return vkdtest::WinePathFromUnix(FRESH_DIST) + L"\\" + GetParam().program->modelFolder + L"\\codes.ini";
  }
};

TEST_P(FactoryLevel, CtrlShiftF11AsksForTheCodeTheBuildLaysOutAndNotBeforeItIsSet) {
  const FactoryLevelProgram& param = GetParam();
  Start(*param.program, L"0");  // writes the default configuration
  ASSERT_EQ(WaitForExit(), 0u);
  // A protection setting other than 0 and 1 leaves the level to the user: the user level at start.
  SetRecordValues(param.configFile, {{param.protectionRecord, "2"}});
  Start(*param.program, L"2");
  window_ = WaitForWindow(IDOK);
  ASSERT_NE(window_, nullptr);
  HWND page = PageOnShow();
  ASSERT_NE(page, nullptr);
  const int userLists = VisibleLists(page);

  // Set nowhere: each request says where the code belongs, asks for nothing and counts nothing.
  for (int request = 1; request <= 3; ++request) {
    SCOPED_TRACE(request);
    std::optional<vkdtest::MessageBoxRecord> box;
    ASSERT_TRUE(PressCtrlShiftF11(window_, [&] { return (box = AnswerBox()).has_value(); }))
        << "no box; the code dialog is " << (WaitForCodeDialog(kLevelDialogTitle, IDC_ACCESS_LEVEL_CODE) ? "open" : "not open");
    EXPECT_EQ(box->caption, kCheckCaption);
    EXPECT_NE(box->text.find("FactoryLevelCode"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("codes.ini"), std::string::npos) << box->text;
    EXPECT_EQ(box->text.find(kWrongCode), std::string::npos) << box->text;
    EXPECT_TRUE(CodeDialogGone(kLevelDialogTitle));
  }

  // The build's settings file: a code of three decimal digits, which opens the level.
  ASSERT_TRUE(CopyFileW(LaidOutSettingsFile().c_str(), SettingsFile().c_str(), FALSE));
  wchar_t code[16] = {};
  GetPrivateProfileStringW(L"Codes", L"FactoryLevelCode", L"", code, 16, SettingsFile().c_str());
  ASSERT_EQ(std::wcslen(code), 3u) << "FactoryLevelCode in the laid-out " << vkdtest::WideToUtf8(LaidOutSettingsFile());
  for (const wchar_t* digit = code; *digit; ++digit) ASSERT_TRUE(iswdigit(*digit)) << vkdtest::WideToUtf8(code);

  HWND dialog = nullptr;
  ASSERT_TRUE(PressCtrlShiftF11(window_, [&] {
    return (dialog = WaitForCodeDialog(kLevelDialogTitle, IDC_ACCESS_LEVEL_CODE)) != nullptr;
  })) << "no access-level dialog";
  EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_ACCESS_LEVEL_PROMPT)), L"Введите пароль для получения уровня доступа - ЗАВОД");
  EnterCode(dialog, code, IDC_ACCESS_LEVEL_CODE);
  ASSERT_TRUE(CodeDialogGone(kLevelDialogTitle));
  EXPECT_GT(VisibleLists(PageOnShow()), userLists) << "the factory level shows the lists the user level hides";
  Close();
}

INSTANTIATE_TEST_SUITE_P(Programs, FactoryLevel, ::testing::ValuesIn(kFactoryLevelPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The decimal point of the input pages, checked as it is typed.

struct DecimalPointField {
  const char* name;
  const vkdtest::ConfiguratorUnderTest* program;
  const wchar_t* configFile;
  int tab;
  int fieldId;
  const char* text;
  const char* caption;
};

void PrintTo(const DecimalPointField& field, std::ostream* out) { *out << field.name; }

const DecimalPointField kDecimalPointFields[] = {
    {"VKD742_Lvin1", &kVkd742, L"VKD742v020020.cfg", 1, 1019, "Параметр dP1 может принимать значения только 0, 1, 2, 3  ",
     "VKD742  Параметр dP1 - недопустимое значение"},
    {"VKD742_Lvin2", &kVkd742, L"VKD742v020020.cfg", 2, 1039, "Параметр dP2 может принимать значения только 0, 1, 2, 3  ",
     "VKD742  Параметр dP2 - недопустимое значение"},
    {"VKD741_Lvin", &kVkd741, L"VKD741v020024.cfg", 1, 1019, "Параметр dP может принимать значения только 0, 1, 2, 3  ",
     "VKD741  Параметр dP - недопустимое значение"},
    {"VKD740_Lvin1", &kVkd740, L"VKD740v020022.cfg", 1, 1019, "Параметр dP1 может принимать значения только 0, 1, 2, 3  ",
     "VKD740  Параметр dP1 - недопустимое значение"},
    {"VKD740_Lvin2", &kVkd740, L"VKD740v020022.cfg", 2, 1039, "Параметр dP2 может принимать значения только 0, 1, 2, 3  ",
     "VKD740  Параметр dP2 - недопустимое значение"},
};

class DecimalPointKeys : public ProgramRun, public ::testing::WithParamInterface<DecimalPointField> {
 protected:
  // Both inputs measure a current signal (type 22), which has a decimal point.
  void MakeInputsSignals() { SetRecordValues(GetParam().configFile, {{4, "22"}, {105, "22"}}); }
};

TEST_P(DecimalPointKeys, OnlyZeroToThreeStayInTheField) {
  const DecimalPointField& param = GetParam();
  Start(*param.program, L"0");  // writes the default configuration
  ASSERT_EQ(WaitForExit(), 0u);
  MakeInputsSignals();
  Start(*param.program, L"2");
  window_ = WaitForWindow(IDOK);
  ASSERT_NE(window_, nullptr);
  HWND page = PageOnShow();
  ClickTab(param.tab);
  page = WaitForNewPage(param.tab, page);
  ASSERT_NE(page, nullptr);
  HWND field = GetDlgItem(page, param.fieldId);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(IsWindowEnabled(field));
  const std::wstring stored = TextOf(field);

  for (const wchar_t* typed : {L"7", L"-1"}) {
    Click(field, 4, 4);
    SendMessageW(field, EM_SETSEL, 0, -1);
    Type(field, typed);
    auto box = AnswerBox();
    ASSERT_TRUE(box) << vkdtest::WideToUtf8(typed);
    EXPECT_EQ(box->text, param.text);
    EXPECT_EQ(box->caption, param.caption);
    EXPECT_EQ(TextOf(field), stored);
  }
  // A decimal point of 0…3 is taken silently: no box before the program ends.
  SendMessageW(field, EM_SETSEL, 0, -1);
  Type(field, L"2");
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(), 0u);
  for (const std::string& text : boxTexts_) EXPECT_EQ(text.find("Параметр dP"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Programs, DecimalPointKeys, ::testing::ValuesIn(kDecimalPointFields),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The VKD640's and VKD750's calibration points at the operator level: the points of a key output
// are off when the tab is chosen, as after "Новый" and the bulk runs.

struct CalibrationPointsCase {
  const char* name;
  const vkdtest::ConfiguratorUnderTest* program;
  const wchar_t* configFile;
  const char* output1Kind;  // toU1: "0" key, "1" analogue
  const char* output2Kind;  // toU2
};

void PrintTo(const CalibrationPointsCase& c, std::ostream* out) { *out << c.name; }

const CalibrationPointsCase kCalibrationPointsCases[] = {
    {"VKD640_Output1Key", &kVkd640, L"VKD640v020021.cfg", "0", "1"},
    {"VKD750_Output2Key", &kVkd750, L"VKD750v020022.cfg", "1", "0"},
};

class CalibrationPoints : public ProgramRun, public ::testing::WithParamInterface<CalibrationPointsCase> {};

TEST_P(CalibrationPoints, AtTheOperatorLevelOnlyAnAnalogueOutputsPointsAreUsable) {
  const CalibrationPointsCase& param = GetParam();
  constexpr int kCalibrationTab = 6;
  const std::wstring code = L"629";
  Start(*param.program, L"0");  // writes the default configuration
  ASSERT_EQ(WaitForExit(), 0u);
  // EdPt 0 (record 59) holds the operator level; toU1 and toU2 are records 69 and 70.
  SetRecordValues(param.configFile, {{59, "0"}, {69, param.output1Kind}, {70, param.output2Kind}});
  WriteCodesFile(*param.program, L"CalibrationGroupCode", code);
  Start(*param.program, L"2");
  window_ = WaitForWindow(IDOK);
  ASSERT_NE(window_, nullptr);
  HWND page = PageOnShow();
  ClickTab(kCalibrationTab);
  HWND dialog = WaitForCodeDialog();
  ASSERT_NE(dialog, nullptr);
  EnterCode(dialog, code);
  ASSERT_TRUE(CodeDialogGone());
  page = WaitForNewPage(kCalibrationTab, page);
  ASSERT_NE(page, nullptr);

  struct Point {
    const char* name;
    int button, field;
    bool analogue;
  };
  const bool output1 = std::string(param.output1Kind) == "1", output2 = std::string(param.output2Kind) == "1";
  for (const Point& point : {Point{"i1-0", 1135, 1136, output1}, Point{"i1-1", 1137, 1138, output1},
                             Point{"i2-0", 1139, 1140, output2}, Point{"i2-1", 1141, 1142, output2}}) {
    for (int id : {point.button, point.field})
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, id)) != FALSE, point.analogue)
          << point.name << " (control " << id << ") of a " << (point.analogue ? "analogue" : "key")
          << " output at the operator level";
  }
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1133))) << "wXC";
  Close();
}

INSTANTIATE_TEST_SUITE_P(Programs, CalibrationPoints, ::testing::ValuesIn(kCalibrationPointsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
