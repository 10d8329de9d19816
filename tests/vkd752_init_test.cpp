// The Init 1 and Init 2 pages against the simulated VKD752 on COM9: the first display's read
// and the group write in their order and pauses, the sensor type's defaults, and the re-reads
// and reformatting that follow a sensor type or a decimal point.
#include "vkd752_page_host_fixture.h"

#include <cstdlib>

using namespace pagehosttest;

namespace {

constexpr int kInit1 = 1;
constexpr int kInit2 = 2;
constexpr int kAdv1 = 3;

class InitPageTest : public VkdPageTest {
protected:
    void SetUp() override
    {
        VkdPageTest::SetUp();
        for (const char* reset : {"in.t:0 16", "in.t:1 16", "dP:0 1", "dP:1 1", "tdev 0", "inP2 0", "ALt 0"})
            sim_->Command(std::string("set ") + reset);
        for (int key : {7, 108, 21, 25, 27, 29, 30, 69})
            KeyParamCache[key] = 0;
        CopyRecordText(WorkTable[9].value, "1");
        CopyRecordText(WorkTable[110].value, "1");
        sim_->Clear();
    }

    // The re-read disables its trigger while it runs.
    bool BecomesDisabled(int id)
    {
        ServeMessagesUntil([&] { return !IsWindowEnabled(Item(id)); }, std::chrono::seconds(2));
        return !IsWindowEnabled(Item(id));
    }

};

TEST_F(InitPageTest, FirstDisplayReadsThePageInOrderOnceAndTheSecondDisplayReadsNothing)
{
    const struct {
        const char* type;  // the instrument's sensor type (list index)
        Names expected;
    } cases[] = {
        {"5", {"in.t:0", "dPt:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
        {"22", {"in.t:0", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "KU:0", "Fb:0", "inF:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kAdv1);
        sim_->Set("in.t", 0, c.type);
        sim_->Clear();
        AutoReadMode = 1;
        ShowAndServe(kInit1);
        EXPECT_EQ(Requests(), c.expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_EQ(Selection(IDC_INIT1_TYPE_LIST), std::atoi(c.type));
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kInit1));

        Show(kAdv1);
        sim_->Clear();
        ShowAndServe(kInit1);
        EXPECT_TRUE(Requests().empty());
    }
}

TEST_F(InitPageTest, Input2IsReadOnlyWhileInUse)
{
    SetPageFlags(PageReadMask, kAdv1);
    AutoReadMode = 1;
    KeyParamCache[29] = 0;
    ShowAndServe(kInit2);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(PageFlagsSet(PageReadMask, kInit2));

    PageReadMask[0] = 0;
    SetPageFlags(PageReadMask, kAdv1);
    Show(kAdv1);
    KeyParamCache[29] = 1;
    sim_->Set("in.t", 1, "24");
    sim_->Clear();
    ShowAndServe(kInit2);
    EXPECT_EQ(Requests(), (Names{"in.t:1", "dP:1", "in.L:1", "in.H:1", "Sqr:1", "SH:1", "KU:1", "Fb:1", "inF:1"}));
    ExpectPausesOfAtLeast(14);
}

// The group write keeps the page's values (no type defaults after its in.t), and re-reads the
// setpoint limits at its end when auto-read is on.
TEST_F(InitPageTest, GroupWriteWritesThePageInOrderThenRereadsTheSetpointLimits)
{
    GiveEveryValueANumber();
    Show(kInit1);
    Select(IDC_INIT1_TYPE_LIST, 22);
    SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
    Select(IDC_INIT1_TYPE_LIST, 22);
    KeyParamCache[7] = 22;
    SetWindowTextW(Item(IDC_INIT1_DP_FIELD), L"2");
    SetWindowTextW(Item(IDC_INIT1_LOW_FIELD), L"-5,25");
    SetWindowTextW(Item(IDC_INIT1_HIGH_FIELD), L"75.5");
    sim_->Clear();
    AutoReadMode = 1;
    RunWorker(vkd752::Init1WriteGroupThread, GroupWriteOperation);

    EXPECT_EQ(ValueRequests(), (Names{"in.t=", "dP=", "in.L=", "in.H=", "Sqr=", "SH=", "KU=", "Fb=", "inF=",
                                      "SL-L", "SL-H"}));
    EXPECT_EQ(sim_->Get("in.t", 0), "22");
    EXPECT_EQ(sim_->Get("in.L", 0), "-5.25");
    EXPECT_EQ(sim_->Get("in.H", 0), "75.5");
    EXPECT_STREQ(WorkTable[10].value, "-5.25");
    EXPECT_EQ(AutoReadMode, 1);  // back after the run
    EXPECT_EQ(ParamInfoTable[7].valueColour, WrittenColour);
}

// The type's factory values whatever the type; what depends on the decimal point is printed
// with it when the instrument cannot be asked.
TEST_F(InitPageTest, ChoosingASensorTypeLoadsItsDefaultsAndReformatsWithoutTheInstrument)
{
    const struct {
        int record;
        const char* before;
        const char* after;
    } table[] = {
        {3, "25", "25.0"},     {9, "3", "1"},           {10, "5.000", "0.0"},   {11, "7.000", "100.0"},
        {12, "1", "-199.9"},   {13, "2", "3000.0"},     {14, "1.26", "1.3"},    {17, "abc", "0.0"},
        {31, "12", "12.0"},    {34, "0.04", "0.0"},     {26, "7.77", "7.8"},    {42, "10", "10.0"},
        {22, "-3", "-3.0"},    {23, "2.25", "2.2"},     {15, "1.5", "1.5"},     {32, "100", "100"},
        {110, "3", "3"},       {111, "5.000", "5.000"},
    };
    ::Run.DeviceDisconnected = 1;
    Show(kInit1);
    for (const auto& row : table)
        CopyRecordText(WorkTable[row.record].value, row.before);
    SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
    ParamInfoTable[7].valueColour = ReadColour;

    Choose(IDC_INIT1_TYPE_LIST, 23);
    for (const auto& row : table)
        EXPECT_STREQ(WorkTable[row.record].value, row.after) << row.record;
    EXPECT_STREQ(WorkTable[7].value, "23");
    // The choice differs from what the instrument confirmed: marked changed after the defaults.
    EXPECT_EQ(ParamInfoTable[7].valueColour, ChangedColour);
    EXPECT_EQ(Text(IDC_INIT1_DP_FIELD), L"1");
    EXPECT_EQ(Text(IDC_INIT1_LOW_FIELD), L"0.0");
    EXPECT_EQ(Text(IDC_INIT1_SH_FIELD), L"1.3");
    // A signal: its decimal point and limits usable, the display precision not.
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_INIT1_DP)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_INIT1_DPT)));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(InitPageTest, ChoosingASensorTypeWithTheInstrumentRereadsWhatDependsOnIt)
{
    const struct {
        int type;
        int comparator;
        Names expected;
    } cases[] = {
        {3, 0, {"SP", "dPt:0", "SH:0", "Fb:0", "SL-L", "SL-H"}},
        {23, 2, {"SP", "dP:0", "in.L:0", "in.H:0", "Sqr:0", "SH:0", "Fb:0", "SL-L", "SL-H", "AL-d", "AL-H"}},
    };
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kInit1);
    Show(kInit1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        KeyParamCache[21] = c.comparator;
        CopyRecordText(WorkTable[3].value, "25");
        sim_->Clear();
        Choose(IDC_INIT1_TYPE_LIST, c.type);
        EXPECT_TRUE(BecomesDisabled(IDC_INIT1_TYPE));
        ServeUntilTheWorkerEnds();
        EXPECT_EQ(Requests(), c.expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_INIT1_TYPE)));
        EXPECT_STREQ(WorkTable[3].value, "30.0");  // the instrument's, not a reformatted "25.0"
        EXPECT_STREQ(WorkTable[7].value, std::to_string(c.type).c_str());
        // Chosen, not written: not painted as written.
        EXPECT_NE(ParamInfoTable[7].valueColour, WrittenColour);
    }
}

// dP1 written with auto-read on: the values in its units are re-read after 750 ms, the
// comparator only with analog outputs and ALt set, the graph points only in use.
TEST_F(InitPageTest, WrittenDecimalPointRereadsItsDependents)
{
    const Names common = {"SP", "in.L:0", "in.H:0", "SH:0", "Fb:0", "SL-L", "SL-H", "P", "db", "vSP", "LbAb"};
    const struct {
        const char* name;
        int outputKind, comparator, input2, formula, points;
        Names extra;
    } cases[] = {
        {"key outputs", 0, 2, 0, 0, 3, {}},
        {"analog, ALt 0", 1, 0, 0, 0, 3, {}},
        {"analog, ALt 2", 1, 2, 0, 0, 3, {"AL-d", "AL-H"}},
        {"graph, 2 points", 0, 0, 1, 3, 2, {"X:0", "Y:0", "X:1", "Y:1"}},
        {"graph, 11 points", 0, 0, 1, 3, 11, {}},
        {"no graph", 0, 0, 1, 2, 2, {}},
    };
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kInit1);
    Show(kInit1);
    Select(IDC_INIT1_TYPE_LIST, 22);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyParamCache[69] = c.outputKind;
        KeyParamCache[21] = c.comparator;
        KeyParamCache[29] = c.input2;
        KeyParamCache[30] = c.formula;
        KeyParamCache[25] = c.points;
        SetWindowTextW(Item(IDC_INIT1_DP_FIELD), L"2");
        sim_->Clear();
        Command(IDC_INIT1_DP, WriteOrigin);
        EXPECT_TRUE(BecomesDisabled(IDC_INIT1_DP_FIELD));
        ServeUntilTheWorkerEnds();
        Names expected = {"dP="};
        expected.insert(expected.end(), common.begin(), common.end());
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(ValueRequests(), expected);
        const std::vector<LineRequest> requests = LineRequests();
        ASSERT_GE(requests.size(), 3u);
        // Attr, dP=, then the first re-read 750 ms after the write's reply, 14 ms between the others.
        EXPECT_GE(requests[2].at - requests[2].previousReplyAt, 740.0);
        ExpectPausesOfAtLeast(14, 3);
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_INIT1_DP_FIELD)));
        EXPECT_EQ(sim_->Get("dP", 0), "2");
    }
}

// Written from the menu, a sensor type loads its defaults and is painted written at the end
// of its re-read; the group write's own in.t loads none.
TEST_F(InitPageTest, WrittenSensorTypeLoadsDefaultsOnlyOutsideTheGroupWrite)
{
    ::Run.DeviceDisconnected = 0;
    Show(kInit1);
    CopyRecordText(WorkTable[11].value, "55.0");
    SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
    Select(IDC_INIT1_TYPE_LIST, 24);
    Command(IDC_INIT1_TYPE, WriteOrigin);
    EXPECT_EQ(sim_->Get("in.t", 0), "24");
    EXPECT_STREQ(WorkTable[11].value, "100.0");
    EXPECT_EQ(Text(IDC_INIT1_HIGH_FIELD), L"100.0");

    SetWindowTextW(Item(IDC_INIT1_HIGH_FIELD), L"55.0");
    Select(IDC_INIT1_TYPE_LIST, 21);
    RunWorker(vkd752::Init1WriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(sim_->Get("in.t", 0), "21");
    EXPECT_EQ(sim_->Get("in.H", 0), "55");
    EXPECT_STREQ(WorkTable[11].value, "55.0");
}

TEST_F(InitPageTest, WholeNumbersOnlyForPrecisionDecimalPointAndFilterTime)
{
    Show(kInit1);
    Select(IDC_INIT1_TYPE_LIST, 22);
    SetWindowTextW(Item(IDC_INIT1_INF_FIELD), L"1.5");
    Command(IDC_INIT1_INF, WriteOrigin);
    SetWindowTextW(Item(IDC_INIT1_KU_FIELD), L"1.250");
    Command(IDC_INIT1_KU, WriteOrigin);
    EXPECT_EQ(ValueRequests(), (Names{"KU="}));
    EXPECT_EQ(ParamInfoTable[16].valueColour, ErrorColour);
}

// The decimal point is checked as it is typed: "4" is answered by the warning and the stored
// text comes back (a stored "7" first becomes "0"); an empty field is 0 and stays.
TEST_F(InitPageTest, TypedDecimalPointOutside0To3IsPutBack)
{
    CopyRecordText(WorkTable[7].value, "22");  // a signal: dP usable
    Show(kInit1);
    CopyRecordText(WorkTable[9].value, "7");
    HWND field = Item(IDC_INIT1_DP_FIELD);
    // The field procedure judges the field that has the focus: the page's window is active.
    ShowWindow(container_, SW_SHOW);
    SetForegroundWindow(container_);
    PumpMessages();
    SetFocus(field);
    ASSERT_EQ(GetFocus(), field);
    const auto type = [field](const wchar_t* text) {
        SetWindowTextW(field, text);
        SendMessageW(field, WM_KEYUP, '4', 0);
    };
    type(L"4");
    EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{L"Параметр dP1 может принимать значения только 0, 1, 2, 3  "}));
    EXPECT_STREQ(WorkTable[9].value, "0");
    EXPECT_EQ(Text(IDC_INIT1_DP_FIELD), L"0");
    type(L"");
    type(L"3");
    EXPECT_EQ(BoxTexts.size(), 1u);
    EXPECT_EQ(Text(IDC_INIT1_DP_FIELD), L"3");
}

}  // namespace
