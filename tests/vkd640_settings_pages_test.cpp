// The VKD640's Adv I, Adv II, Comm, calibration, secrecy and SELF pages against the simulated
// VKD640: their read runs by the run state, control mode, loop-break time and output kinds, the
// checks they make before sending, and what a choice in a list changes at once.
#include "link/identification.h"
#include "vkd640_identification.h"
#include "shell/app/access_levels.h"
#include "shell/pages/value_fields.h"
#include "vkd640_settings_fixture.h"

using namespace vkd640test;
using namespace vkd640;

namespace {

// Both texts are only the beginnings of the messages: the tests look for them at position 0 with
// rfind, so whatever the box adds after them is free. The trailing spaces are part of the
// comparison.
constexpr wchar_t kFractionRefusal[] = L"Значение параметра должно быть целочисленным. ";
constexpr wchar_t kRangeRefusal[] = L"Значение параметра выходит за допустимый диапазон.  Параметр - ";

using Adv1PageTest = SettingsPageTest;
using Adv2PageTest = SettingsPageTest;
using CommPageTest = SettingsPageTest;
using CalibrationPageTest = SettingsPageTest;
using SecrPageTest = SettingsPageTest;
using SelfPageTest = SettingsPageTest;

// The run state decides whether CntL is asked for, the control mode which group follows. Run state
// 1 with mode 1, for example, gives vSP, HYSt, onSt and onEr with no CntL, so there the cached
// mode alone picks the group.
TEST_F(Adv1PageTest, ReadRunReadsControlModeOnlyWhileStoppedAndThenTheModesGroup)
{
    const struct {
        int runState, controlMode;
        Names requests;
    } cases[] = {
        {0, 0, {"vSP", "CntL", "P", "i", "d", "db"}},
        {1, 0, {"vSP", "P", "i", "d", "db"}},
        {0, 1, {"vSP", "CntL", "HYSt", "onSt", "onEr"}},
        {1, 1, {"vSP", "HYSt", "onSt", "onEr"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runState * 10 + c.controlMode);
        SetKey(kRunStop, c.runState);
        SetKey(kControlMode, c.controlMode);
        // The simulator must hold the same mode as the cache: while stopped, the run reads CntL
        // and goes on with the group of the value it received.
        sim_->Set("CntL", std::to_string(c.controlMode));
        // A page whose bit is already set is not read again, so the mask is zeroed before each
        // case. The last check of the test relies on the same rule: with the bit left set by the
        // fourth case, showing the page once more sends nothing.
        PageReadMask[0] = 0;
        sim_->Clear();
        ShowPage(kAdv1PageType);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(Usable(IDC_ADV1_HYST_FIELD), c.controlMode == 1);
        EXPECT_EQ(Usable(IDC_ADV1_P_FIELD), c.controlMode == 0);
    }
    sim_->Clear();
    ShowPage(kAdv1PageType);
    EXPECT_TRUE(Requests().empty());
}

// Offline, the choice alone must update KeyParamCache and swap the enabled groups, with no request
// sent. Once connected, a single read of CntL returns 0 and must undo the choice both in the list
// and in the groups.
TEST_F(Adv1PageTest, ChoosingAModeSwitchesTheGroupsAtOnceAndAReadSwitchesThemBack)
{
    ::Run.DeviceDisconnected = 1;
    MakePage(IDD_ADV1_PAGE, Adv1PageDlgProc);
    ASSERT_TRUE(Usable(IDC_ADV1_P));
    Choose(IDC_ADV1_CNTL_LIST, 1);  // "onoF"
    EXPECT_EQ(KeyParamCache[kControlMode], 1);
    for (int id : {IDC_ADV1_HYST, IDC_ADV1_HYST_FIELD, IDC_ADV1_ONST_LIST, IDC_ADV1_ONER_LIST})
        EXPECT_TRUE(Usable(id)) << id;
    for (int id : {IDC_ADV1_P, IDC_ADV1_I_FIELD, IDC_ADV1_D_FIELD, IDC_ADV1_DB})
        EXPECT_FALSE(Usable(id)) << id;
    EXPECT_TRUE(Requests().empty());

    ::Run.DeviceDisconnected = 0;
    sim_->Set("CntL", "0");
    Command(IDC_ADV1_CNTL, ReadOrigin);
    EXPECT_EQ(Selection(IDC_ADV1_CNTL_LIST), 0);
    EXPECT_TRUE(Usable(IDC_ADV1_P_FIELD));
    EXPECT_FALSE(Usable(IDC_ADV1_HYST_FIELD));
}

// The connected start's reads end with the control mode: the regulation pages on show follow the
// mode the instrument reports, not the one the file held.
TEST_F(Adv1PageTest, StartUpReadOfTheControlModeSwitchesTheModesGroups)
{
    SetIdentificationModel(&vkd640::IdentificationData);
    const struct {
        int pageTemplate;
        DLGPROC procedure;
        int pidControl, onOffControl;  // a control of each group on that page (0: none)
    } pages[] = {
        {IDD_ADV1_PAGE, Adv1PageDlgProc, IDC_ADV1_P_FIELD, IDC_ADV1_HYST_FIELD},
        {IDD_ADV2_PAGE, Adv2PageDlgProc, IDC_ADV2_OLL_FIELD, 0},
    };
    for (const auto& page : pages) {
        for (int controlMode : {0, 1}) {
            SCOPED_TRACE(std::to_string(page.pageTemplate) + " CntL " + std::to_string(controlMode));
            // The cache starts with the opposite mode (1 when the instrument holds 0), so the
            // groups can only come out right if the value read replaces it and the page on show is
            // updated.
            SetKey(kControlMode, 1 - controlMode);
            ::Run.DeviceDisconnected = 1;
            MakePage(page.pageTemplate, page.procedure);
            ::Run.DeviceDisconnected = 0;
            sim_->Set("CntL", std::to_string(controlMode));
            ASSERT_EQ(ReadOutputKindAndDecimalPoints(page_), 0);
            EXPECT_EQ(KeyParamCache[kControlMode], controlMode);
            EXPECT_EQ(Usable(page.pidControl), controlMode == 0);
            if (page.onOffControl) {
                EXPECT_EQ(Usable(page.onOffControl), controlMode == 1);
            }
        }
    }
}

// Mode 1 sends nothing even though the instrument holds a loop-break time of 5. In mode 0 the
// reply to LBA decides within the same run whether LbAb is asked for: "0" skips it, "5" puts it
// between LBA and ramP.
TEST_F(Adv2PageTest, ReadRunReadsNothingInOnOffModeAndTheBandOnlyWithALoopBreakTime)
{
    const struct {
        int controlMode;
        const char* loopBreakTime;
        Names requests;
    } cases[] = {
        {1, "5", {}},
        {0, "0", {"oL-L", "oL-H", "orL", "mvEr", "mdSt", "mvSt", "LBA", "ramP"}},
        {0, "5", {"oL-L", "oL-H", "orL", "mvEr", "mdSt", "mvSt", "LBA", "LbAb", "ramP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loopBreakTime);
        SetKey(kControlMode, c.controlMode);
        // The cached time is 0 in every case, so the LbAb request of the last case can only come
        // from the LBA value just read.
        SetKey(kLoopBreakTime, 0);
        sim_->Set("LBA", c.loopBreakTime);
        PageReadMask[0] = 0;
        sim_->Clear();
        ShowPage(kAdv2PageType);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(PageReadMask[0] & 0x10, 0x10);  // read, even with nothing to read
    }
}

// 9999 and 10000 stand on either side of the upper limit, 0 and -1 of the lower. A fraction such
// as 12.5 lies within the range and is refused with its own message.
TEST_F(Adv2PageTest, LoopBreakTimeIsAWholeNumberUpTo9999CheckedBeforeSending)
{
    const struct {
        const wchar_t* text;
        bool sent;
        const wchar_t* refusal;
    } cases[] = {
        {L"0", true, nullptr},
        {L"9999", true, nullptr},
        {L"10000", false, kRangeRefusal},
        {L"-1", false, kRangeRefusal},
        {L"12.5", false, kFractionRefusal},
    };
    MakePage(IDD_ADV2_PAGE, Adv2PageDlgProc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sim_->Clear();
        boxes_.texts.clear();
        SetText(IDC_ADV2_LBA_FIELD, c.text);
        Command(IDC_ADV2_LBA, WriteOrigin);
        // The Attr request goes out before the value is checked, so a refused value still leaves
        // one request; only the LBA= write is held back.
        EXPECT_EQ(Requests(), c.sent ? (Names{"Attr", "LBA="}) : (Names{"Attr"}));
        if (c.refusal) {
            ASSERT_EQ(boxes_.texts.size(), 1u);
            EXPECT_EQ(boxes_.texts[0].rfind(c.refusal, 0), 0u) << boxes_.texts[0];
            EXPECT_EQ(ParamInfoTable[kLoopBreakTime].valueColour, ErrorColour);
        } else {
            EXPECT_TRUE(boxes_.texts.empty());
        }
    }
}

// The band's state hangs on the time that was written, not on the text in the field. Typing 0 over
// 5 leaves the band usable; the write of 0 then disables its field and hides its edit attribute.
TEST_F(Adv2PageTest, LoopBreakBandFollowsLoopBreakTimeOnceWrittenNotWhileTyped)
{
    SetKey(kLoopBreakTime, 5);
    MakePage(IDD_ADV2_PAGE, Adv2PageDlgProc);
    ASSERT_TRUE(Usable(IDC_ADV2_LBAB_FIELD));
    SetText(IDC_ADV2_LBA_FIELD, L"0");
    EXPECT_TRUE(Usable(IDC_ADV2_LBAB_FIELD));
    Command(IDC_ADV2_LBA, WriteOrigin);
    EXPECT_FALSE(Usable(IDC_ADV2_LBAB_FIELD));
    EXPECT_FALSE(Shown(IDC_ADV2_LBAB_EDIT_ATTR));
}

// Showing the page reads four values without their attributes, while a single write first asks for
// the attribute of its parameter.
TEST_F(CommPageTest, ReadRunReadsTheFourAndASingleWriteIsAppliedAndFollowed)
{
    ShowPage(kCommPageType);
    EXPECT_EQ(Requests(), (Names{"Addr", "A.LEn", "bPS", "rSdL"}));
    EXPECT_EQ(PageReadMask[0] & 0x20, 0x20);

    // rSdL beyond 1..45 is refused before sending; within, the write is followed by APLY.
    sim_->Clear();
    SetText(IDC_COMM_RSDL_FIELD, L"46");
    Command(IDC_COMM_RSDL, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr"}));
    // Drops the Attr request left by the refused 46; otherwise the next list would begin with two
    // of them.
    sim_->Clear();
    SetText(IDC_COMM_RSDL_FIELD, L"45");
    Command(IDC_COMM_RSDL, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "rSdL=", "APLY"}));
}

// wXC is read in every case, and each output whose kind is 1 adds its own two points, output 1
// first. The kinds come from the cache set here; the run does not ask for them.
TEST_F(CalibrationPageTest, ReadRunReadsThePointsOfTheCalibratedOutputsOnly)
{
    const struct {
        int output1, output2;
        Names requests;
    } cases[] = {
        {0, 0, {"wXC"}},
        {1, 0, {"wXC", "i1-0", "i1-1"}},
        {0, 1, {"wXC", "i2-0", "i2-1"}},
        {1, 1, {"wXC", "i1-0", "i1-1", "i2-0", "i2-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output1 * 10 + c.output2);
        SetKey(kOutput1Kind, c.output1);
        SetKey(kOutput2Kind, c.output2);
        PageReadMask[0] = 0;
        sim_->Clear();
        ShowPage(kCalibrationPageType);
        EXPECT_EQ(Requests(), c.requests);
        // The points of a key output are off, as after "Новый" or a bulk run.
        for (int id : {IDC_CAL_I10, IDC_CAL_I10_FIELD}) EXPECT_EQ(Usable(id), c.output1 == 1) << id;
        for (int id : {IDC_CAL_I21, IDC_CAL_I21_FIELD}) EXPECT_EQ(Usable(id), c.output2 == 1) << id;
    }
}

// Both a dot and a comma count as a decimal separator, so 512.5 and 512,5 must be refused alike,
// after the attribute request and before any write.
TEST_F(CalibrationPageTest, PointsAreSentAsWholeNumbersOnlyWhateverDecimalPoint)
{
    MakePage(IDD_CALIBRATION_PAGE, CalibrationPageDlgProc);
    for (const wchar_t* fraction : {L"512.5", L"512,5"}) {
        sim_->Clear();
        boxes_.texts.clear();
        SetText(IDC_CAL_I10_FIELD, fraction);
        Command(IDC_CAL_I10, WriteOrigin);
        EXPECT_EQ(Requests(), (Names{"Attr"}));
        ASSERT_EQ(boxes_.texts.size(), 1u);
        EXPECT_EQ(boxes_.texts[0].rfind(kFractionRefusal, 0), 0u);
        EXPECT_EQ(ParamInfoTable[kCurrent1Low].valueColour, ErrorColour);
    }
    sim_->Clear();
    SetText(IDC_CAL_I21_FIELD, L"2000");  // beyond the range shown: the instrument's to judge
    Command(IDC_CAL_I21, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "i2-1="}));
    // The value is read back from the simulator to show that 2000 arrived unchanged, not clipped
    // to the range on show.
    EXPECT_EQ(std::stod(sim_->Get("i2-1")), 2000.0);
}

// The list drives the access level directly: item 0 stores "0" and gives OperatorLevel, item 1
// gives UserLevel back.
TEST_F(SecrPageTest, ChoosingProtectionOffTakesTheOperatorLevelAtOnceEvenOffline)
{
    ::Run.DeviceDisconnected = 1;
    // Protection starts on, so that ApplyAccessLevel yields UserLevel and the first choice is a
    // real change of level.
    CopyRecordText(WorkTable[kProtection].value, "1");
    MakePage(IDD_SECR_PAGE, SecrPageDlgProc);
    ::ApplyAccessLevel();
    ASSERT_EQ(::Run.CurrentAccessLevel, UserLevel);
    Choose(IDC_SECR_EDPT_LIST, 0);  // "oFF"
    EXPECT_EQ(::Run.CurrentAccessLevel, OperatorLevel);
    EXPECT_STREQ(WorkTable[kProtection].value, "0");
    Choose(IDC_SECR_EDPT_LIST, 1);  // "on"
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    EXPECT_TRUE(Requests().empty());
}

// One request is expected, without an attribute read, and bit 0x80 then marks the page as read.
TEST_F(SecrPageTest, ReadRunReadsProtectionAlone)
{
    ShowPage(kSecrPageType);
    EXPECT_EQ(Requests(), (Names{"EdPt"}));
    EXPECT_EQ(PageReadMask[0] & 0x80, 0x80);
}

// One order serves both directions: the group write sends the same nine names, each with "=".
// Neither direction asks for Attr, unlike the single writes on the other pages.
TEST_F(SelfPageTest, ReadAndGroupWriteDriveTheNineParametersInOrderWithoutChecks)
{
    const Names order{"Pv_1", "Pv_2", "tA_1", "tA_2", "mv_1", "mv_2", "vSP_", "kPv0", "koF"};
    ShowPage(kSelfPageType);
    EXPECT_EQ(Requests(), order);

    sim_->Clear();
    // Two fields are changed, yet the group write must send all nine, the other seven with what
    // the read left in them.
    SetText(IDC_SELF_FIELD_OF(IDC_SELF_KPV0), L"2500");
    SetText(IDC_SELF_FIELD_OF(IDC_SELF_KOF), L"0.1");
    RunWorker(SelfWriteGroupThread, WriteOrigin);
    Names written;
    for (const std::string& name : order) written.push_back(name + "=");
    EXPECT_EQ(Requests(), written);
    EXPECT_EQ(std::stod(sim_->Get("kPv0")), 2500.0);
    // 0.1 has no exact binary form, so it is compared with a tolerance, while 2500 is compared
    // exactly.
    EXPECT_NEAR(std::stod(sim_->Get("koF")), 0.1, 1e-4);
}

}  // namespace
