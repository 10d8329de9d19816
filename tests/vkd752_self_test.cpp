// The SELF page against the simulated VKD752: its runs in order, and a decimal comma written as a
// point without any check of the page's own.
#include "vkd752_page_fixture.h"

using namespace pagetest;

namespace {

const Names kSelfParams = {"Pv_1", "Pv_2", "tA_1", "tA_2", "mv_1", "mv_2", "vSP_", "koF", "inF_", "Fb_"};

class SelfPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const std::string& param : kSelfParams)
            sim_->SetAttr(param, true, true);
        sim_->Clear();
    }
};

TEST_F(SelfPageTest, FirstDisplayReadsTheTenInOrderAndTheSecondReadsNothing)
{
    ShowPage(vkd752::kSelfPageType);
    EXPECT_EQ(Requests(), kSelfParams);
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_TRUE(PageFlagsSet(PageReadMask, vkd752::kSelfPageType));
    sim_->Clear();
    ShowPage(vkd752::kSelfPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SelfPageTest, GroupWriteWritesTheTenInOrderWithTheCommaAsAPoint)
{
    CopyRecordText(WorkTable[vkd752::kDecimalPoint].value, "1");
    MakePage(IDD_SELF_PAGE, vkd752::SelfPageDlgProc);
    const int fields[] = {IDC_SELF_PV1_FIELD, IDC_SELF_PV2_FIELD, IDC_SELF_TA1_FIELD, IDC_SELF_TA2_FIELD,
                          IDC_SELF_MV1_FIELD, IDC_SELF_MV2_FIELD, IDC_SELF_VSP_FIELD, IDC_SELF_KOF_FIELD,
                          IDC_SELF_INF_FIELD, IDC_SELF_FB_FIELD};
    for (int field : fields)
        SetText(field, L"0.5");
    SetText(IDC_SELF_KOF_FIELD, L"1,5");
    RunWorker(vkd752::SelfWriteGroupThread, GroupWriteOperation);
    // The instrument keeps no attributes for Pv_1 ... vSP_ and koF: theirs are not read first.
    EXPECT_EQ(Requests(), (Names{"Pv_1=", "Pv_2=", "tA_1=", "tA_2=", "mv_1=", "mv_2=", "vSP_=", "koF=", "Attr",
                                 "inF_=", "Attr", "Fb_="}));
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_DOUBLE_EQ(std::stod(sim_->Get("koF")), 1.5);
}

int ChooseRead(HMENU, int, int, HWND) { return ReadParamCommand; }

// The user's single read through the parameter's menu: the local loop's filter parameters are
// read alone, without the attribute read that follows a single read elsewhere.
TEST_F(SelfPageTest, SingleReadOfTheLoopFiltersReadsNoAttributesAfterIt)
{
    MakePage(IDD_SELF_PAGE, vkd752::SelfPageDlgProc);
    SetParamMenuTracker(ChooseRead);
    const struct {
        int button;
        Names expected;
    } cases[] = {
        {IDC_SELF_INF, {"inF_"}},
        {IDC_SELF_FB, {"Fb_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected[0]);
        sim_->Clear();
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), reinterpret_cast<LPARAM>(Item(c.button)));
        PumpMessages();
        EXPECT_EQ(Requests(), c.expected);
    }
    SetParamMenuTracker(TrackParamMenu);
}

}  // namespace
