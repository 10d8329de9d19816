// What the VKD640's page on show shows, in the page host against the simulated VKD640 on COM22
// (address 0): by access level, which attributes the user level reads (once per page, under the
// instrument's key values), which lists each level shows or leaves usable, and the level that
// the instrument's protection setting forces; the status bar's hint on a control's colour.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/pages/comm_page_ids.h"
#include "link/link_state.h"
#include "page_fixture.h"
#include "page_ids.h"
#include "shell/app/access_levels.h"
#include "shell/pages/page_protocol.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"

namespace {

using namespace vkd640;
using pagetest::Names;
using Keys = std::vector<std::pair<int, int>>;

const pagetest::PageBench kBench{22, 0, 9600, UseLinkModel, Pages, kNoBulkTransfers};

class AccessViewTest : public pagetest::PageTestBase {
protected:
    AccessViewTest() : PageTestBase(kBench) {}

    void SetUp() override
    {
        PageTestBase::SetUp();
        Prepare();
    }

    // Every attribute editable and the user's, the user level, PID control with the regulator
    // stopped, a sensor input, both outputs analogue; no page on show.
    void Prepare()
    {
        if (CurrentPage)
            DestroyWindow(CurrentPage);
        CurrentPage = nullptr;
        ::Run.CurrentPage = nullptr;
        ::Run.CurrentAccessLevel = UserLevel;
        AutoReadMode = 1;
        for (int record = 1; record <= kLastParameter; ++record) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        CopyRecordText(WorkTable[kDecimalPoint].value, "1");
        CopyRecordText(WorkTable[kProtection].value, "1");
        SetKeys({{kRunStop, 0}, {kAutotune, 0}, {kControlMode, 0}, {kAlarmType, 0}, {kLoopBreakTime, 0},
                 {kInputType, 16}, {kOutput1Kind, 1}, {kOutput2Kind, 1}});
        // The pages count as read: these cases are about the view, which then runs at the switch.
        for (uint8_t& flags : PageReadMask)
            flags = 0xFF;
        for (uint8_t& flags : AttributeReadMask)
            flags = 0;
        sim_->Clear();
    }

    // Key values (KeyParamCache) and their table texts alike.
    static void SetKeys(const Keys& keys)
    {
        for (const auto& [record, value] : keys) {
            KeyParamCache[record] = value;
            CopyRecordText(WorkTable[record].value, std::to_string(value).c_str());
        }
    }

    // The parameters whose attributes were asked for, in order.
    Names AttributeSubjects()
    {
        Names names;
        for (const SimRequest& request : ReceivedRequests(*sim_)) {
            if (request.name != "Attr" || request.dataLength < 2)
                continue;
            const size_t at = 4 + static_cast<size_t>(request.dataLength) - 2;
            names.push_back(
                MnemonicOfHash(static_cast<uint16_t>(request.bytes[at] << 8 | request.bytes[at + 1]), kLastParameter));
        }
        return names;
    }

    static std::wstring StatusText()
    {
        for (auto entry = linktest::StatusLog.rbegin(); entry != linktest::StatusLog.rend(); ++entry)
            if (entry->part == 0)
                return entry->text;
        return L"";
    }

    bool Visible(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Usable(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
};

// The user level reads, on a page's first showing, the attributes of the parameters that exist
// under the key values, in the instrument's order (never those of the measured value PV, which
// has none); the next showing reads nothing.
TEST_F(AccessViewTest, UserLevelReadsThePagesAttributesOnceUnderTheKeyValues)
{
    struct Case {
        int pageType;
        Keys keys;
        Names attributes;
    };
    const Case cases[] = {
        {kLvopPageType, {}, {"SP", "r-S", "At", "o-Ed"}},
        {kLvopPageType, {{kAutotune, 1}}, {"SP", "r-S", "At"}},
        {kLvopPageType, {{kControlMode, 1}}, {"SP", "r-S", "At"}},
        {kInit1PageType, {{kInputType, 16}}, {"in-t", "dPt", "SL-L", "SL-H", "SH", "KU"}},
        {kInit1PageType, {{kInputType, 22}}, {"in-t", "dP", "in-L", "in-H", "SL-L", "SL-H", "SH", "KU"}},
        {kInit2PageType, {{kOutput2Kind, 0}}, {"inF", "Fb", "Ev-1", "ALt", "orEU", "CP"}},
        {kInit2PageType,
         {{kOutput2Kind, 1}, {kAlarmType, 2}},
         {"inF", "Fb", "An-L", "An-H", "Ev-1", "ALt", "AL-d", "AL-H", "orEU", "CP"}},
        {kAdv1PageType, {}, {"vSP", "CntL", "P", "i", "d", "db"}},
        {kAdv1PageType, {{kRunStop, 1}, {kControlMode, 1}}, {"vSP", "HYSt", "onSt", "onEr"}},
        {kAdv2PageType, {{kControlMode, 1}}, {}},
        {kAdv2PageType, {}, {"oL-L", "oL-H", "orL", "mvEr", "mdSt", "mvSt", "LBA", "ramP"}},
        {kAdv2PageType, {{kLoopBreakTime, 5}}, {"oL-L", "oL-H", "orL", "mvEr", "mdSt", "mvSt", "LBA", "LbAb", "ramP"}},
        {kCommPageType, {}, {"Addr", "A.LEn", "bPS", "rSdL"}},
        {kCalibrationPageType, {{kOutput1Kind, 0}}, {"wXC", "i2-0", "i2-1"}},
        {kCalibrationPageType, {{kOutput2Kind, 0}}, {"wXC", "i1-0", "i1-1"}},
        {kSecrPageType, {}, {"EdPt"}},
        {kSelfPageType, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.pageType) + ", attributes " + std::to_string(c.attributes.size()));
        Prepare();
        SetKeys(c.keys);
        ShowPage(c.pageType);
        EXPECT_EQ(AttributeSubjects(), c.attributes);
        EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
        sim_->Clear();
        ShowPage(c.pageType);
        EXPECT_TRUE(Requests().empty());
    }
}

// With auto-read off the view reads nothing and leaves the page to be read when it is on again.
TEST_F(AccessViewTest, WithAutoReadOffNoAttributeIsReadAndThePageStaysUnread)
{
    AutoReadMode = 0;
    ShowPage(kAdv1PageType);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Visible(IDC_ADV1_ATTR_HEADING));
    AutoReadMode = 1;
    ShowPage(kAdv1PageType);
    EXPECT_EQ(AttributeSubjects(), (Names{"vSP", "CntL", "P", "i", "d", "db"}));
}

// A page read ends with the view: the attributes after the values, once.
TEST_F(AccessViewTest, APageReadEndsWithItsAttributesReadOnce)
{
    sim_->Set("r-S", "0");
    sim_->Set("At", "0");
    for (uint8_t& flags : PageReadMask)
        flags = 0;
    ShowPage(kLvopPageType);
    EXPECT_EQ(Requests(), (Names{"PV", "SP", "r-S", "At", "o", "o-Ed", "Attr", "Attr", "Attr", "Attr"}));
    EXPECT_EQ(AttributeSubjects(), (Names{"SP", "r-S", "At", "o-Ed"}));
    sim_->Clear();
    ShowPage(kInit1PageType);
    ShowPage(kLvopPageType);
    EXPECT_EQ(AttributeSubjects(), (Names{"in-t", "dPt", "SL-L", "SL-H", "SH", "KU"}));
}

// EdPt 0 forces the operator level, 1 the user level; any other value keeps the level chosen.
// The operator sees no attribute list; the user sees the heading and each list its owner
// attribute gives him (usable only then); the factory sees every list of the parameters the
// control mode keeps.
TEST_F(AccessViewTest, EachLevelShowsTheListsItAllows)
{
    struct Case {
        const char* protection;
        int levelBefore;
        int level;
        bool heading, vsp, proportional, proportionalUsable;
    };
    const Case cases[] = {
        {"0", UserLevel, OperatorLevel, false, false, false, false},
        {"0", FactoryLevel, OperatorLevel, false, false, false, false},
        {"1", OperatorLevel, UserLevel, true, true, false, false},
        {"2", UserLevel, UserLevel, true, true, false, false},
        {"2", FactoryLevel, FactoryLevel, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("EdPt ") + c.protection + ", level before " + std::to_string(c.levelBefore));
        Prepare();
        CopyRecordText(WorkTable[kProtection].value, c.protection);
        CopyRecordText(WorkTable[kProportional].owner, "0");  // the factory's
        ::Run.CurrentAccessLevel = c.levelBefore;
        ShowPage(kAdv1PageType);
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        EXPECT_EQ(Visible(IDC_ADV1_ATTR_HEADING), c.heading);
        EXPECT_EQ(Visible(IDC_ADV1_VSP_EDIT_ATTR), c.vsp);
        EXPECT_EQ(Visible(IDC_ADV1_CNTL_EDIT_ATTR), c.vsp);
        EXPECT_EQ(Visible(IDC_ADV1_P_EDIT_ATTR), c.proportional);
        if (c.proportional || c.level == UserLevel) {
            EXPECT_EQ(Usable(IDC_ADV1_P_EDIT_ATTR), c.proportionalUsable);
        }
        // The on/off group does not exist under PID control, at any level.
        EXPECT_FALSE(Visible(IDC_ADV1_HYST_EDIT_ATTR));
        EXPECT_FALSE(Visible(IDC_ADV1_ONST_EDIT_ATTR));
    }
}

// At the user level each list follows its own parameter's owner attribute; the lists of the
// parameters the walk leaves out stay hidden.
TEST_F(AccessViewTest, UserLevelListsFollowTheirOwnOwnerAttribute)
{
    struct Case {
        const char* pvOwner;
        int running, autotune;
        bool pv, editedOutput;
    };
    // o-Ed exists only while the regulator runs without autotuning.
    const Case cases[] = {
        {"0", 1, 0, false, true},
        {"1", 1, 0, true, true},
        {"1", 1, 1, true, false},
        {"1", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PV owner ") + c.pvOwner + ", r-S " + std::to_string(c.running) + ", At " +
                     std::to_string(c.autotune));
        Prepare();
        CopyRecordText(WorkTable[kPV].owner, c.pvOwner);
        SetKeys({{kRunStop, c.running}, {kAutotune, c.autotune}});
        ShowPage(kLvopPageType);
        EXPECT_TRUE(Visible(IDC_LVOP_ATTR_HEADING));
        EXPECT_EQ(Visible(IDC_LVOP_PV_EDIT_ATTR), c.pv);
        EXPECT_EQ(Usable(IDC_LVOP_PV_EDIT_ATTR), c.pv);
        EXPECT_TRUE(Visible(IDC_LVOP_SP_EDIT_ATTR));
        EXPECT_EQ(Visible(IDC_LVOP_OED_EDIT_ATTR), c.editedOutput);
        EXPECT_FALSE(Visible(IDC_LVOP_O_EDIT_ATTR));
        EXPECT_FALSE(Visible(IDC_LVOP_ODOT_EDIT_ATTR));
    }
}

// Comm: the user never sees the owner lists. Calibration: an output's points have no lists
// while it is a key output. Adv II under on/off control: no list is touched, all stay hidden.
TEST_F(AccessViewTest, UserLevelHidesTheOwnerListsAndTheListsOfAbsentParameters)
{
    ShowPage(kCommPageType);
    for (int edit : {IDC_COMM_ADDR_EDIT_ATTR, IDC_COMM_ALEN_EDIT_ATTR, IDC_COMM_BPS_EDIT_ATTR, IDC_COMM_RSDL_EDIT_ATTR}) {
        EXPECT_TRUE(Visible(edit)) << edit;
        EXPECT_FALSE(Visible(edit + 1)) << edit + 1;
    }

    SetKeys({{kOutput1Kind, 0}, {kOutput2Kind, 1}});
    ShowPage(kCalibrationPageType);
    EXPECT_TRUE(Visible(IDC_CAL_WXC_EDIT_ATTR));
    EXPECT_FALSE(Visible(IDC_CAL_I10_EDIT_ATTR));
    EXPECT_FALSE(Visible(IDC_CAL_I11_EDIT_ATTR));
    EXPECT_TRUE(Visible(IDC_CAL_I20_EDIT_ATTR));
    EXPECT_TRUE(Visible(IDC_CAL_I21_EDIT_ATTR));

    SetKeys({{kControlMode, 1}});
    sim_->Clear();
    ShowPage(kAdv2PageType);
    EXPECT_TRUE(Requests().empty());
    for (int list : {IDC_ADV2_OLL_EDIT_ATTR, IDC_ADV2_MDST_EDIT_ATTR, IDC_ADV2_LBA_EDIT_ATTR, IDC_ADV2_RAMP_EDIT_ATTR})
        EXPECT_FALSE(Visible(list)) << list;
}

// The hint names the parameter under the cursor by its mnemonic as stored (padded to four
// characters), on the value or the attribute side; a control that is no parameter's leaves the
// status bar alone.
TEST_F(AccessViewTest, HintTellsWhyAFieldOrListShowsTheNoAnswerColour)
{
    struct Case {
        int pageType;
        int control;
        int record;
        uint32_t colour;
        bool mapped;
        const wchar_t* status;
    };
    const Case cases[] = {
        {kLvopPageType, IDC_LVOP_PV_FIELD, kPV, NoAnswerColour, true, L"Нет ответа от прибора.   Параметр - PV   "},
        {kLvopPageType, IDC_LVOP_PV_EDIT_ATTR, kPV, NoAnswerColour, true,
         L"Нет ответа от прибора.   Атрибут параметра - PV   "},
        {kLvopPageType, IDC_LVOP_SP_FIELD, kSP, ReadColour, true, L""},
        {kLvopPageType, IDC_LVOP_RS_LIST, kRunStop, NoAnswerColour, true,
         L"Нет ответа от прибора.   Параметр - r-S  "},
        {kLvopPageType, IDC_LVOP_PV, kPV, NoAnswerColour, false, L"before"},
        {kAdv1PageType, IDC_ADV1_P_FIELD, kProportional, NoAnswerColour, true,
         L"Нет ответа от прибора.   Параметр - P    "},
        {kCommPageType, IDC_COMM_ADDR_FIELD, kAddress, NoAnswerColour, true,
         L"Нет ответа от прибора.   Параметр - Addr "},
        {kCommPageType, IDC_COMM_ADDR_OWNER_ATTR, kAddress, NoAnswerColour, false, L"before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.pageType) + ", control " + std::to_string(c.control));
        ShowPage(c.pageType);
        ParamInfoTable[c.record].valueColour = c.colour;
        ParamInfoTable[c.record].editColour = c.colour;
        linktest::StatusLog.push_back({0, L"before"});
        EXPECT_EQ(ShowParamErrorHint(Item(c.control)) != 0, c.mapped);
        EXPECT_EQ(StatusText(), c.status);
    }
}

}  // namespace
