// The VKD741's pages in the page host against the simulated VKD741 on COM27: the LvoP и Adu
// page's runs, checks before a write and remote-control interlocks, the Lvin page's runs by
// input type, and the calibration page's runs by output kind.
#include "page_host_fixture.h"

#include <algorithm>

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
constexpr int kCalibration = 4;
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
        if (!p.sent && !BoxTexts.empty())
            EXPECT_EQ(BoxTexts[0].rfind(kFractionRefusal, 0), 0u);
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

}  // namespace
