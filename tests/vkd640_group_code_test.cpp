// The calibration, secrecy and SELF tabs of the VKD640 open only with their group's code, each
// group counting its own wrong codes: three lock that group for the run and no other, a right
// code clears the group's count, and only the first four characters typed count.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "code_typer.h"
#include "msgbox_watcher.h"
#include "vkd640_pages.h"
#include "shell/bulk/bulk_model.h"
#include "shell/app/configurator_model.h"
#include "shell/app/group_codes.h"
#include "vkd640_model.h"

using namespace std::chrono_literals;
using vkdtest::CodeTyper;

namespace {

constexpr char kWrongCode[] = " Пароль неверен. ";
constexpr char kCheckCaption[] = " Проверка пароля  ";
constexpr char kLockText[] = "Лимит попыток ввода пароля превышен. Ввод заблокирован.";

struct Group {
  int pageType;
  const wchar_t* setting;
  const wchar_t* code;
  const wchar_t* prompt;
};
const Group kGroups[] = {
    {vkd640::kCalibrationPageType, L"CalibrationGroupCode", L"629",
     L"Для доступа к группе технологических параметров калибровки необходимо ввести пароль."},
    {vkd640::kSecrPageType, L"SecrGroupCode", L"738", L"Для доступа к группе параметров секретности необходимо ввести пароль."},
    {vkd640::kSelfPageType, L"SelfGroupCode", L"53", L"Для доступа к группе параметров SELF необходимо ввести пароль."},
};

class Vkd640GroupCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConfigurator(vkd640::Configurator);
    ResetGroupCodeFailures();
    RegDeleteTreeW(HKEY_CURRENT_USER, Key());
    for (const Group& group : kGroups) SetCode(group.setting, group.code);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Key()); }

  static const wchar_t* Key() { return vkd640::Configurator.registryKey; }
  static void SetCode(const wchar_t* setting, const wchar_t* code) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, setting, 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                   static_cast<DWORD>((wcslen(code) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  static bool Grant(int pageType) { return vkd640::Pages.rules.grantPageAccess(pageType); }
};

TEST_F(Vkd640GroupCodes, EachProtectedTabAsksForItsOwnGroupsCode) {
  for (int page = 0; page <= vkd640::kAdv2PageType + 1; ++page) EXPECT_TRUE(Grant(page)) << page;
  for (const Group& group : kGroups) {
    SCOPED_TRACE(group.pageType);
    CodeTyper typer({group.code});
    EXPECT_TRUE(Grant(group.pageType));
    EXPECT_EQ(typer.prompt, group.prompt);
    EXPECT_TRUE(typer.hidden);
  }
}

TEST_F(Vkd640GroupCodes, ThreeWrongCodesLockOneGroupOnlyAndARightCodeClearsTheCount) {
  vkdtest::MessageBoxWatcher boxes;
  {
    // Two wrong, then the right one: open, and the group's count starts again.
    CodeTyper typer({L"1", L"62", L"629"});
    EXPECT_TRUE(Grant(vkd640::kCalibrationPageType));
  }
  {
    CodeTyper typer({L"7", L"73", L"6290"});
    EXPECT_FALSE(Grant(vkd640::kCalibrationPageType));
    EXPECT_EQ(typer.typed, 3);
  }
  ASSERT_TRUE(boxes.WaitForBox(5, 5s));
  const auto seen = boxes.Boxes();
  ASSERT_EQ(seen.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(seen[i].text, kWrongCode) << i;
  EXPECT_EQ(seen[5].caption, kCheckCaption);
  EXPECT_EQ(seen[5].text.rfind(kLockText, 0), 0u);

  // Locked for the run, whatever is typed; the other groups still open.
  EXPECT_FALSE(Grant(vkd640::kCalibrationPageType));
  ASSERT_TRUE(boxes.WaitForBox(6, 5s));
  EXPECT_EQ(FindWindowW(L"#32770", vkdtest::kGroupCodeDialogTitle), nullptr);
  for (const Group& group : {kGroups[1], kGroups[2]}) {
    CodeTyper typer({group.code});
    EXPECT_TRUE(Grant(group.pageType)) << group.pageType;
  }
}

TEST_F(Vkd640GroupCodes, OnlyTheFirstFourCharactersTypedAreCompared) {
  SetCode(L"SelfGroupCode", L"5301");
  CodeTyper typer({L"53019"});
  EXPECT_TRUE(Grant(vkd640::kSelfPageType));
}

}  // namespace
