// The VKD741's pages in the page host against the simulated VKD741 on COM27: the LvoP и Adu
// page's runs, checks before a write and remote-control interlocks, the Lvin page's runs by
// input type, and the calibration page's runs by output kind.
#include "page_host_fixture.h"

#include <algorithm>

#include "io_pages.h"
#include "link/link_state.h"
#include "resources/vkd742/page_ids.h"
#include "vkd741_page_procs.h"
#include "vkd741_link_model.h"
#include "vkd741_pages.h"
#include "vkd742_records.h"

using namespace pagehosttest;

namespace {

constexpr int kLvop = 0;
constexpr int kLvin = 1;
constexpr int kComm = 3;
constexpr int kLvou = 2;
constexpr int kCalibration = 4;
constexpr int kSecrecy = 5;
constexpr wchar_t kRangeRefusal[] = L"Значение параметра выходит за допустимый диапазон.  Параметр - ";
constexpr wchar_t kFractionRefusal[] = L"Значение параметра должно быть целочисленным. ";

class Vkd741PageTest : public PageHostTest {
protected:
    Vkd741PageTest() : PageHostTest(27, vkd741::Pages, vkd741::UseLinkModel) {}

    void SetUp() override
    {
        PageHostTest::SetUp();
        // A sensor input, a key output, the DAC regulating, the PC in control of the output.
        for (const char* reset : {"in.t:0 16", "toU:0 1", "dAC:0 1", "dP:0 1", "r-L:0 1", "wxC:0 0"})
            sim_->Command(std::string("set ") + reset);
        for (int record = 1; record < kRecordCount; ++record) {
            CopyRecordText(WorkTable[record].value, "0");
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        CopyRecordText(WorkTable[vkd742::kInputType].value, "16");
        CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, "1");
        CopyRecordText(WorkTable[vkd742::kRemoteControl].value, "1");
        CopyRecordText(WorkTable[vkd742::kProtection].value, "7");  // the level stays as the test sets it
        KeyParamCache[vkd742::kInputType] = 16;
        SetOutputKind(1);
        vkd742::UserAttrReadMask = 0;
        vkd742::FactoryAttrReadMask = 0;
        sim_->Clear();
    }
    void TearDown() override
    {
        AutoWriteMode = 0;
        PageHostTest::TearDown();
    }

    void SetOutputKind(int kind) { KeyParamCache[vkd742::kOutputKind] = kind; }
    void SetSim(const char* param, const char* value) { sim_->Set(param, 0, value); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Visible(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Shows the page without reading it, as a page read before is shown.
    void ShowRead(int pageType)
    {
        SetPageFlags(PageReadMask, pageType);
        Show(pageType);
    }
    // The parameters whose attributes were asked for, in order (an attribute read carries the
    // parameter's name hash in its last two data bytes).
    Names AttributeReads()
    {
        Names names;
        for (const SimRequest& r : ReceivedRequests(*sim_)) {
            if (!r.read || r.name != "Attr")
                continue;
            const size_t end = 4 + static_cast<size_t>(r.dataLength);
            names.push_back(MnemonicOfHash(static_cast<uint16_t>(r.bytes[end - 2] << 8 | r.bytes[end - 1])));
        }
        return names;
    }
};

// The read run presses PV, SP, r-L, r.oUt, rESt: r-L asks for dAC first while the output is
// analogue, r.oUt for r-L; the page is read once per connection.
TEST_F(Vkd741PageTest, LvopReadRunReadsItsRowsInOrderWithTheInterlockReads)
{
    AutoReadMode = 1;
    SetOutputKind(0);
    SetSim("dAC", "0");
    SetSim("SP", "42.5");
    ShowAndServe(kLvop);
    EXPECT_EQ(ValueRequests(), (Names{"PV", "SP:0", "dAC:0", "r-L", "r-L", "r.oUt", "rESt"}));
    ExpectPausesOfAtLeast(14);
    EXPECT_EQ(Text(IDC_LVOP_SP1_FIELD), L"42.5");
    EXPECT_TRUE(PageFlagsSet(PageReadMask, kLvop));

    SetPageFlags(PageReadMask, kComm);
    Show(kComm);
    sim_->Clear();
    ShowAndServe(kLvop);
    EXPECT_TRUE(Requests().empty());
}

// A group write sends SP, r-L, r.oUt and rESt whatever their texts unless auto-write is on
// (then only what changed, r-L always); an interlock turns a row into a read.
TEST_F(Vkd741PageTest, LvopGroupWriteSendsTheWritableRowsAsTheInterlocksAllow)
{
    const struct {
        const char* why;
        int outputKind;
        const char* dacMode;
        int remoteControlItem;  // the page's r-L selection
        uint8_t autoWrite;
        Names expected;
    } cases[] = {
        {"key output, PC control", 1, "1", 1, 0, {"SP=", "r-L=", "r-L", "r.oUt=", "rESt="}},
        {"analogue output, dAC Pv", 0, "0", 1, 0, {"SP=", "dAC:0", "r-L", "r-L", "r.oUt=", "rESt="}},
        {"analogue output, dAC o", 0, "1", 1, 0, {"SP=", "dAC:0", "r-L=", "r-L", "r.oUt=", "rESt="}},
        {"control by the instrument", 1, "1", 0, 0, {"SP=", "r-L=", "r-L", "r.oUt", "rESt="}},
        {"auto-write, nothing typed", 1, "1", 1, 1, {"r-L=", "r-L"}},
    };
    Show(kLvop);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AutoWriteMode = 0;
        SetOutputKind(c.outputKind);
        SetSim("dAC", c.dacMode);
        SetSim("r-L", "1");
        SetWindowTextW(Item(IDC_LVOP_SP1_FIELD), L"12.5");
        SetWindowTextW(Item(IDC_LVOP_ROUT1_FIELD), L"1");
        SetWindowTextW(Item(IDC_LVOP_REST_FIELD), L"30");
        Select(IDC_LVOP_RL1_LIST, c.remoteControlItem);
        SendMessageW(CurrentPage, StorePageMsg, 0, 0);
        AutoWriteMode = c.autoWrite;
        sim_->Clear();
        RunWorker(vkd741::LvopWriteGroupThread, GroupWriteOperation);
        EXPECT_EQ(ValueRequests(), c.expected);
        EXPECT_TRUE(BoxTexts.empty());
        BoxTexts.clear();
    }
    // SP goes on the line as Float24 with the instrument's rounding.
    EXPECT_NEAR(std::stod(sim_->Get("SP", 0)), 12.5, 0.02);
    EXPECT_EQ(std::stod(sim_->Get("rESt", 0)), 30.0);
}

TEST_F(Vkd741PageTest, LvopChecksBeforeAWriteByOutputKindAndDecimalPoint)
{
    Show(kLvop);
    const struct {
        int button;
        int field;
        const wchar_t* text;
        int outputKind;
        const char* decimalPoint;
        const char* written;  // the write seen on the line, or null
        std::wstring refusal;  // the start of the box, when refused
        const char* mnemonic;
    } checks[] = {
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"0.75", 0, "1", "r.oUt=", L"", ""},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"1.5", 0, "1", nullptr, std::wstring(kRangeRefusal) + L"r.oUt ", ""},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"0.75", 1, "1", nullptr, kFractionRefusal, "r.oUt"},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"1", 1, "1", "r.oUt=", L"", ""},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"100", 1, "1", "rESt=", L"", ""},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"101", 1, "1", nullptr, std::wstring(kRangeRefusal) + L"rESt ", ""},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"-1", 1, "1", nullptr, std::wstring(kRangeRefusal) + L"rESt ", ""},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"7.5", 1, "1", nullptr, kFractionRefusal, "rESt"},
        {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, L"12.5", 1, "1", "SP=", L"", ""},
        {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, L"12.5", 1, "0", nullptr, kFractionRefusal, "SP"},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(std::string(c.written ? c.written : "refused ") + c.mnemonic);
        SetOutputKind(c.outputKind);
        CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, c.decimalPoint);
        SetWindowTextW(Item(c.field), c.text);
        BoxTexts.clear();
        sim_->Clear();
        Command(c.button, WriteOrigin);
        const Names seen = ValueRequests();
        if (c.written) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), c.written), seen.end());
            EXPECT_TRUE(BoxTexts.empty());
            continue;
        }
        for (const std::string& name : seen)
            EXPECT_EQ(name.find('='), std::string::npos) << name << " written after a refusal";
        ASSERT_EQ(BoxTexts.size(), 1u);
        EXPECT_EQ(BoxTexts[0].rfind(c.refusal, 0), 0u);
        const std::wstring mnemonic(c.mnemonic, c.mnemonic + std::char_traits<char>::length(c.mnemonic));
        EXPECT_NE(BoxTexts[0].find(L"Параметр - " + mnemonic), std::wstring::npos);
        EXPECT_EQ(ParamInfoTable[c.button == IDC_LVOP_SP1   ? vkd742::kSP
                                 : c.button == IDC_LVOP_REST ? vkd742::kReturnTime
                                                             : vkd742::kRemoteOutput]
                      .valueColour,
                  ErrorColour);
    }
}

// Auto-write of a row the instrument would refuse: the row is read instead, with the
// instrument's own message.
TEST_F(Vkd741PageTest, LvopInterlocksTurnAnAutoWriteIntoAReadWithTheirMessage)
{
    Show(kLvop);
    AutoWriteMode = 1;
    const struct {
        const char* why;
        int button;
        int outputKind;
        const char* param;
        const char* value;
        Names requests;
        const wchar_t* box;  // null: none
    } cases[] = {
        {"dAC Pv", IDC_LVOP_RL1, 0, "dAC", "0", {"dAC:0", "r-L"}, L"При 'dAC = Pv' запись параметра r-L невозможна. "},
        {"dAC o", IDC_LVOP_RL1, 0, "dAC", "1", {"dAC:0", "r-L="}, nullptr},
        {"key output", IDC_LVOP_RL1, 1, "dAC", "0", {"r-L="}, nullptr},
        {"control by the instrument", IDC_LVOP_ROUT1, 0, "r-L", "0", {"r-L", "r.oUt"},
         L"В режиме 'Управление от прибора' запись параметра r.oUt невозможна. "},
        {"PC control", IDC_LVOP_ROUT1, 0, "r-L", "1", {"r-L", "r.oUt="}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetOutputKind(c.outputKind);
        SetSim(c.param, c.value);
        SetWindowTextW(Item(IDC_LVOP_ROUT1_FIELD), L"0.5");
        CopyRecordText(WorkTable[vkd742::kRemoteOutput].value, "");
        ParamInfoTable[vkd742::kRemoteOutput].valueColour = ChangedColour;
        LastEditedField.buttonId = c.button;
        BoxTexts.clear();
        sim_->Clear();
        Command(c.button, WriteOrigin);
        EXPECT_EQ(ValueRequests(), c.requests);
        if (c.box) {
            EXPECT_EQ(BoxTexts, std::vector<std::wstring>{c.box});
            EXPECT_EQ(LastEditedField.buttonId, 0);
        } else {
            EXPECT_TRUE(BoxTexts.empty());
        }
        SetSim(c.param, "1");
    }
}

// Lvin has no iLU: a sensor reads dPt, a current or voltage signal dP, in.L, in.H and Sqr;
// the branch follows the type the run's own in.t read brought.
TEST_F(Vkd741PageTest, InputReadRunFollowsTheTypeItReads)
{
    const struct {
        int cachedType;
        const char* instrumentType;
        Names expected;
    } cases[] = {
        {16, "16", {"in.t:0", "dPt:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
        {22, "22", {"in.t:0", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
        {16, "23", {"in.t:0", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
    };
    AutoReadMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrumentType);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kComm);
        KeyParamCache[vkd742::kInputType] = c.cachedType;
        SetSim("in.t", c.instrumentType);
        Show(kComm);
        sim_->Clear();
        ShowAndServe(kLvin);
        EXPECT_EQ(ValueRequests(), c.expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kLvin));
    }
}

// The group write keeps the page's values over the new type's defaults and, with auto-read,
// re-reads the setpoint limits at its end.
TEST_F(Vkd741PageTest, InputGroupWriteKeepsThePageThenRereadsTheSetpointLimitsUnderAutoRead)
{
    for (uint8_t autoRead : {1, 0}) {
        SCOPED_TRACE(autoRead);
        SetPageFlags(PageReadMask, kLvin);
        Show(kLvin);
        Select(IDC_LVIN1_TYPE_LIST, 22);
        KeyParamCache[vkd742::kInputType] = 22;
        SetWindowTextW(Item(IDC_LVIN1_HIGH_FIELD), L"75,5");
        AutoReadMode = autoRead;
        sim_->Clear();
        RunWorker(vkd741::Init1WriteGroupThread, GroupWriteOperation);
        ServeUntilTheWorkerEnds();
        Names expected{"in.t=", "dP=", "in.L=", "in.H=", "Sqr=", "SH=", "KU=", "Fb=", "inF="};
        if (autoRead)
            expected.insert(expected.end(), {"SL.L:0", "SL.H:0", "SL.L:1", "SL.H:1"});
        EXPECT_EQ(ValueRequests(), expected);
        EXPECT_NEAR(std::stod(sim_->Get("in.H", 0)), 75.5, 0.02);
        EXPECT_EQ(Text(IDC_LVIN1_HIGH_FIELD), L"75.5");
        EXPECT_EQ(AutoReadMode, autoRead);
    }
}

// The output's calibration points go with the analogue output only; their bounds are the
// instrument's, fractions are refused before sending.
TEST_F(Vkd741PageTest, CalibrationRunsAndChecksFollowTheOutputKind)
{
    const struct {
        int outputKind;
        Names expected;
    } cases[] = {
        {1, {"wxC"}},
        {0, {"wxC", "i1-0", "i1-1"}},
    };
    AutoReadMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputKind);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kComm);
        SetOutputKind(c.outputKind);
        Show(kComm);
        sim_->Clear();
        ShowAndServe(kCalibration);
        EXPECT_EQ(ValueRequests(), c.expected);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kCalibration));
        EXPECT_EQ(Enabled(IDC_CAL_I10_FIELD), c.outputKind == 0);
        EXPECT_EQ(Enabled(IDC_CAL_I11), c.outputKind == 0);
        sim_->Clear();
        RunWorker(vkd741::CalibrationWriteGroupThread, GroupWriteOperation);
        Names written;
        for (const std::string& name : c.expected)
            written.push_back(name + "=");
        EXPECT_EQ(ValueRequests(), written);
    }

    const struct {
        const wchar_t* text;
        bool sent;
    } points[] = {{L"1500", true}, {L"12.5", false}};
    for (const auto& p : points) {
        SetWindowTextW(Item(IDC_CAL_I10_FIELD), p.text);
        BoxTexts.clear();
        sim_->Clear();
        Command(IDC_CAL_I10, WriteOrigin);
        const Names seen = ValueRequests();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "i1-0=") != seen.end(), p.sent);
        EXPECT_EQ(BoxTexts.empty(), p.sent);
        if (!p.sent && !BoxTexts.empty()) {
            EXPECT_EQ(BoxTexts[0].rfind(kFractionRefusal, 0), 0u);
        }
    }
}

// The VKD742 pages on this instrument's templates: what a template leaves out (iLU, the second
// output's points) keeps its value and attributes when the page is stored.
TEST_F(Vkd741PageTest, StoringAPageKeepsWhatItsTemplateLeavesOut)
{
    const struct {
        int page;
        int record;
    } cases[] = {
        {kLvin, vkd742::kLogicInput},
        {kCalibration, vkd742::kCurrent2Low},
        {kCalibration, vkd742::kCurrent2High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        CopyRecordText(WorkTable[c.record].value, "2");
        CopyRecordText(WorkTable[c.record].edit, "1");
        CopyRecordText(WorkTable[c.record].owner, "1");
        SetPageFlags(PageReadMask, c.page);
        Show(c.page);
        SendMessageW(CurrentPage, StorePageMsg, 0, 0);
        EXPECT_STREQ(WorkTable[c.record].value, "2");
        EXPECT_STREQ(WorkTable[c.record].edit, "1");
        EXPECT_STREQ(WorkTable[c.record].owner, "1");
    }
    EXPECT_TRUE(Requests().empty());
}

// The view of the level in force on Lvin (a sensor input): the first showing asks the rows'
// attributes (iLU, which has no lists here, at the factory level only), a later one asks nothing.
TEST_F(Vkd741PageTest, AccessViewReadsAPagesAttributesOncePerLevel)
{
    const struct {
        const char* name;
        int level;
        const char* protection;  // EdPt 0 puts the operator level in force, 1 the user level
        Names reads;
        bool heading, editLists, ownerLists;
    } cases[] = {
        {"operator", OperatorLevel, "0", {}, false, false, false},
        {"user", UserLevel, "1", {"in.t", "dPt", "SH", "KU", "Fb", "inF"}, true, true, false},
        {"factory", FactoryLevel, "7", {"in.t", "dPt", "iLU", "SH", "KU", "Fb", "inF"}, true, true, true},
    };
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvin);
    SetPageFlags(PageReadMask, kComm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::Run.CurrentAccessLevel = FactoryLevel;
        CopyRecordText(WorkTable[vkd742::kProtection].value, c.protection);
        Show(kComm);
        sim_->Clear();
        Show(kLvin);
        EXPECT_EQ(AttributeReads(), c.reads);
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        EXPECT_EQ(Visible(286), c.heading);
        for (int list : {1204, 1206, 1218, 1220, 1222, 1224}) {
            EXPECT_EQ(Visible(list), c.editLists) << list;
            EXPECT_EQ(Visible(list + 1), c.ownerLists) << list + 1;
        }
        // dP, in.L, in.H and Sqr are no rows of a sensor input.
        for (int list : {1210, 1211, 1212, 1214, 1216})
            EXPECT_FALSE(Visible(list)) << list;

        Show(kComm);
        sim_->Clear();
        Show(kLvin);
        EXPECT_TRUE(AttributeReads().empty());
    }
}

// Calibration: i1-0 and i1-1 take part with the analogue output only, i2-0 and i2-1 (no lists)
// at the factory level with the second output analogue. The page counts as read only with i2-1
// read, so otherwise each showing asks again.
TEST_F(Vkd741PageTest, CalibrationViewCountsAsReadOnlyWithTheSecondOutputsLastPoint)
{
    const struct {
        const char* name;
        int level;
        const char* protection;
        int outputKind, outputKind2;
        Names reads, readsAgain;
        bool pointLists;
    } cases[] = {
        {"user, key output", UserLevel, "1", 1, 1, {"wxC"}, {"wxC"}, false},
        {"user, analogue outputs", UserLevel, "1", 0, 0, {"wxC", "i1-0", "i1-1"}, {"wxC", "i1-0", "i1-1"}, true},
        {"factory, analogue outputs", FactoryLevel, "7", 0, 0, {"wxC", "i1-0", "i1-1", "i2-0", "i2-1"}, {}, true},
        {"factory, key output 2", FactoryLevel, "7", 0, 1, {"wxC", "i1-0", "i1-1"}, {"wxC", "i1-0", "i1-1"}, true},
        {"factory, key output 1", FactoryLevel, "7", 1, 0, {"wxC", "i2-0", "i2-1"}, {}, false},
    };
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kCalibration);
    SetPageFlags(PageReadMask, kComm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vkd742::UserAttrReadMask = 0;
        vkd742::FactoryAttrReadMask = 0;
        ::Run.CurrentAccessLevel = c.level;
        CopyRecordText(WorkTable[vkd742::kProtection].value, c.protection);
        SetOutputKind(c.outputKind);
        KeyParamCache[vkd742::kOutputKind2] = c.outputKind2;
        Show(kComm);
        sim_->Clear();
        Show(kCalibration);
        EXPECT_EQ(AttributeReads(), c.reads);
        EXPECT_TRUE(Visible(1312));
        EXPECT_EQ(Visible(1314), c.pointLists);
        EXPECT_EQ(Visible(1316), c.pointLists);
        if (c.level == FactoryLevel) {  // the factory level also disables what it hides
            EXPECT_EQ(Enabled(1314), c.pointLists);
        }

        Show(kComm);
        sim_->Clear();
        Show(kCalibration);
        EXPECT_EQ(AttributeReads(), c.readsAgain);
    }
}

// The lists each level shows on LvoP и Adu, on LvoU by output kind and DAC mode, and on Lvin
// by each parameter's own owner attribute at the user level. Nothing is read (auto-read off).
TEST_F(Vkd741PageTest, AccessViewShowsTheListsOfTheLevelAndTheRowsThatExist)
{
    const struct {
        const char* name;
        int level;
        std::vector<int> shown, hidden;
    } lvop[] = {
        {"operator", OperatorLevel, {}, {284, 285, 1194, 1195, 1202, 1203}},
        {"user", UserLevel, {284, 1194, 1202}, {285, 1195, 1203}},
        {"factory", FactoryLevel, {284, 285, 1194, 1195, 1202, 1203}, {}},
    };
    for (const auto& c : lvop) {
        SCOPED_TRACE(c.name);
        ::Run.CurrentAccessLevel = c.level;
        CopyRecordText(WorkTable[vkd742::kProtection].value, c.level == OperatorLevel ? "0" : "7");
        ShowRead(kLvop);
        for (int id : c.shown)
            EXPECT_TRUE(Visible(id)) << id;
        for (int id : c.hidden)
            EXPECT_FALSE(Visible(id)) << id;
    }

    // Factory level, analogue output regulating (dAC "o"): SL.L, SL.H, oEr, dAC, CtL and XP.
    CopyRecordText(WorkTable[vkd742::kProtection].value, "7");
    ::Run.CurrentAccessLevel = FactoryLevel;
    SetOutputKind(0);
    CopyRecordText(WorkTable[vkd742::kOutputKind].value, "0");
    CopyRecordText(WorkTable[vkd742::kDacMode].value, "1");
    KeyParamCache[vkd742::kDacMode] = 1;
    ShowRead(kLvou);
    for (int list : {1248, 1250, 1264, 1266, 1268, 1270}) {
        EXPECT_TRUE(Visible(list)) << list;
        EXPECT_TRUE(Visible(list + 1)) << list + 1;
        EXPECT_TRUE(Enabled(list)) << list;
    }
    for (int list : {1252, 1254, 1256, 1258, 1260, 1262, 1272, 1274})
        EXPECT_FALSE(Visible(list)) << list;

    // User level, a current input: the edit list of in.H follows in.H's own owner attribute.
    ::Run.CurrentAccessLevel = UserLevel;
    KeyParamCache[vkd742::kInputType] = 22;
    CopyRecordText(WorkTable[vkd742::kInputType].value, "22");
    CopyRecordText(WorkTable[vkd742::kHighLimit].owner, "0");
    ShowRead(kLvin);
    EXPECT_FALSE(Visible(1214));
    EXPECT_FALSE(Enabled(1214));
    for (int list : {1210, 1212, 1216})
        EXPECT_TRUE(Visible(list)) << list;
    EXPECT_FALSE(Visible(1206));  // dPt: no row of a current input
    EXPECT_TRUE(Requests().empty());
}

// The hint under the cursor: why a value or its edit attribute shows its colour, the mnemonic
// without a channel digit; controls that are no parameter's value or edit list change nothing.
TEST_F(Vkd741PageTest, HintTellsWhyAParameterIsColouredWithoutAChannelDigit)
{
    const wchar_t* const kUnchanged = L"before";
    const struct {
        int page;
        int control;
        int record;
        bool attribute;
        uint32_t colour;
        int code;  // the last error of that side
        const wchar_t* status;
    } hints[] = {
        {kLvin, 1023, 8, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - in.H "},
        {kLvin, 1214, 8, true, NoAnswerColour, 0, L"Нет ответа от прибора.   Атрибут параметра - in.H "},
        {kLvin, 1023, 8, false, ChangedColour, 0, L""},
        {kLvin, 1023, 8, false, ErrorColour, 6, L"Значение параметра выходит за допустимый диапазон.   Параметр - in.H "},
        {kLvin, 1022, 8, false, NoAnswerColour, 0, kUnchanged},  // the button
        {kLvin, 1215, 8, true, NoAnswerColour, 0, kUnchanged},   // the owner list
        {kLvop, 1154, 3, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - SP "},
        {kLvop, 1057, 15, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - rESt "},
        {kLvou, 1082, 27, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - XP "},
        {kComm, 1090, 30, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - Addr "},
        {kCalibration, 1316, 38, true, NoAnswerColour, 0, L"Нет ответа от прибора.   Атрибут параметра - i1-1 "},
        {kSecrecy, 1112, 43, false, NoAnswerColour, 0, L"Нет ответа от прибора.   Параметр - wtPt "},
    };
    SetOutputKind(0);
    for (const auto& h : hints) {
        SCOPED_TRACE(h.control);
        ShowRead(h.page);
        ParamInfoTable[h.record].valueColour = h.attribute ? PlainColour : h.colour;
        ParamInfoTable[h.record].editColour = h.attribute ? h.colour : PlainColour;
        ParamStatusTable[h.record][h.attribute ? AttributeSide : ValueSide] = h.code;
        linktest::StatusLog.push_back({0, kUnchanged});
        ShowParamErrorHint(Item(h.control));
        EXPECT_EQ(linktest::LastStatusText(0), h.status);
        ParamInfoTable[h.record].valueColour = ParamInfoTable[h.record].editColour = PlainColour;
        ParamStatusTable[h.record][h.attribute ? AttributeSide : ValueSide] = 0;
    }
    EXPECT_TRUE(BoxTexts.empty());
    EXPECT_TRUE(Requests().empty());
}

// Параметры секретности: this instrument's hints; EdPt puts its level in force as soon as it is
// chosen, written only under auto-write; the protections are sent as whole numbers.
TEST_F(Vkd741PageTest, SecrecyPageFollowsEdPtAtOnceAndWritesWholeNumbers)
{
    const struct {
        int control;
        const wchar_t* hint;
    } hints[] = {
        {1102, L"oFF - выключена\r\non - включена"},
        {1106, L"0 - Разрешен доступ ко всем параметрам\r\n1 - Разрешен доступ только к уставке SP\r\n"
               L"2 - Запрещен доступ ко всем параметрам"},
        {1110, L"0 - Разрешено изменение всех параметров\r\n1 - Запрещено изменение всех параметров, кроме "
               L"уставки SP\r\n2,3 - Запрещено изменение всех параметров"},
    };
    for (const auto& h : hints) {
        wchar_t text[256] = L"";
        LoadStringW(GetModuleHandleW(nullptr), h.control, text, 256);
        EXPECT_STREQ(text, h.hint);
    }

    ::Run.CurrentAccessLevel = FactoryLevel;
    ShowRead(kSecrecy);
    EXPECT_TRUE(Visible(1323));
    Choose(1104, 0);
    EXPECT_EQ(::Run.CurrentAccessLevel, OperatorLevel);
    EXPECT_STREQ(WorkTable[vkd742::kProtection].value, "0");
    for (int list : {292, 1322, 1323, 1324, 1326})
        EXPECT_FALSE(Visible(list)) << list;
    EXPECT_TRUE(ValueRequests().empty());

    AutoWriteMode = 1;
    Choose(1104, 1);
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_TRUE(Visible(292));
    EXPECT_EQ(ValueRequests(), (Names{"EdPt="}));
    EXPECT_EQ(sim_->Get("EdPt"), "1");
    AutoWriteMode = 0;

    const struct {
        const wchar_t* text;
        bool sent;
    } protections[] = {{L"2.5", false}, {L"7", true}};
    for (const auto& p : protections) {
        SetWindowTextW(Item(1112), p.text);
        BoxTexts.clear();
        sim_->Clear();
        Command(1110, WriteOrigin);
        const Names seen = ValueRequests();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "wtPt=") != seen.end(), p.sent);
        if (!p.sent) {  // the instrument alone judges a whole number's range
            ASSERT_EQ(BoxTexts.size(), 1u);
            EXPECT_EQ(BoxTexts[0].rfind(kFractionRefusal, 0), 0u);
            EXPECT_EQ(ParamStatusTable[vkd742::kWriteProtection][ValueSide], 204);
        }
    }
}

}  // namespace
