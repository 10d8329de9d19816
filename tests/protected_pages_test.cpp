// The six configurators started without an instrument ("2") in a fresh loader folder and driven
// as a user drives them: the tabs chosen with the mouse and the arrow keys, codes and values typed
// into the real fields. The first protected tab of each program asks for its group's code (a box
// first while the code is set nowhere), Cancel keeps the page on show, a wrong code is told and
// counted, the right one opens the page; the decimal point of each input page is checked as it
// is typed.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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
  HWND WaitForCodeDialog() {
    for (int i = 0; i < 200; ++i) {
      HWND dialog = vkdtest::FindTopWindow(process_.dwProcessId, kCodeDialogTitle);
      HWND field = dialog ? GetDlgItem(dialog, IDC_GROUP_CODE_FIELD) : nullptr;
      if (field && IsWindowEnabled(dialog) && GetWindowTextLengthW(field) == 0) return dialog;
      std::this_thread::sleep_for(50ms);
    }
    return nullptr;
  }

  bool CodeDialogGone() {
    for (int i = 0; i < 200; ++i) {
      if (!vkdtest::FindTopWindow(process_.dwProcessId, kCodeDialogTitle)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Types `code` into the dialog's field and presses Enter.
  static void EnterCode(HWND dialog, const std::wstring& code) {
    HWND field = GetDlgItem(dialog, IDC_GROUP_CODE_FIELD);
    Type(field, code);
    PressKey(field, VK_RETURN);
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
  void WriteCodesFile(const std::wstring& code) {
    const std::wstring file = loader_->Folder() + L"\\" + GetParam().program->modelFolder + L"\\codes.ini";
    std::ofstream(file.c_str()) << "[Codes]\r\n" << vkdtest::WideToUtf8(GetParam().setting) << "=" << vkdtest::WideToUtf8(code) << "\r\n";
  }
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
  void MakeInputsSignals() {
    const std::wstring path = loader_->PathOf(GetParam().configFile);
    std::vector<uint8_t> file = vkdtest::ReadFileBytes(path);
    ASSERT_EQ(file.size(), ConfigHeaderSize + 202 * ParamRecordSize);
    for (int record : {4, 105}) {
      uint8_t* at = file.data() + ConfigHeaderSize + record * ParamRecordSize;
      ParamRecord changed = ParseParamRecord(at);
      CopyRecordText(changed.value, "22");
      const ParamRecordImage bytes = SerializeParamRecord(changed);
      std::memcpy(at, bytes.data(), bytes.size());
    }
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }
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

}  // namespace
