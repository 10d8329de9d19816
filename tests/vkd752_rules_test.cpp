// The VKD752 parameter rules in the page host with its tab control: one table of instrument
// structures (in.t, inP2, CALC, tdev, ALt, LBA, CntL, r-S) against the tabs and the enabled
// parameters of the pages, and the tab on show taken away by a rule.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "vkd752_page_fixture.h"

namespace {

// Used by Take as an index into both WorkTable and KeyParamCache, like the vkd752 record constants
// listed beside it.
constexpr int kLoopBreakTime = 41;

// One instrument state as the texts a read would store. The cases fill it by position and every
// member has the same type, so reordering the members would still compile and silently shift
// values: in {"25", "1", "3", "0", ...} the "3" is the formula and the "0" after it the output
// kind.
struct Structure {
    const char* inputType;
    const char* input2;
    const char* formula;
    const char* outputKind;
    const char* alarm;
    const char* loopBreak;
    const char* controlMode;
    const char* runState;
};

// Adds a real tab control to the page fixture. The page on show, the tab control, the container
// and the tab flags are globals, so whatever a case changes there has to be put back in TearDown
// or it leaks into the next case.
class RulesTest : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The cases supply their values through Take; with auto-read on, showing a page could
        // start reads that replace them.
        AutoReadMode = 0;
        ::Run.CurrentAccessLevel = OperatorLevel;
        CopyRecordText(WorkTable[vkd752::kProtection].value, "2");
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        PageContainer = container_;
        // The flags come before CreatePageTabs so that each case starts from the full strip,
        // whatever they held earlier.
        for (int type = 0; type < vkd752::kPageCount; ++type)
            SetPageTabPresent(type, true);
        ASSERT_TRUE(CreatePageTabs(window_));
    }
    void TearDown() override
    {
        // The page goes before the tab control and the window, and the globals are cleared so that
        // no later code meets a destroyed handle.
        if (CurrentPage)
            DestroyWindow(CurrentPage);
        CurrentPage = nullptr;
        DestroyWindow(TabControl);
        TabControl = nullptr;
        // A case may end with tabs taken away by the rules; the flags outlive the control.
        for (int type = 0; type < vkd752::kPageCount; ++type)
            SetPageTabPresent(type, true);
        PageContainer = nullptr;
        DestroyWindow(window_);
        PageTest::TearDown();
    }

    // The tables as a read of everything leaves them.
    static void Take(const Structure& s)
    {
        const std::pair<int, const char*> values[] = {
            {vkd752::kInputType, s.inputType},     {vkd752::kInput2Function, s.input2},
            {vkd752::kFormula, s.formula},         {vkd752::kOutputKind, s.outputKind},
            {vkd752::kComparatorLogic, s.alarm},   {kLoopBreakTime, s.loopBreak},
            {vkd752::kControlMode, s.controlMode}, {vkd752::kRunStop, s.runState}};
        // Each value goes in twice, as text and as a number: "25" is stored in WorkTable as it
        // stands and in KeyParamCache as 25. Filling only one would leave the two tables
        // disagreeing.
        for (const auto& [record, text] : values) {
            CopyRecordText(WorkTable[record].value, text);
            KeyParamCache[record] = std::atoi(text);
        }
    }
    // Shows the page as its tab does (when its tab is there).
    void Show(int pageType)
    {
        // TCM_SETCURSEL sends no selection notification, so the page has to be shown explicitly.
        // The tab is looked up afterwards because loading the page may itself add or remove tabs.
        ShowPage(pageType);
        if (PageTabPresent(pageType))
            SendMessageW(TabControl, TCM_SETCURSEL, TabOf(pageType), 0);
    }
    // A tab's position is the number of present types before it. With type 2 absent, type 3 is at
    // position 2 instead of 3. For an absent type the result is only the place it would take,
    // hence the check in Show.
    static int TabOf(int pageType)
    {
        int tab = 0;
        for (int type = 0; type < pageType; ++type)
            tab += PageTabPresent(type) ? 1 : 0;
        return tab;
    }
    // Reads the captions from the control itself, not from the flags, so a strip that has fallen
    // out of step with them is noticed.
    static std::vector<std::wstring> Tabs()
    {
        std::vector<std::wstring> captions;
        const int count = static_cast<int>(SendMessageW(TabControl, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = L"";
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(TabControl, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            captions.push_back(text);
        }
        return captions;
    }
    // IsWindowEnabled also returns 0 for an invalid handle, so false alone does not prove that the
    // control exists.
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != 0; }

    HWND window_ = nullptr;
};

// In page type order; the trailing spaces belong to the captions and are compared exactly.
const std::vector<std::wstring> kEveryTab{L"LvoP  ",      L"Init    1  ", L"Init    2  ",
                                          L"Adv    I  ",  L"Adv    II  ", L"VALV и DISP  ",
                                          L"GrAF  ",      L"Comm  ",      L"Параметры секретности  ",
                                          L"SELF  "};

TEST_F(RulesTest, PagesAndTabsFollowTheInstrumentsStructure)
{
    using TabList = std::vector<std::wstring>;
    const struct {
        const char* what;
        Structure structure;
        TabList tabs;
        // LvoP At, o; Init 1 dPt, dP; Adv I inP2, CALC, KPV1 and the inP2 items; Adv II oL-L,
        // LBA, LbAb, mdSt, ALt, AL-d; VALV V.GAP, diS2, diS3, diS4, diS5.
        std::vector<bool> lvop, init1, adv1;
        int input2Items;
        std::vector<bool> adv2, valv;
    } cases[] = {
        {"signal, input 2 into the graph, key outputs, stopped",
         {"25", "1", "3", "0", "0", "5", "0", "0"},
         kEveryTab,
         {false, false},
         {false, true},
         {true, true, false},
         5,
         {false, false, false, false, false, false},
         {true, true, false, false, false}},
        {"sensor, input 2 weighted, analog outputs, running",
         {"20", "1", "0", "1", "2", "5", "0", "1"},
         {L"LvoP  ", L"Init    1  ", L"Init    2  ", L"Adv    I  ", L"Adv    II  ", L"VALV и DISP  ", L"Comm  ",
          L"Параметры секретности  ", L"SELF  "},
         {true, true},
         {true, false},
         {false, true, true},
         3,
         {true, true, true, true, true, true},
         {false, true, true, true, true}},
        {"no input 2, external control, key outputs",
         {"0", "0", "3", "0", "0", "0", "1", "1"},
         {L"LvoP  ", L"Init    1  ", L"Adv    I  ", L"Adv    II  ", L"VALV и DISP  ", L"Comm  ",
          L"Параметры секретности  ", L"SELF  "},
         {false, false},
         {true, false},
         {false, false, false},
         5,
         {false, false, false, false, false, false},
         {true, false, false, false, false}},
        {"input 2 a valve position, key outputs, loop break under manual control",
         {"22", "3", "0", "0", "0", "7", "0", "0"},
         {L"LvoP  ", L"Init    1  ", L"Adv    I  ", L"Adv    II  ", L"VALV и DISP  ", L"Comm  ",
          L"Параметры секретности  ", L"SELF  "},
         {false, false},
         {false, true},
         {true, false, false},
         5,
         {true, true, true, false, false, false},
         {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Take(c.structure);
        // Showing the first page is what brings the strip in line with the values just taken; the
        // cases share one strip, which here only shrinks or stays the same from case to case.
        Show(vkd752::kLvopPageType);
        EXPECT_EQ(Tabs(), c.tabs);
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((std::vector<bool>{Enabled(IDC_LVOP_AT), Enabled(IDC_LVOP_O)}), c.lvop);
        Show(1);
        EXPECT_EQ((std::vector<bool>{Enabled(IDC_INIT1_DPT), Enabled(IDC_INIT1_DP)}), c.init1);
        Show(3);
        EXPECT_EQ((std::vector<bool>{Enabled(IDC_ADV1_INP2), Enabled(IDC_ADV1_CALC), Enabled(IDC_ADV1_KPV1)}), c.adv1);
        EXPECT_EQ(SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETCOUNT, 0, 0), c.input2Items);
        // The list index doubles as the inP2 value: "3" must select the fourth of five items.
        EXPECT_EQ(SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETCURSEL, 0, 0), std::atoi(c.structure.input2));
        Show(4);
        EXPECT_EQ((std::vector<bool>{Enabled(IDC_ADV2_OLL), Enabled(IDC_ADV2_LBA), Enabled(IDC_ADV2_LBAB),
                                     Enabled(IDC_ADV2_MDST), Enabled(IDC_ADV2_ALT), Enabled(IDC_ADV2_ALD)}),
                  c.adv2);
        Show(vkd752::kValvPageType);
        EXPECT_EQ((std::vector<bool>{Enabled(IDC_VALV_GAP), Enabled(IDC_VALV_DIS2), Enabled(IDC_VALV_DIS3),
                                     Enabled(IDC_VALV_DIS4), Enabled(IDC_VALV_DIS5)}),
                  c.valv);
        // Checked again because loading the other pages must not alter the strip.
        EXPECT_EQ(Tabs(), c.tabs);
    }
}

// With key outputs the inP2 list ends with the valve functions; with analog outputs it has none.
TEST_F(RulesTest, Input2ListOffersTheValveFunctionsOnlyWithKeyOutputs)
{
    Take({"0", "0", "0", "1", "0", "0", "0", "0"});
    Show(3);
    EXPECT_EQ(SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETCOUNT, 0, 0), 3);
    // Only the cached number changes while WorkTable still holds "1", so the longer list shows
    // that the rule goes by KeyParamCache.
    KeyParamCache[vkd752::kOutputKind] = 0;
    vkd752::ApplyInP2Rules();
    ASSERT_EQ(SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETCOUNT, 0, 0), 5);
    for (int item : {3, 4}) {
        wchar_t text[16] = L"";
        SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, item == 3 ? L"V.PTR" : L"V.CS");
        // The item data must equal the index, here 3 and 4.
        EXPECT_EQ(SendMessageW(Item(IDC_ADV1_INP2_LIST), CB_GETITEMDATA, item, 0), item);
    }
}

// inP2 1 → 0 while Init 2 is on show: Adv I is shown first, then the tab goes; the GrAF tab
// goes too (its formula needs input 2).
TEST_F(RulesTest, TheTabOnShowIsLeftForAdv1BeforeItGoes)
{
    // Input 2 in use together with formula 3 keeps both Init 2 and GrAF present.
    Take({"0", "1", "3", "0", "0", "0", "0", "0"});
    Show(vkd752::kLvopPageType);
    ASSERT_EQ(Tabs(), kEveryTab);
    Show(2);
    // Unless Init 2 really is on show, the removal below would not test leaving it.
    ASSERT_EQ(CurrentPageType, 2);

    Take({"0", "0", "3", "0", "0", "0", "0", "0"});
    vkd752::ApplyStructureRules();
    EXPECT_EQ(CurrentPageType, 3);
    EXPECT_TRUE(IsWindow(CurrentPage));
    EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"LvoP  ", L"Init    1  ", L"Adv    I  ", L"Adv    II  ",
                                                 L"VALV и DISP  ", L"Comm  ", L"Параметры секретности  ",
                                                 L"SELF  "}));
    EXPECT_EQ(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(PageTypeOfTab(2), 3);

    // And back (Adv I's lists take the new values as it loads them): the tabs return in their
    // places, the page on show keeps its tab selected.
    Take({"0", "1", "3", "0", "0", "0", "0", "0"});
    SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
    EXPECT_EQ(Tabs(), kEveryTab);
    // Init 2 returns in front of Adv I, so the selected index must move from 2 to 3 for the same
    // page to stay selected.
    EXPECT_EQ(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0), 3);
}

}  // namespace
