// The VKD742 input pages Lvin 1/2 and output pages LvoU 1/2 against a simulated VKD742 on
// COM16: their reads and group writes, the input-type defaults, the output-mode rows, the
// factory values of "Новый", the access-level view and the re-reads after a type, decimal
// point or iLU change.
#include "page_host_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "io_pages.h"
#include "shell/app/access_levels.h"
#include "page_ids.h"
#include "vkd742_link_model.h"
#include "vkd742_pages.h"

using namespace pagehosttest;

namespace {

constexpr int kLvin1 = 1;
constexpr int kLvin2 = 2;
constexpr int kLvou1 = 3;
constexpr int kComm = 5;
constexpr int kInputType1 = 4, kInputType2 = 105, kOutputKind1 = 50, kOutputKind2 = 151, kDac1 = 25, kDac2 = 126;
constexpr int kProtection = 41;

class Vkd742IoPageTest : public PageHostTest {
protected:
    Vkd742IoPageTest() : PageHostTest(16, vkd742::Pages, vkd742::UseLinkModel) {}

    void SetUp() override
    {
        PageHostTest::SetUp();
        for (const char* reset : {"in.t:0 16", "in.t:1 16", "toU:0 1", "toU:1 1", "dAC:0 1", "dAC:1 1", "dP:0 1",
                                  "dP:1 1", "r-L:0 0", "r-L:1 0"})
            sim_->Command(std::string("set ") + reset);
        for (int key : {kInputType1, kInputType2})
            KeyParamCache[key] = 16;
        for (int key : {kOutputKind1, kOutputKind2, kDac1, kDac2})
            KeyParamCache[key] = 1;
        for (int record = 1; record < kRecordCount; ++record) {
            CopyRecordText(WorkTable[record].value, "0");
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        for (int record : {kInputType1, kInputType2})
            CopyRecordText(WorkTable[record].value, "16");
        for (int record : {6, 107, kDac1, kDac2, kOutputKind1, kOutputKind2})
            CopyRecordText(WorkTable[record].value, "1");
        CopyRecordText(WorkTable[kProtection].value, "7");  // the level stays as the test sets it
        vkd742::UserAttrReadMask = 0;
        vkd742::FactoryAttrReadMask = 0;
        vkd742::InputTypeWritten = 0;
        sim_->Clear();
    }

    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Visible(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    size_t AttributeRequests()
    {
        const Names names = Requests();
        return static_cast<size_t>(
            std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("Attr", 0) == 0; }));
    }
    bool BecomesDisabled(int id)
    {
        ServeMessagesUntil([&] { return !IsWindowEnabled(Item(id)); }, std::chrono::seconds(2));
        return !IsWindowEnabled(Item(id));
    }
};

TEST_F(Vkd742IoPageTest, FirstDisplayOfAnInputPageReadsWhatItsTypeHas)
{
    const struct {
        int page;
        const char* type;
        Names expected;
    } cases[] = {
        {kLvin1, "5", {"in.t:0", "dPt:0", "iLU:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
        {kLvin1, "22", {"in.t:0", "iLU:0", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
        {kLvin2, "23", {"in.t:1", "iLU:1", "dP:1", "in.L:1", "in.H:1", "Sqr:1", "SH:1", "KU:1", "Fb:1", "inF:1"}},
    };
    AutoReadMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kComm);
        sim_->Set("in.t", c.page - 1, c.type);
        Show(kComm);
        sim_->Clear();
        ShowAndServe(c.page);
        EXPECT_EQ(Requests(), c.expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_EQ(Selection(c.page == kLvin1 ? IDC_LVIN1_TYPE_LIST : IDC_LVIN2_TYPE_LIST), std::atoi(c.type));
        EXPECT_TRUE(PageFlagsSet(PageReadMask, c.page));
        // A second display in the same connection reads nothing.
        Show(kComm);
        sim_->Clear();
        ShowAndServe(c.page);
        EXPECT_TRUE(Requests().empty());
    }
}

// The dAC read updates the mode through the page: An.L and An.H follow the instrument's 0,
// not the cached 1.
TEST_F(Vkd742IoPageTest, FirstDisplayOfAnOutputPageReadsTheRowsOfItsOutput)
{
    const struct {
        const char* name;
        const char* outputKind;
        const char* dac;
        Names expected;
    } cases[] = {
        {"key output", "1", "1", {"SL.L:0", "SL.H:0", "CmP:0", "HYS:0", "don:0", "doF:0", "ton:0", "toF:0", "oEr:0"}},
        {"DAC registering", "0", "0", {"SL.L:0", "SL.H:0", "oEr:0", "dAC:0", "An.L:0", "An.H:0"}},
        {"DAC regulating", "0", "1", {"SL.L:0", "SL.H:0", "oEr:0", "dAC:0", "CtL:0", "XP:0"}},
    };
    AutoReadMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kLvin1);
        KeyParamCache[kOutputKind1] = std::atoi(c.outputKind);
        KeyParamCache[kDac1] = 1;
        sim_->Set("dAC", 0, c.dac);
        Show(kLvin1);
        sim_->Clear();
        ShowAndServe(kLvou1);
        EXPECT_EQ(Requests(), c.expected);
        ExpectPausesOfAtLeast(14);
    }
}

// The rows each output configuration leaves usable, read from the page on show.
TEST_F(Vkd742IoPageTest, OutputKindAndDacModeDecideTheUsableRows)
{
    const int comparator[] = {IDC_LVOU1_CMP, IDC_LVOU1_HYS, IDC_LVOU1_DON, IDC_LVOU1_DOF, IDC_LVOU1_TON, IDC_LVOU1_TOF};
    const struct {
        int outputKind;
        const char* dac;
        bool comparatorRows, dacRow, regulatorRows, registrationRows;
        int regulatorFlag, registrationFlag;
    } cases[] = {
        {1, "1", true, false, false, false, 0, 0},
        {1, "0", true, false, false, false, 0, 0},
        {0, "1", false, true, true, false, 1, 0},
        {0, "0", false, true, false, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputKind) + c.dac);
        Show(kLvin1);  // stores the output page before the configuration changes
        KeyParamCache[kOutputKind1] = c.outputKind;
        CopyRecordText(WorkTable[kDac1].value, c.dac);
        Show(kLvou1);
        for (int id : comparator)
            EXPECT_EQ(Enabled(id), c.comparatorRows) << id;
        EXPECT_EQ(Enabled(IDC_LVOU1_DAC), c.dacRow);
        EXPECT_EQ(Enabled(IDC_LVOU1_DAC_LIST), c.dacRow);
        EXPECT_EQ(Enabled(IDC_LVOU1_CTL), c.regulatorRows);
        EXPECT_EQ(Enabled(IDC_LVOU1_XP_FIELD), c.regulatorRows);
        EXPECT_EQ(Enabled(IDC_LVOU1_ANL), c.registrationRows);
        EXPECT_EQ(Enabled(IDC_LVOU1_ANH_FIELD), c.registrationRows);
        for (int id : {IDC_LVOU1_SLL, IDC_LVOU1_SLH, IDC_LVOU1_OER})
            EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_EQ(vkd742::DacRegulatorRows[0], c.regulatorFlag);
        EXPECT_EQ(vkd742::DacRegistrationRows[0], c.registrationFlag);
    }
    // The user's choice in the dAC list moves the rows at once; a later load leaves them.
    Choose(IDC_LVOU1_DAC_LIST, 1);
    EXPECT_TRUE(Enabled(IDC_LVOU1_CTL));
    EXPECT_FALSE(Enabled(IDC_LVOU1_ANL));
    CopyRecordText(WorkTable[kDac1].value, "0");
    SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
    EXPECT_TRUE(Enabled(IDC_LVOU1_CTL));
    EXPECT_TRUE(Requests().empty());
}

// With the output page closed there is no dAC list to ask: the configuration's dAC decides.
TEST_F(Vkd742IoPageTest, DacModeOfAClosedOutputPageComesFromTheConfiguration)
{
    Show(kLvin1);
    KeyParamCache[kOutputKind2] = 0;
    KeyParamCache[kDac2] = 0;
    CopyRecordText(WorkTable[kDac2].value, "1");
    vkd742::ApplyDacModeSelection(1);
    EXPECT_EQ(KeyParamCache[kDac2], 1);
    EXPECT_EQ(vkd742::DacRegulatorRows[1], 1);
    EXPECT_EQ(vkd742::DacRegistrationRows[1], 0);
}

TEST_F(Vkd742IoPageTest, TimingValuesAreWholeSecondsUpTo250OnBothChannels)
{
    const struct {
        int page, field, button;
        const wchar_t* text;
        bool sent;
    } cases[] = {
        {kLvou1, IDC_LVOU1_DON_FIELD, IDC_LVOU1_DON, L"250", true},
        {kLvou1, IDC_LVOU1_DON_FIELD, IDC_LVOU1_DON, L"251", false},
        {kLvou1, IDC_LVOU1_DON_FIELD, IDC_LVOU1_DON, L"-1", false},
        {kLvou1, IDC_LVOU1_DON_FIELD, IDC_LVOU1_DON, L"2.5", false},
        {kLvou1 + 1, IDC_LVOU2_TOF_FIELD, IDC_LVOU2_TOF, L"1000", false},
        {kLvou1 + 1, IDC_LVOU2_TOF_FIELD, IDC_LVOU2_TOF, L"120", true},
    };
    CopyRecordText(WorkTable[6].value, "2");
    CopyRecordText(WorkTable[107].value, "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Show(c.page);
        SetWindowTextW(Item(c.field), c.text);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        EXPECT_EQ(ValueRequests().size(), c.sent ? 1u : 0u);
    }
    // Channel 2's timing values are stored as typed, like channel 1's: "1000" is never "100".
    SetWindowTextW(Item(IDC_LVOU2_TOF_FIELD), L"1000");
    Show(kLvin1);
    EXPECT_STREQ(WorkTable[124].value, "1000");
    EXPECT_EQ(sim_->Get("toF", 1), "120");
}

// Offline, a chosen type loads its defaults and prints the dependents with its decimal point.
TEST_F(Vkd742IoPageTest, ChosenInputTypeLoadsItsDefaultsWithoutTheInstrument)
{
    const struct {
        int type;
        const char *low, *high, *setpointLow, *setpointHigh;
    } cases[] = {
        {0, "-199.9", "750.0", "-199.9", "750.0"},   {6, "-50.0", "200.0", "-50.0", "200.0"},
        {10, "0.0", "2500.0", "0.0", "2500.0"},      {13, "200.0", "1800.0", "200.0", "1800.0"},
        {16, "-199.9", "800.0", "-199.9", "800.0"},  {17, "-199.9", "1300.0", "-199.9", "1300.0"},
        {20, "-199.9", "400.0", "-199.9", "400.0"},  {23, "0.0", "100.0", "1.0", "90.0"},
    };
    ::Run.DeviceDisconnected = 1;
    Show(kLvin1);
    ASSERT_EQ(SendMessageW(Item(IDC_LVIN1_TYPE_LIST), CB_GETCOUNT, 0, 0), 26);
    wchar_t text[32];
    SendMessageW(Item(IDC_LVIN1_TYPE_LIST), CB_GETLBTEXT, 10, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"ТВР  ( А-1 )");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CopyRecordText(WorkTable[3].value, "30");
        SetWindowTextW(Item(IDC_LVIN1_SH_FIELD), L"2");
        Choose(IDC_LVIN1_TYPE_LIST, c.type);
        EXPECT_STREQ(WorkTable[kInputType1].value, std::to_string(c.type).c_str());
        EXPECT_STREQ(WorkTable[6].value, "1");
        EXPECT_STREQ(WorkTable[7].value, c.low);
        EXPECT_STREQ(WorkTable[8].value, c.high);
        EXPECT_STREQ(WorkTable[9].value, "0");
        EXPECT_STREQ(WorkTable[16].value, c.setpointLow);
        EXPECT_STREQ(WorkTable[17].value, c.setpointHigh);
        EXPECT_STREQ(WorkTable[28].value, c.low);
        EXPECT_STREQ(WorkTable[29].value, c.high);
        EXPECT_STREQ(WorkTable[3].value, "30.0");
        EXPECT_STREQ(WorkTable[10].value, "2.0");
        EXPECT_EQ(Text(IDC_LVIN1_HIGH_FIELD), std::wstring(c.high, c.high + std::strlen(c.high)));
        EXPECT_EQ(Enabled(IDC_LVIN1_DP), c.type > 20);
        EXPECT_EQ(Enabled(IDC_LVIN1_DPT), c.type <= 20);
    }
    EXPECT_TRUE(Requests().empty());

    // A type the table does not know (a damaged file) loads nothing and switches nothing.
    KeyParamCache[kInputType1] = 30;
    CopyRecordText(WorkTable[8].value, "55.5");
    const bool dpEnabled = Enabled(IDC_LVIN1_DP);
    vkd742::LoadInputTypeDefaults(0);
    vkd742::ApplyInputTypeRules(0);
    EXPECT_STREQ(WorkTable[8].value, "55.5");
    EXPECT_EQ(Enabled(IDC_LVIN1_DP), dpEnabled);
}

// "Новый": the factory values for the cached types; the attributes only at the user and
// factory levels.
TEST_F(Vkd742IoPageTest, FactoryDefaultsFollowTheCachedTypesAndTheLevel)
{
    const struct {
        int record;
        const char* value;
    } values[] = {
        {3, "30.0"},    {104, "30.0"},   {kInputType1, "23"}, {kInputType2, "3"},  {5, "0"},      {106, "1"},
        {7, "0.0"},     {108, "-199.9"}, {16, "1.0"},         {117, "-199.9"},     {118, "750.0"}, {11, "1.000"},
        {15, "100"},    {18, "1"},       {19, "1.0"},         {27, "1.0"},         {32, "8"},     {38, "1020"},
        {39, "10"},     {51, "1"},       {152, "1"},          {52, "20"},          {kDac1, "0"},  {kProtection, "0"},
    };
    const struct {
        int level;
        const char* attribute;
        const char* luPVAttribute;
    } levels[] = {{OperatorLevel, "5", "5"}, {UserLevel, "1", "0"}, {FactoryLevel, "1", "0"}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        KeyParamCache[kInputType1] = 23;
        KeyParamCache[kInputType2] = 3;
        for (int record : {3, 5, 2, 103, 44})
            CopyRecordText(WorkTable[record].edit, "5"), CopyRecordText(WorkTable[record].owner, "5");
        CopyRecordText(WorkTable[1].value, "12.5");
        ::Run.CurrentAccessLevel = l.level;
        vkd742::LoadFactoryDefaults();
        for (const auto& v : values)
            EXPECT_STREQ(WorkTable[v.record].value, v.value) << v.record;
        EXPECT_STREQ(WorkTable[1].value, "12.5");  // PV is the instrument's
        for (int record : {3, 5}) {
            EXPECT_STREQ(WorkTable[record].edit, l.attribute) << record;
            EXPECT_STREQ(WorkTable[record].owner, l.attribute) << record;
        }
        for (int record : {2, 103})
            EXPECT_STREQ(WorkTable[record].owner, l.luPVAttribute) << record;
        EXPECT_STREQ(WorkTable[44].edit, "5");  // dev: not a factory value
        // EdPt 0 from the factory: the view that closes the load puts the operator level in force.
        EXPECT_EQ(::Run.CurrentAccessLevel, OperatorLevel);
    }
    EXPECT_TRUE(Requests().empty());
}

// The view's lists per level, and the attributes read once per page and level.
TEST_F(Vkd742IoPageTest, AccessViewShowsTheListsOfTheLevelAndReadsOncePerPageAndLevel)
{
    const struct {
        int list, record;
    } present[] = {{IDC_LVIN1_TYPE_EDIT_ATTR, 4}, {IDC_LVIN1_DPT_EDIT_ATTR, 51}, {IDC_LVIN1_ILU_EDIT_ATTR, 5},
                   {IDC_LVIN1_SH_EDIT_ATTR, 10},  {IDC_LVIN1_KU_EDIT_ATTR, 11},  {IDC_LVIN1_FB_EDIT_ATTR, 12},
                   {IDC_LVIN1_INF_EDIT_ATTR, 13}};
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvin1);
    SetPageFlags(PageReadMask, kLvou1);
    const struct {
        const char* name;
        int level;
        const char* protection;
        size_t firstReads;
        bool heading, editLists, ownerLists;
    } cases[] = {
        {"operator", OperatorLevel, "0", 0, false, false, false},
        {"user", UserLevel, "1", 7, true, true, false},
        {"factory", FactoryLevel, "7", 7, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::Run.CurrentAccessLevel = c.level;
        CopyRecordText(WorkTable[kProtection].value, c.protection);
        sim_->Clear();
        Show(kLvin1);  // a page not read on showing gets the view at once
        EXPECT_EQ(AttributeRequests(), c.firstReads);
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        EXPECT_EQ(Visible(IDC_LVIN1_ATTR_HEADING), c.heading);
        for (const auto& row : present) {
            // At the user level the instrument's owner attribute decides.
            const bool userOwned = std::atoi(WorkTable[row.record].owner) == 1;
            EXPECT_EQ(Visible(row.list), c.editLists && (c.level != UserLevel || userOwned)) << row.list;
            EXPECT_EQ(Visible(row.list + 1), c.ownerLists) << row.list;
        }
        // dP1, in.L1, in.H1, Sqr1 are no rows of a sensor input.
        EXPECT_FALSE(Visible(IDC_LVIN1_DP_EDIT_ATTR));
        EXPECT_FALSE(Visible(IDC_LVIN1_SQR_OWNER_ATTR));
        // Showing the page again, or another run of the view, reads nothing more.
        Show(kLvou1);
        sim_->Clear();
        Show(kLvin1);
        ApplyAccessLevel();
        EXPECT_EQ(AttributeRequests(), 0u);
    }
}

// A view run while disconnected sends nothing and so leaves the page unread: after connecting,
// the lists get the instrument's attributes.
TEST_F(Vkd742IoPageTest, AccessViewWithoutTheInstrumentLeavesThePageToBeReadAfterConnecting)
{
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvou1);
    ::Run.CurrentAccessLevel = UserLevel;
    CopyRecordText(WorkTable[kProtection].value, "1");
    ::Run.DeviceDisconnected = 1;
    Show(kLvou1);
    ApplyAccessLevel();
    EXPECT_EQ(vkd742::UserAttrReadMask & 0x08, 0);
    EXPECT_TRUE(Requests().empty());

    ::Run.DeviceDisconnected = 0;
    ApplyAccessLevel();
    // SL.L, SL.H, the six comparator rows of a key output, oEr.
    EXPECT_EQ(AttributeRequests(), 9u);
    EXPECT_EQ(vkd742::UserAttrReadMask & 0x08, 0x08);
}

// The type re-read: 750 ms after the change, then the dependents of the new type 14 ms apart,
// in.t painted written when it was written.
TEST_F(Vkd742IoPageTest, WrittenInputTypeRereadsTheDependentsOfTheNewType)
{
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvin1);
    Show(kLvin1);
    Select(IDC_LVIN1_TYPE_LIST, 22);
    sim_->Clear();
    Command(IDC_LVIN1_TYPE, WriteOrigin);
    EXPECT_TRUE(BecomesDisabled(IDC_LVIN1_TYPE_LIST));
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"in.t=", "SP:0", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "Fb:0", "SL.L:0",
                                      "SL.H:0", "HYS:0"}));
    EXPECT_EQ(sim_->Get("in.t", 0), "22");
    // The instrument numbers the types from 1: list position 22 goes on the line as 23.
    for (const SimRequest& request : ReceivedRequests(*sim_))
        if (request.name == "in.t" && !request.read) {
            EXPECT_EQ(request.bytes[4], 23);  // the value, then the index
        }
    const std::vector<LineRequest> requests = LineRequests();
    ASSERT_GE(requests.size(), 3u);
    // Attr, in.t=, then the first re-read 750 ms after the write's reply.
    EXPECT_GE(requests[2].at - requests[2].previousReplyAt, 740.0);
    ExpectPausesOfAtLeast(14, 3);
    EXPECT_EQ(ParamInfoTable[kInputType1].valueColour, WrittenColour);
    EXPECT_TRUE(Enabled(IDC_LVIN1_TYPE_LIST));
}

// dP re-reads the eleven values in its units, in use or not; iLU of either input the setpoint
// limits of both channels.
TEST_F(Vkd742IoPageTest, WrittenDecimalPointAndLogicInputRereadTheirDependents)
{
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvin2);
    CopyRecordText(WorkTable[kInputType2].value, "22");
    Show(kLvin2);
    SetWindowTextW(Item(IDC_LVIN2_DP_FIELD), L"2");
    sim_->Clear();
    Command(IDC_LVIN2_DP, WriteOrigin);
    EXPECT_TRUE(BecomesDisabled(IDC_LVIN2_DP_FIELD));
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"dP=", "SP:1", "in.L:1", "in.H:1", "SH:1", "Fb:1", "SL.L:1", "SL.H:1", "HYS:1",
                                      "XP:1", "An.L:1", "An.H:1"}));
    std::vector<LineRequest> requests = LineRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_GE(requests[2].at - requests[2].previousReplyAt, 740.0);
    ExpectPausesOfAtLeast(14, 3);
    EXPECT_EQ(AttributeRequests(), 1u);  // the write's own

    Choose(IDC_LVIN2_ILU_LIST, 2);
    sim_->Clear();
    Command(IDC_LVIN2_ILU, WriteOrigin);
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"iLU=", "SL.L:0", "SL.H:0", "SL.L:1", "SL.H:1"}));
    requests = LineRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_GE(requests[2].at - requests[2].previousReplyAt, 740.0);
    ExpectPausesOfAtLeast(14, 3);
}

// The group write keeps the page's values (no type defaults after its in.t) and re-reads the
// setpoint limits of both channels at its end.
TEST_F(Vkd742IoPageTest, InputGroupWriteKeepsThePageValuesThenRereadsTheSetpointLimits)
{
    Show(kLvin1);
    Select(IDC_LVIN1_TYPE_LIST, 22);
    KeyParamCache[kInputType1] = 22;
    SetWindowTextW(Item(IDC_LVIN1_HIGH_FIELD), L"75,5");
    sim_->Clear();
    AutoReadMode = 1;
    RunWorker(vkd742::Lvin1WriteGroupThread, GroupWriteOperation);
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"in.t=", "iLU=", "dP=", "in.L=", "in.H=", "Sqr=", "SH=", "KU=", "Fb=", "inF=",
                                      "SL.L:0", "SL.H:0", "SL.L:1", "SL.H:1"}));
    EXPECT_EQ(sim_->Get("in.H", 0), "75.5");
    EXPECT_STREQ(WorkTable[8].value, "75.5");
    EXPECT_EQ(AutoReadMode, 1);
    EXPECT_EQ(vkd742::InputGroupWriteIdle, 1);
}

// The oEr tips name what the channel's own output does in the error mode.
TEST_F(Vkd742IoPageTest, ErrorStateTipFollowsTheOutputKindOfItsChannel)
{
    const auto tip = [](int id) {
        wchar_t text[300] = L"";
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = CurrentPage;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(CurrentPage, id));
        tool.lpszText = text;
        SendMessageW(PageTooltipWindow, TTM_GETTEXTW, 300, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    const std::wstring dacTip = L"oFF - сигнал ЦАП-4мА (мин. знач.)\r\non - сигнал ЦАП-20мА (макс. знач.)";
    const std::wstring keyTip = L"oFF - выключено\r\non - включено";
    KeyParamCache[kOutputKind1] = 0;
    KeyParamCache[kOutputKind2] = 1;
    Show(kLvou1);
    EXPECT_EQ(tip(IDC_LVOU1_OER), dacTip);
    EXPECT_EQ(tip(IDC_LVOU1_DAC), L"o - П-регулятор\r\nPv - измеритель-регистратор");
    Show(kLvou1 + 1);
    EXPECT_EQ(tip(IDC_LVOU2_OER), keyTip);
    EXPECT_EQ(tip(IDC_LVOU2_CTL), L"HEAt - нагреватель\r\nCooL - холодильник");
}

// An output page's group write sends the rows its output has, in the page's order.
TEST_F(Vkd742IoPageTest, OutputGroupWriteSendsTheRowsOfItsOutput)
{
    const struct {
        const char* name;
        int outputKind;
        const char* dac;
        Names expected;
    } cases[] = {
        {"key output", 1, "1", {"SL.L=", "SL.H=", "CmP=", "HYS=", "don=", "doF=", "ton=", "toF=", "oEr="}},
        {"DAC regulating", 0, "1", {"SL.L=", "SL.H=", "oEr=", "dAC=", "CtL=", "XP="}},
        {"DAC registering", 0, "0", {"SL.L=", "SL.H=", "oEr=", "dAC=", "An.L=", "An.H="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kLvin1);
        KeyParamCache[kOutputKind1] = c.outputKind;
        CopyRecordText(WorkTable[kDac1].value, c.dac);
        Show(kLvou1);
        sim_->Clear();
        RunWorker(vkd742::Lvou1WriteGroupThread, GroupWriteOperation);
        EXPECT_EQ(ValueRequests(), c.expected);
    }
}

}  // namespace
