// The access levels of the VKD752 against the simulated VKD752 on COM13: which attribute lists
// a page shows at the operator, user and factory level and by the owner attribute, the user
// level's attribute reads, a picked attribute written at once, the factory-level dialog behind
// its code and the group codes of the SECr and SELF tabs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "code_typer.h"
#include "msgbox_watcher.h"
#include "tool_text.h"
#include "shell/app/access_levels.h"
#include "shell/app/command_ids.h"
#include "shell/app/configurator_model.h"
#include "shell/app/group_codes.h"
#include "shell/app/main_commands.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/pages/value_fields.h"
#include "vkd752_config_file.h"
#include "vkd752_identification.h"
#include "vkd752_link_model.h"
#include "vkd752_page_fixture.h"
#include "shell/app/main_window_state.h"

using namespace std::chrono_literals;

namespace {

using pagetest::Names;
constexpr wchar_t kKey[] = L"Software\\Tervik\\VKD7xx\\VKD752v020025-access-test";

const ConfiguratorModel kModel{
    .configFile = vkd752::ConfigFileData,
    .registryKey = kKey,
    .helpFile = L"",
    .useLinkModel = vkd752::UseLinkModel,
    .identification = vkd752::IdentificationData,
    .pages = vkd752::Pages,
    .measuredValueButtons = nullptr,
    .measuredValueButtonCount = 0,
    .bulk = vkd752::BulkTransfers,
    .registration = kNoRegistration,
    .report = kNoReport,
    .autotune = kNoAutotuning,
};

constexpr int kAddress = 43, kAddressLength = 44, kBaudRate = 45, kAnswerDelay = 46;

using vkdtest::CodeTyper;

class AccessTest : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        SetConfigurator(kModel);
        ResetGroupCodeFailures();
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        CopyRecordText(WorkTable[vkd752::kProtection].value, "2");  // decides no level
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        PageTest::TearDown();
    }
    static void SetCode(const wchar_t* setting, const wchar_t* code)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, setting, 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                       static_cast<DWORD>((wcslen(code) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // Shown by its own style: the test windows are never on screen.
    bool Shown(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    void Choose(int listId, int index)
    {
        Select(listId, index);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }
};

// The Comm page at each level, its parameters owned by the user (Addr, bPS), the factory
// (A.LEn) or neither ("", rSdL).
TEST_F(AccessTest, AttributeListsFollowTheLevelAndTheOwnerAttribute)
{
    AutoReadMode = 0;
    CopyRecordText(WorkTable[kAddress].owner, "1");
    CopyRecordText(WorkTable[kAddressLength].owner, "0");
    CopyRecordText(WorkTable[kBaudRate].owner, "1");
    CopyRecordText(WorkTable[kAnswerDelay].owner, "");
    const int editLists[] = {IDC_COMM_ADDR_EDIT_ATTR, IDC_COMM_ALEN_EDIT_ATTR, IDC_COMM_BPS_EDIT_ATTR,
                             IDC_COMM_RSDL_EDIT_ATTR};
    const int ownerLists[] = {IDC_COMM_ADDR_OWNER_ATTR, IDC_COMM_ALEN_OWNER_ATTR, IDC_COMM_BPS_OWNER_ATTR,
                              IDC_COMM_RSDL_OWNER_ATTR};
    const struct {
        int level;
        bool heading;
        std::vector<bool> edit;
        std::vector<bool> owner;
    } cases[] = {
        {OperatorLevel, false, {false, false, false, false}, {false, false, false, false}},
        {UserLevel, true, {true, false, true, false}, {false, false, false, false}},
        {FactoryLevel, true, {true, true, true, true}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ::Run.CurrentAccessLevel = c.level;
        ShowPage(vkd752::kCommPageType);
        EXPECT_EQ(Shown(IDC_COMM_ATTR_HEADING), c.heading);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Shown(editLists[i]), c.edit[i]) << i;
            EXPECT_EQ(Shown(ownerLists[i]), c.owner[i]) << i;
        }
        if (c.level == UserLevel) {
            EXPECT_FALSE(IsWindowEnabled(Item(IDC_COMM_ALEN_EDIT_ATTR)));  // the factory's
        }
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
    }
    EXPECT_TRUE(Requests().empty());  // auto-read off: nothing is asked of the instrument
}

// A page opens without the attribute lists its level hides; the first showing makes each one
// where the template puts it (SP's: 395, 128, 95 wide in dialog units), in its place in the tab
// order (after SP's field, before the r-S button), with the page's font, its two attributes, the
// table's choice and its tooltip.
TEST_F(AccessTest, AHiddenAttributeListIsMadeInItsTemplatePlaceWhenTheLevelShowsIt)
{
    AutoReadMode = 0;
    CopyRecordText(WorkTable[3].edit, "1");  // SP
    ::Run.CurrentAccessLevel = OperatorLevel;
    ShowPage(vkd752::kLvopPageType);
    EXPECT_EQ(GetDlgItem(page_, IDC_LVOP_SP_EDIT_ATTR), nullptr);

    ::Run.CurrentAccessLevel = FactoryLevel;
    ApplyAccessLevel();
    HWND list = GetDlgItem(page_, IDC_LVOP_SP_EDIT_ATTR);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Shown(IDC_LVOP_SP_EDIT_ATTR));
    RECT expected{395, 128, 95, 40};
    MapDialogRect(page_, &expected);
    RECT box{};
    GetWindowRect(list, &box);
    MapWindowPoints(nullptr, page_, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.right - box.left, expected.right);
    EXPECT_EQ(GetNextDlgTabItem(page_, Item(IDC_LVOP_SP_FIELD), FALSE), list);
    EXPECT_EQ(GetNextDlgTabItem(page_, list, FALSE), Item(IDC_LVOP_RS));
    EXPECT_EQ(SendMessageW(list, WM_GETFONT, 0, 0), SendMessageW(page_, WM_GETFONT, 0, 0));
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
    wchar_t text[64] = L"";
    SendMessageW(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"редактируемый");
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);

    EXPECT_EQ(ToolText(PageTooltipWindow, page_, list), L"Атрибут редактирования параметра SP");
    EXPECT_TRUE(Requests().empty());
}

// The instrument's protection setting decides between operator and user, over any level.
TEST_F(AccessTest, ProtectionSettingZeroForcesTheOperatorAndOneTheUser)
{
    AutoReadMode = 0;
    CopyRecordText(WorkTable[kAddress].owner, "1");
    const struct {
        const char* protection;
        int before, after;
    } cases[] = {{"0", UserLevel, OperatorLevel},  {"0", FactoryLevel, OperatorLevel},
                 {"1", FactoryLevel, UserLevel},   {"1", OperatorLevel, UserLevel},
                 {"2", FactoryLevel, FactoryLevel}, {"", OperatorLevel, OperatorLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.protection) + " " + std::to_string(c.before));
        CopyRecordText(WorkTable[vkd752::kProtection].value, c.protection);
        ::Run.CurrentAccessLevel = c.before;
        ShowPage(vkd752::kCommPageType);
        EXPECT_EQ(::Run.CurrentAccessLevel, c.after);
        EXPECT_EQ(Shown(IDC_COMM_ADDR_EDIT_ATTR), c.after != OperatorLevel);
    }
}

// User level, auto-read on: the first display reads the attributes of the page's parameters in
// order and shows the lists their owner attribute allows; the second display reads nothing.
TEST_F(AccessTest, UserLevelReadsThePagesAttributesOnceAndFollowsTheInstrumentsOwner)
{
    for (uint8_t& flags : AttributeReadMask)
        flags = 0;
    SetPageFlags(PageReadMask, vkd752::kCommPageType);  // the values were read before
    // The owner attribute is the configuration's; the instrument answers the edit attribute.
    for (int record : {kAddress, kAddressLength, kBaudRate})
        CopyRecordText(WorkTable[record].owner, "1");
    CopyRecordText(WorkTable[kAnswerDelay].owner, "0");
    sim_->Command("attr Addr 1 1");
    sim_->Command("attr A.LEn 0 1");
    sim_->Command("attr bPS 1 1");
    sim_->Command("attr rSdL 1 0");
    sim_->Clear();
    ::Run.CurrentAccessLevel = UserLevel;
    ShowPage(vkd752::kCommPageType);
    EXPECT_EQ(Requests(), (Names{"Attr", "Attr", "Attr", "Attr"}));
    EXPECT_STREQ(WorkTable[kAddressLength].edit, "0");
    EXPECT_STREQ(WorkTable[kBaudRate].edit, "1");
    EXPECT_EQ(SendMessageW(Item(IDC_COMM_ALEN_EDIT_ATTR), CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Shown(IDC_COMM_ADDR_EDIT_ATTR));
    EXPECT_TRUE(Shown(IDC_COMM_BPS_EDIT_ATTR));
    EXPECT_FALSE(Shown(IDC_COMM_RSDL_EDIT_ATTR));  // the factory's, also right after its read
    EXPECT_TRUE(PageFlagsSet(AttributeReadMask, vkd752::kCommPageType));

    sim_->Clear();
    ShowPage(vkd752::kCommPageType);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(Shown(IDC_COMM_RSDL_EDIT_ATTR));
}

// A picked edit attribute goes to the instrument at once: SP without an index, dP of input 2
// with index 1; an owner attribute changes only the table. Disconnected, nothing is sent.
TEST_F(AccessTest, PickedEditAttributeIsWrittenAtOnceWithItsIndexAndAnOwnerAttributeNever)
{
    ::Run.CurrentAccessLevel = FactoryLevel;
    MakePage(IDD_LVOP_PAGE, vkd752::LvopPageDlgProc);
    Choose(IDC_LVOP_SP_EDIT_ATTR, 0);
    std::vector<SimRequest> sp = ReceivedRequests(*sim_);
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].name, "Attr");
    EXPECT_FALSE(sp[0].read);
    EXPECT_STREQ(WorkTable[vkd752::kSP].edit, "0");
    DestroyWindow(page_);

    sim_->Clear();
    MakePage(IDD_INIT2_PAGE, vkd752::Init2PageDlgProc);
    Choose(IDC_INIT2_DP_EDIT_ATTR, 0);
    std::vector<SimRequest> dp = ReceivedRequests(*sim_);
    ASSERT_EQ(dp.size(), 1u);
    EXPECT_EQ(dp[0].name, "Attr");
    EXPECT_FALSE(dp[0].read);
    // The index follows the attribute byte: two more bytes, 0 and 1.
    ASSERT_EQ(dp[0].dataLength, sp[0].dataLength + 2);
    EXPECT_EQ(dp[0].bytes[5], 0);
    EXPECT_EQ(dp[0].bytes[6], 1);

    sim_->Clear();
    SetReferenceOwner(vkd752::kDecimalPoint2, "0");
    Choose(IDC_INIT2_DP_OWNER_ATTR, 1);
    EXPECT_TRUE(Requests().empty());
    EXPECT_STREQ(WorkTable[vkd752::kDecimalPoint2].owner, "1");
    EXPECT_EQ(ParamInfoTable[vkd752::kDecimalPoint2].ownerColour, static_cast<uint32_t>(ChangedColour));

    ::Run.DeviceDisconnected = 1;
    Choose(IDC_INIT2_DP_EDIT_ATTR, 1);
    EXPECT_TRUE(Requests().empty());
    EXPECT_STREQ(WorkTable[vkd752::kDecimalPoint2].edit, "1");
}

// A list with no selection (its text no item) keeps the stored attribute on a store.
TEST_F(AccessTest, AttributeListWithoutSelectionKeepsTheStoredText)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    CopyRecordText(WorkTable[kAddress].edit, "2");
    CopyRecordText(WorkTable[kAddress].owner, "7");
    SendMessageW(page_, LoadPageMsg, 0, 0);
    EXPECT_EQ(SendMessageW(Item(IDC_COMM_ADDR_EDIT_ATTR), CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessageW(page_, StorePageMsg, 0, 0);
    EXPECT_STREQ(WorkTable[kAddress].edit, "2");
    EXPECT_STREQ(WorkTable[kAddress].owner, "7");
}

constexpr wchar_t kLevelTitle[] = L"Уровень доступа";
constexpr char kBlocked[] =
    "Лимит попыток ввода пароля превышен. Ввод заблокирован.  \nДля снятия блокировки необходимо перезапустить "
    "программу.  ";

// A main window with the menu bar of the configurators: the factory level inserts its item.
class LevelDialogTest : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        menu_ = CreateMenu();
        for (const wchar_t* text : {L"&Файл", L"При&бор", L"&Опции", L"&Справка"})
            AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), text);
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, menu_,
                                  GetModuleHandleW(nullptr), nullptr);
        MainWindow = window_;
    }
    void TearDown() override
    {
        MainWindow = nullptr;
        DestroyWindow(window_);
        AccessTest::TearDown();
    }
    // The menu's level command, its dialog confirmed with OK as soon as it shows (the user and
    // operator levels ask for no code).
    void ChooseLevelAndConfirm(int command)
    {
        std::thread ok([] {
            for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(20ms))
                if (HWND dialog = FindWindowW(L"#32770", kLevelTitle); dialog && IsWindowVisible(dialog)) {
                    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                    return;
                }
            ADD_FAILURE() << "the level dialog never showed";
        });
        EXPECT_TRUE(HandleMainCommand(window_, command));
        ok.join();
    }
    // The parameters whose attributes were asked for, in order.
    Names AttributeReads()
    {
        Names names;
        for (const SimRequest& request : ReceivedRequests(*sim_))
            if (request.name == "Attr" && request.read && request.dataLength >= 2) {
                const size_t end = 4 + request.dataLength;
                names.push_back(MnemonicOfHash(static_cast<uint16_t>(request.bytes[end - 2] << 8 | request.bytes[end - 1])));
            }
        return names;
    }
    std::wstring BarItem(int position)
    {
        wchar_t text[64] = L"";
        GetMenuStringW(menu_, position, text, 64, MF_BYPOSITION);
        return text;
    }
    HMENU menu_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(LevelDialogTest, FactoryLevelOpensWithItsCodeAndTheUserLevelTakesItsMenuItemAway)
{
    SetCode(L"FactoryLevelCode", L"517");
    ::Run.CurrentAccessLevel = UserLevel;
    {
        vkdtest::MessageBoxWatcher boxes;
        CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {L"51", L"517"});
        RequestAccessLevel(window_, FactoryLevel);
        EXPECT_EQ(answerer.prompt, L"Введите пароль для получения уровня доступа - ЗАВОД");
        EXPECT_TRUE(answerer.fieldShown);
        EXPECT_TRUE(answerer.hidden);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, " Пароль неверен. ");
        EXPECT_EQ(boxes.Boxes()[0].caption, " Проверка пароля  ");
    }
    EXPECT_EQ(::Run.CurrentAccessLevel, FactoryLevel);
    EXPECT_EQ(GetMenuItemCount(menu_), 5);
    EXPECT_EQ(BarItem(3), L"&Уровень доступа");
    EXPECT_EQ(GetMenuItemID(menu_, 3), static_cast<UINT>(CMD_USER_LEVEL));

    {
        CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {});
        RequestAccessLevel(window_, FactoryLevel);  // in force: not asked again
        EXPECT_EQ(answerer.typed, 0);
    }
    {
        // The user level needs no code: its dialog only confirms (OK with the field hidden).
        ::Run.CurrentAccessLevel = FactoryLevel;
        std::thread ok([] {
            for (int i = 0; i < 200; ++i) {
                // A modal dialog is shown once its initialisation is over.
                HWND dialog = FindWindowW(L"#32770", kLevelTitle);
                if (dialog && IsWindowVisible(dialog)) {
                    wchar_t text[200] = {};
                    GetDlgItemTextW(dialog, IDC_ACCESS_LEVEL_PROMPT, text, 200);
                    EXPECT_STREQ(text, L"Подтвердите переход на уровень доступа - ПОЛЬЗОВАТЕЛЬ");
                    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_ACCESS_LEVEL_CODE)));
                    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_ACCESS_LEVEL_MINIMUM)));
                    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                    return;
                }
                std::this_thread::sleep_for(20ms);
            }
        });
        RequestAccessLevel(window_, UserLevel);
        ok.join();
    }
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_EQ(GetMenuItemCount(menu_), 4);
    EXPECT_EQ(BarItem(3), L"&Справка");
}

TEST_F(LevelDialogTest, ThreeWrongFactoryCodesBlockTheLevelUntilRestartAndCancelChangesNothing)
{
    SetCode(L"FactoryLevelCode", L"517");
    ::Run.CurrentAccessLevel = UserLevel;
    {
        CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {L""});
        RequestAccessLevel(window_, FactoryLevel);
        EXPECT_EQ(answerer.typed, 1);
    }
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    {
        vkdtest::MessageBoxWatcher boxes;
        CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {L"1", L"2", L"3"});
        RequestAccessLevel(window_, FactoryLevel);
        EXPECT_EQ(answerer.typed, 3);
        ASSERT_EQ(boxes.Count(), 4u);
        EXPECT_EQ(boxes.Boxes()[3].text, kBlocked);
    }
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    {
        // Blocked: even the right code is not asked for.
        vkdtest::MessageBoxWatcher boxes;
        CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {L"517"});
        RequestAccessLevel(window_, FactoryLevel);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kBlocked);
        EXPECT_EQ(answerer.typed, 0);
    }
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_EQ(GetMenuItemCount(menu_), 4);
}

// Set nowhere: a box names the setting and nothing is asked for.
TEST_F(LevelDialogTest, WithoutItsSettingTheFactoryCodeIsNeverAccepted)
{
    vkdtest::MessageBoxWatcher boxes;
    CodeTyper answerer(kLevelTitle, IDC_ACCESS_LEVEL_PROMPT, IDC_ACCESS_LEVEL_CODE, {L"517", L""});
    ::Run.CurrentAccessLevel = UserLevel;
    RequestAccessLevel(window_, FactoryLevel);
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_EQ(answerer.typed, 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, " Проверка пароля  ");
    EXPECT_NE(boxes.Boxes()[0].text.find("FactoryLevelCode"), std::string::npos) << boxes.Boxes()[0].text;
}

// The user level chosen from the menu walks the VALV page by the page's rules: with an output kind
// of neither kind (tdev 2) the valve rows, diS4 and diS5 exist, and their attributes are read.
TEST_F(LevelDialogTest, UserLevelReadsTheAttributesOfTheValvRowsThePageOffers)
{
    KeyParamCache[vkd752::kOutputKind] = 2;
    KeyParamCache[vkd752::kInput2Function] = 0;
    KeyParamCache[vkd752::kFormula] = 0;
    CopyRecordText(WorkTable[vkd752::kInput2Function].value, "0");
    CopyRecordText(WorkTable[vkd752::kFormula].value, "0");
    ::Run.CurrentAccessLevel = OperatorLevel;
    ShowPage(vkd752::kValvPageType);
    for (uint8_t& flags : AttributeReadMask)
        flags = 0;
    sim_->Clear();

    ChooseLevelAndConfirm(CMD_USER_LEVEL);
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_EQ(AttributeReads(), (Names{"V.MOt", "V.db", "V.GAP", "V.rEV", "V.tOF", "diS1", "diS4", "diS5", "rEt"}));
}

// The SECr and SELF tabs ask for their own code each time; Cancel keeps the page on show.
TEST_F(LevelDialogTest, SecrecyAndSelfTabsAskTheirCodeEachTimeAndCancelKeepsThePreviousTab)
{
    SetCode(L"SecrGroupCode", L"284");
    SetCode(L"SelfGroupCode", L"39");
    PageContainer = container_;
    ASSERT_TRUE(CreatePageTabs(window_));
    AutoReadMode = 0;
    ShowPage(vkd752::kCommPageType);
    const int tabs = static_cast<int>(SendMessageW(TabControl, TCM_GETITEMCOUNT, 0, 0));
    const int commTab = tabs - 3;  // the tab of the page on show, as the host keeps it
    SendMessageW(TabControl, TCM_SETCURSEL, commTab, 0);
    const auto chooseTab = [](int tab) {
        NMHDR header{TabControl, 108, static_cast<UINT>(TCN_SELCHANGING)};
        HandlePageTabNotify(&header);
        SendMessageW(TabControl, TCM_SETCURSEL, tab, 0);
        header.code = static_cast<UINT>(TCN_SELCHANGE);
        HandlePageTabNotify(&header);
    };
    {
        CodeTyper answerer({L""});
        chooseTab(tabs - 2);
        EXPECT_EQ(answerer.prompt, L"Для доступа к группе параметров SECr необходимо ввести пароль.");
    }
    EXPECT_EQ(CurrentPageType, vkd752::kCommPageType);
    EXPECT_EQ(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0), commTab);
    {
        CodeTyper answerer({L"39"});
        chooseTab(tabs - 1);
        EXPECT_EQ(answerer.prompt, L"Для доступа к группе параметров SELF необходимо ввести пароль.");
        EXPECT_TRUE(answerer.hidden);
    }
    EXPECT_EQ(CurrentPageType, vkd752::kSelfPageType);
    {
        vkdtest::MessageBoxWatcher boxes;
        CodeTyper answerer({L"39", L"284"});
        chooseTab(tabs - 2);  // the SELF code opens no SECr page
        EXPECT_EQ(answerer.typed, 2);
        EXPECT_EQ(boxes.Count(), 1u);
    }
    EXPECT_EQ(CurrentPageType, vkd752::kSecrPageType);
    DestroyWindow(TabControl);
    TabControl = nullptr;
    PageContainer = nullptr;
}

}  // namespace
