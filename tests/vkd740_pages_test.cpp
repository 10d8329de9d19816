// The VKD740's pages in the page host against the simulated VKD740 on COM29: the LvoP и Adu
// page of the two measured channels, the calibration page, and the meter's own re-reads that
// the input pages start after a type, decimal point or logic-unit input changed.
#include "page_host_fixture.h"

#include "io_pages.h"
#include "link/link_state.h"
#include "resources/vkd742/page_ids.h"
#include "vkd740_page_procs.h"
#include "vkd740_link_model.h"
#include "vkd740_pages.h"
#include "vkd742_records.h"

using namespace pagehosttest;

namespace {

constexpr int kLvop = 0;
constexpr int kLvin1 = 1;
constexpr int kLvin2 = 2;
constexpr int kComm = 3;
constexpr int kCalibration = 4;

class Vkd740PageTest : public PageHostTest {
protected:
    Vkd740PageTest() : PageHostTest(29, vkd740::Pages, vkd740::UseLinkModel) {}

    void SetUp() override
    {
        PageHostTest::SetUp();
        for (const char* reset : {"in.t:0 16", "in.t:1 16", "dP:0 1", "dP:1 1", "iLU:0 0", "iLU:1 1"})
            sim_->Command(std::string("set ") + reset);
        for (int record = 1; record < kRecordCount; ++record) {
            CopyRecordText(WorkTable[record].value, "0");
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        for (int record : {vkd742::kInputType, vkd742::kInputType2})
            CopyRecordText(WorkTable[record].value, "16");
        for (int record : {vkd742::kDecimalPoint, vkd742::kDecimalPoint2})
            CopyRecordText(WorkTable[record].value, "1");
        CopyRecordText(WorkTable[vkd742::kProtection].value, "7");  // the level stays as the test sets it
        KeyParamCache[vkd742::kInputType] = KeyParamCache[vkd742::kInputType2] = 16;
        vkd742::InputTypeWritten = 0;
        sim_->Clear();
    }

    // The value requests, "@N" appended to those sent to another address than the base.
    Names ValueRequestsWithAddress()
    {
        Names names;
        for (const SimRequest& request : ReceivedRequests(*sim_)) {
            if (request.name == "Attr")
                continue;
            std::string name = request.NameWithReadIndex();
            if (request.decoded && !request.read && request.dataLength > 0)
                name += "=";
            if (request.decoded && request.address != kSimAddress)
                name += "@" + std::to_string(request.address);
            names.push_back(name);
        }
        return names;
    }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
};

// Channel 2's values are answered on the network address + 1, without an index; the group
// write has only rESt to send.
TEST_F(Vkd740PageTest, LvopReadsBothChannelsAndWritesOnlyTheReturnTime)
{
    AutoReadMode = 1;
    ShowAndServe(kLvop);
    EXPECT_EQ(ValueRequestsWithAddress(), (Names{"PV", "LuPV", "PV@2", "LuPV@2", "rESt"}));
    ExpectPausesOfAtLeast(14);
    EXPECT_TRUE(PageFlagsSet(PageReadMask, kLvop));

    SetWindowTextW(Item(IDC_LVOP_REST_FIELD), L"30");
    sim_->Clear();
    RunWorker(vkd740::LvopWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(ValueRequestsWithAddress(), (Names{"rESt="}));
    EXPECT_EQ(sim_->Get("rESt", 0), "30");
}

// Without an instrument the meter's page leaves its measured-value buttons usable.
TEST_F(Vkd740PageTest, MeasuredValueButtonsStayUsableWithoutTheInstrument)
{
    ::Run.DeviceDisconnected = 1;
    Show(kLvop);
    for (int button : {IDC_LVOP_PV1, IDC_LVOP_LUPV1, IDC_LVOP_PV2, IDC_LVOP_LUPV2})
        EXPECT_TRUE(Enabled(button)) << button;
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Vkd740PageTest, CalibrationRunsTransferTheCompensationSwitchOnly)
{
    AutoReadMode = 1;
    KeyParamCache[vkd742::kOutputKind] = 0;
    ShowAndServe(kCalibration);
    EXPECT_EQ(ValueRequests(), (Names{"wxC"}));
    EXPECT_TRUE(PageFlagsSet(PageReadMask, kCalibration));
    sim_->Clear();
    RunWorker(vkd740::CalibrationWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(ValueRequests(), (Names{"wxC="}));
}

// The calibration page counts as read, at either level, only together with i2-1: with a key
// output 2 every showing reads wxC's attribute again, with analog outputs the first alone
// reads all five.
TEST_F(Vkd740PageTest, CalibrationAttributesCountAsReadOnlyWithTheSecondOutputsLastPoint)
{
    const struct {
        const char* why;
        int level;
        int outputKind[2];
        size_t firstReads, laterReads;
    } cases[] = {
        {"user level, key outputs", UserLevel, {1, 1}, 1, 1},
        {"user level, analog outputs", UserLevel, {0, 0}, 5, 0},
        {"user level, analog output 1 only", UserLevel, {0, 1}, 3, 3},
        {"factory level, key outputs", FactoryLevel, {1, 1}, 1, 1},
        {"factory level, analog outputs", FactoryLevel, {0, 0}, 5, 0},
    };
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kCalibration);
    Show(kCalibration);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        vkd742::UserAttrReadMask = vkd742::FactoryAttrReadMask = 0;
        ::Run.CurrentAccessLevel = c.level;
        KeyParamCache[vkd742::kOutputKind] = c.outputKind[0];
        KeyParamCache[vkd742::kOutputKind2] = c.outputKind[1];
        for (size_t expected : {c.firstReads, c.laterReads}) {
            sim_->Clear();
            vkd740::ApplyPageAccessLevel();
            const Names requests = Requests();
            EXPECT_EQ(requests.size(), expected);
            for (const std::string& request : requests)
                EXPECT_EQ(request.rfind("Attr", 0), 0u) << request;
        }
    }
}

// What the input pages re-read after a change is the meter's own set: no setpoint-limit,
// regulator or recorder values after a type or decimal point, the limits of logic unit 1 only
// after an iLU.
TEST_F(Vkd740PageTest, InputChangesRereadTheMetersDependents)
{
    const struct {
        const char* why;
        int page;
        int button;
        int listOrField;
        int listItem;            // -1: a field, its text below
        const wchar_t* text;
        Names expected;
    } cases[] = {
        {"in.t 2 to a signal", kLvin2, IDC_LVIN2_TYPE, IDC_LVIN2_TYPE_LIST, 22, L"",
         {"in.t=", "SP:1", "dP:1", "in.L:1", "in.H:1", "Sqr:1", "SH:1", "Fb:1"}},
        {"in.t 1 to a sensor", kLvin1, IDC_LVIN1_TYPE, IDC_LVIN1_TYPE_LIST, 5, L"",
         {"in.t=", "SP:0", "dPt:0", "SH:0", "Fb:0"}},
        {"dP 1", kLvin1, IDC_LVIN1_DP, IDC_LVIN1_DP_FIELD, -1, L"2",
         {"dP=", "SP:0", "in.L:0", "in.H:0", "SH:0", "Fb:0"}},
        {"dP 2", kLvin2, IDC_LVIN2_DP, IDC_LVIN2_DP_FIELD, -1, L"2",
         {"dP=", "SP:1", "in.L:1", "in.H:1", "SH:1", "Fb:1"}},
        {"iLU 2", kLvin2, IDC_LVIN2_ILU, IDC_LVIN2_ILU_LIST, 2, L"", {"iLU=", "SL.L:0", "SL.H:0"}},
    };
    AutoReadMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetPageFlags(PageReadMask, c.page);
        Show(c.page);
        if (c.listItem >= 0)
            Select(c.listOrField, c.listItem);
        else
            SetWindowTextW(Item(c.listOrField), c.text);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        ServeUntilTheWorkerEnds();
        EXPECT_EQ(ValueRequests(), c.expected);
        ExpectPausesOfAtLeast(14, 3);
        EXPECT_TRUE(Enabled(c.listOrField));
    }
    // The type written from the page shows the written colour once the re-read has ended.
    EXPECT_EQ(ParamInfoTable[vkd742::kInputType].valueColour, WrittenColour);
}

// At the user level the type re-read brings each value's edit attribute too, into its list.
TEST_F(Vkd740PageTest, TypeRereadAtTheUserLevelReadsTheAttributesIntoTheLists)
{
    ::Run.CurrentAccessLevel = UserLevel;
    AutoReadMode = 1;
    sim_->SetAttr("dPt:0", false, true);
    SetPageFlags(PageReadMask, kLvin1);
    Show(kLvin1);
    Select(IDC_LVIN1_TYPE_LIST, 5);
    sim_->Clear();
    Command(IDC_LVIN1_TYPE, WriteOrigin);
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(Requests(), (Names{"Attr", "in.t=", "SP:0", "Attr", "dPt:0", "Attr", "SH:0", "Attr", "Fb:0", "Attr"}));
    EXPECT_STREQ(WorkTable[vkd742::kDisplayPrecision].edit, "0");
    EXPECT_EQ(SendMessageW(Item(IDC_LVIN1_DPT_EDIT_ATTR), CB_GETCURSEL, 0, 0), 0);
}

// A cached type that is neither a sensor nor a signal re-reads only what every type has.
TEST_F(Vkd740PageTest, TypeRereadOfATypeOutsideTheListReadsWhatEveryTypeHas)
{
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kLvin2);
    Show(kLvin2);
    KeyParamCache[vkd742::kInputType2] = 30;
    sim_->Clear();
    RunWorker(vkd742::InputRereads.type[1], ReadAllOperation);
    EXPECT_EQ(ValueRequests(), (Names{"SP:1", "SH:1", "Fb:1"}));
}

// The input pages' group write ends with the meter's setpoint-limit re-read.
TEST_F(Vkd740PageTest, InputGroupWriteEndsWithTheMetersSetpointLimitsReread)
{
    SetPageFlags(PageReadMask, kLvin2);
    Show(kLvin2);
    AutoReadMode = 1;
    sim_->Clear();
    RunWorker(vkd742::Lvin2WriteGroupThread, GroupWriteOperation);
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"in.t=", "dPt=", "iLU=", "SH=", "KU=", "Fb=", "inF=", "SL.L:0", "SL.H:0"}));
}

}  // namespace
