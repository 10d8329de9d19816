// The "Параметры секретности" page against the simulated VKD752: its runs, its fields stored
// whole, whole numbers only, and EdPt setting the access level at once.
#include "vkd752_page_fixture.h"

using namespace pagetest;

namespace {

constexpr int kViewProtection = 60, kChangeProtection = 61;

class SecrPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const char* param : {"EdPt", "oAPt", "wtPt"})
            sim_->SetAttr(param, true, true);
        sim_->Clear();
    }
};

TEST_F(SecrPageTest, FirstDisplayReadsEdPtOAPtWtPtAndTheSecondReadsNothing)
{
    sim_->Set("wtPt", "12");
    ShowPage(vkd752::kSecrPageType);
    EXPECT_EQ(Requests(), (Names{"EdPt", "oAPt", "wtPt"}));
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_EQ(Text(IDC_SECR_WTPT_FIELD), L"12");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_MSTR)));  // never offered
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_ATTR_FIELD)));
    sim_->Clear();
    ShowPage(vkd752::kSecrPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SecrPageTest, GroupWriteWritesTheThreeInOrder)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    Select(IDC_SECR_EDPT_LIST, 1);
    SetText(IDC_SECR_OAPT_FIELD, L"3");
    SetText(IDC_SECR_WTPT_FIELD, L"4");
    RunWorker(vkd752::SecrWriteGroupThread, GroupWriteOperation);
    // EdPt's attributes are not read before its write (the attribute transfers skip it).
    EXPECT_EQ(Requests(), (Names{"EdPt=", "Attr", "oAPt=", "Attr", "wtPt="}));
    EXPECT_EQ(std::stoi(sim_->Get("wtPt")), 4);
}

// Mend: a page switch stored only the first character of each field.
TEST_F(SecrPageTest, StoringThePageKeepsTheFieldsWhole)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    SetText(IDC_SECR_OAPT_FIELD, L"123");
    SetText(IDC_SECR_WTPT_FIELD, L"12");
    SendMessageW(page_, StorePageMsg, 0, 0);
    EXPECT_STREQ(WorkTable[kViewProtection].value, "123");
    EXPECT_STREQ(WorkTable[kChangeProtection].value, "12");
}

TEST_F(SecrPageTest, FractionsAreRefusedAndEdPtSetsTheAccessLevelAtOnce)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    SetText(IDC_SECR_OAPT_FIELD, L"1.5");
    Command(IDC_SECR_OAPT, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr"}));
    EXPECT_EQ(ParamInfoTable[kViewProtection].valueColour, ErrorColour);

    const struct {
        int item;
        int level;
    } choices[] = {{0, OperatorLevel}, {1, UserLevel}};
    for (const auto& c : choices) {
        ::Run.CurrentAccessLevel = FactoryLevel;
        sim_->Clear();
        Select(IDC_SECR_EDPT_LIST, c.item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(IDC_SECR_EDPT_LIST, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(IDC_SECR_EDPT_LIST)));
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        EXPECT_EQ(std::atoi(WorkTable[vkd752::kProtection].value), c.item);
        EXPECT_TRUE(Requests().empty());  // nothing is written without auto-write
    }
}

}  // namespace
