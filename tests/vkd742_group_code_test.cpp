// The calibration and secrecy tabs of the VKD742 open only with their group code, a setting
// under the configurator's registry key: a missing setting keeps the tab locked and says where
// it belongs, the code field hides what is typed, three wrong codes block the group for the run.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "code_typer.h"
#include "msgbox_watcher.h"
#include "shell/bulk/bulk_model.h"
#include "shell/app/configurator_model.h"
#include "shell/app/group_codes.h"
#include "shell/app/shared_resource_ids.h"
#include "vkd742_config_file.h"
#include "vkd742_identification.h"
#include "vkd742_link_model.h"
#include "vkd742_pages.h"

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kKey[] = L"Software\\Tervik\\VKD7xx\\VKD742v020020";
using vkdtest::CodeTyper;
using vkdtest::kGroupCodeDialogTitle;

const ConfiguratorModel kModel{
    .configFile = vkd742::ConfigFileData,
    .registryKey = kKey,
    .helpFile = L"",
    .useLinkModel = vkd742::UseLinkModel,
    .identification = vkd742::IdentificationData,
    .pages = vkd742::Pages,
    .measuredValueButtons = nullptr,
    .measuredValueButtonCount = 0,
    .bulk = kNoBulkTransfers,
    .registration = kNoRegistration,
    .report = kNoReport,
    .autotune = kNoAutotuning,
};

class GroupCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConfigurator(kModel);
    ResetGroupCodeFailures();
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

  static void SetCode(const wchar_t* setting, const wchar_t* code) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, setting, 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                   static_cast<DWORD>((wcslen(code) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  static bool Grant(int pageType) { return vkd742::Pages.rules.grantPageAccess(pageType); }
};

// A group whose code is set nowhere is not asked for: a box names the setting and where it goes.
TEST_F(GroupCodes, WithoutTheirSettingTheGroupTabsStayLockedAndTheOthersOpen) {
  vkdtest::MessageBoxWatcher boxes;
  for (int page = 0; page < vkd742::kPageCount; ++page)
    EXPECT_EQ(Grant(page), page != vkd742::kCalibrationPageType && page != vkd742::kSecrecyPageType) << page;
  const auto seen = boxes.Boxes();
  ASSERT_EQ(seen.size(), 2u);
  const char* settings[] = {"CalibrationGroupCode", "SecrGroupCode"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i].caption, " Проверка пароля  ");
    EXPECT_EQ(seen[i].text.rfind("Пароль этой группы параметров не задан.", 0), 0u) << seen[i].text;
    EXPECT_NE(seen[i].text.find("codes.ini"), std::string::npos) << seen[i].text;
    EXPECT_NE(seen[i].text.find(settings[i]), std::string::npos) << seen[i].text;
    EXPECT_NE(seen[i].text.find("HKEY_CURRENT_USER\\Software\\Tervik\\VKD7xx\\VKD742v020020"), std::string::npos)
        << seen[i].text;
  }
  EXPECT_EQ(FindWindowW(L"#32770", kGroupCodeDialogTitle), nullptr);
}

TEST_F(GroupCodes, TheRightCodeOpensItsGroupOnly) {
  SetCode(L"SecrGroupCode", L"123");
  SetCode(L"CalibrationGroupCode", L"45");
  {
    CodeTyper typer({L"123"});
    EXPECT_TRUE(Grant(vkd742::kSecrecyPageType));
    EXPECT_EQ(typer.prompt, L"Для доступа к группе параметров секретности необходимо ввести пароль.");
    EXPECT_TRUE(typer.hidden);
  }
  {
    vkdtest::MessageBoxWatcher boxes;
    CodeTyper typer({L"123", L"45"});  // the secrecy code is no calibration code
    EXPECT_TRUE(Grant(vkd742::kCalibrationPageType));
    EXPECT_EQ(typer.prompt,
              L"Для доступа к группе технологических параметров калибровки необходимо ввести пароль.");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, " Пароль неверен. ");
  }
}

TEST_F(GroupCodes, ThreeWrongCodesBlockTheGroupForTheRun) {
  SetCode(L"SecrGroupCode", L"123");
  vkdtest::MessageBoxWatcher boxes;
  {
    CodeTyper typer({L"1", L"12", L"1234"});
    EXPECT_FALSE(Grant(vkd742::kSecrecyPageType));
    EXPECT_EQ(typer.typed, 3);
  }
  const auto seen = boxes.Boxes();
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].text, " Пароль неверен. ");
  EXPECT_EQ(seen[3].caption, " Проверка пароля  ");
  EXPECT_EQ(seen[3].text.rfind("Лимит попыток ввода пароля превышен. Ввод заблокирован.", 0), 0u);

  // Blocked: even the right code is not asked for any more.
  EXPECT_FALSE(Grant(vkd742::kSecrecyPageType));
  ASSERT_TRUE(boxes.WaitForBox(4, 5s));
  EXPECT_EQ(FindWindowW(L"#32770", kGroupCodeDialogTitle), nullptr);
}

}  // namespace
