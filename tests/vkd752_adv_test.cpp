// The Adv I and Adv II pages against the simulated VKD752 on COM9: the first display's read
// and the group write in their order, the page's own refusals, and the re-reads after inP2,
// CALC and ALt.
#include "vkd752_page_host_fixture.h"

using namespace pagehosttest;

namespace {

constexpr int kAdv1 = 3;
constexpr int kAdv2 = 4;
// The page put on show between two displays of an Adv page, so that each case leaves the Adv page
// and opens it again.
constexpr int kInit1 = 1;

// A page chooses its requests from three places: the simulated instrument, the texts in WorkTable
// and the numbers in KeyParamCache. The tests here set each of them as the case needs, starting
// from the common state SetUp makes.
class AdvPageTest : public VkdPageTest {
protected:
    void SetUp() override
    {
        VkdPageTest::SetUp();
        for (const char* reset : {"tdev 0", "inP2 0", "CALC 0", "ALt 0", "LBA 0", "CntL 0", "dP:0 1", "r-S 0"})
            sim_->Command(std::string("set ") + reset);
        // The cached numbers and the table texts are zeroed together with the instrument's values,
        // so that a choice left in one of them cannot add or drop a request.
        for (int key : {4, 21, 27, 29, 30, 41, 69})
            KeyParamCache[key] = 0;
        for (int record : {4, 21, 27, 29, 30, 41, 69})
            CopyRecordText(WorkTable[record].value, "0");
        // One decimal place for input 1, as in "dP:0 1" above; with "0" here the page refuses
        // fractions in fields such as P.
        CopyRecordText(WorkTable[9].value, "1");
        sim_->Clear();
    }
    // Sets the number and the text together: a display can load the cache from the table, as the
    // last test shows for record 27, and would then undo a value set in the cache alone.
    void SetKey(int record, int value)
    {
        KeyParamCache[record] = value;
        CopyRecordText(WorkTable[record].value, std::to_string(value).c_str());
    }
};

TEST_F(AdvPageTest, Adv1FirstDisplayReadsInOrderOnce)
{
    // These eight follow in every case; only the names before them depend on the state. Stopped
    // with input 2 weighted, for example, gives 4 + 8 = 12 requests, the other two cases 1 + 8 =
    // 9.
    const Names rest = {"SL-L", "SL-H", "orEU", "Pv0", "ramP", "P", "i", "d"};
    const struct {
        const char* name;
        int running;
        const char* input2;  // the instrument's inP2 (and WorkTable's, for a run that does not read it)
        const char* formula;
        Names first;
    } cases[] = {
        {"stopped, input 2 off", 0, "0", "0", {"inP2"}},
        {"stopped, input 2 weighted", 0, "1", "0", {"inP2", "CALC", "KPV1", "KPV2"}},
        {"running, graph", 1, "1", "3", {"CALC"}},
    };
    // While running, inP2 is not asked for and the table's "1" decides that CALC is read. The
    // answer 3, a graph, then leaves out KPV1 and KPV2, which the answer 0 brings in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the reads of the case before, so that the Adv page counts as never shown; Init 1
        // is marked as read so that it has no first read of its own to make.
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kInit1);
        Show(kInit1);
        SetKey(4, c.running);
        CopyRecordText(WorkTable[29].value, c.input2);
        sim_->Set("inP2", c.input2);
        sim_->Set("CALC", c.formula);
        sim_->Clear();
        AutoReadMode = 1;
        ShowAndServe(kAdv1);
        Names expected = c.first;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(Requests(), expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kAdv1));

        // Leaving and coming back with the flag now set must send nothing.
        Show(kInit1);
        sim_->Clear();
        ShowAndServe(kAdv1);
        EXPECT_TRUE(Requests().empty());
    }
}

TEST_F(AdvPageTest, Adv2FirstDisplayReadsInOrder)
{
    // Analog outputs with LBA 5 and ALt 2 read all twelve parameters. LBA 0 drops LbAb, and ALt 0
    // drops AL-d and AL-H. Key outputs leave four, to which inP2 3 adds the output limits, LBA and
    // LbAb; external control keeps only db, vSP and the comparator's three.
    const struct {
        const char* name;
        int outputKind, control, input2;
        const char* loopBreak;
        // Set in the instrument only, so whether AL-d and AL-H are read hangs on the answer to
        // ALt, not on what the case before left in the table.
        const char* comparator;
        Names expected;
    } cases[] = {
        {"analog", 1, 0, 0, "5", "2",
         {"db", "vSP", "oL-L", "oL-H", "mvEr", "mdSt", "mvSt", "LBA", "LbAb", "ALt", "AL-d", "AL-H"}},
        {"analog, comparator off", 1, 0, 0, "0", "0", {"db", "vSP", "oL-L", "oL-H", "mvEr", "mdSt", "mvSt", "LBA", "ALt"}},
        {"keys", 0, 0, 0, "5", "2", {"db", "vSP", "mvEr", "mvSt"}},
        {"keys, valve position", 0, 0, 3, "5", "2", {"db", "vSP", "oL-L", "oL-H", "mvEr", "mvSt", "LBA", "LbAb"}},
        {"analog, external control", 1, 1, 0, "5", "2", {"db", "vSP", "ALt", "AL-d", "AL-H"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageReadMask[0] = 0;
        SetPageFlags(PageReadMask, kInit1);
        Show(kInit1);
        SetKey(69, c.outputKind);
        SetKey(27, c.control);
        SetKey(29, c.input2);
        CopyRecordText(WorkTable[41].value, c.loopBreak);
        sim_->Command(std::string("set tdev ") + std::to_string(c.outputKind));
        sim_->Set("LBA", c.loopBreak);
        sim_->Set("ALt", c.comparator);
        sim_->Clear();
        AutoReadMode = 1;
        ShowAndServe(kAdv2);
        EXPECT_EQ(Requests(), c.expected);
        ExpectPausesOfAtLeast(14);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kAdv2));
    }
}

// The group writes start no re-read while they run: inP2 and ALt are written with the rest.
TEST_F(AdvPageTest, GroupWritesWriteInOrderAndStartNoReread)
{
    AutoReadMode = 1;
    // Both pages are marked as read, so that showing them with auto-read on starts no first read
    // beside the group write.
    SetPageFlags(PageReadMask, kAdv1);
    SetPageFlags(PageReadMask, kAdv2);
    GiveEveryValueANumber();
    Show(kAdv1);
    Select(IDC_ADV1_INP2_LIST, 1);
    Select(IDC_ADV1_CALC_LIST, 1);
    // The keys match the lists just selected: with input 2 on and a weighted formula, KPV1 and
    // KPV2 belong to the group.
    SetKey(29, 1);
    SetKey(30, 1);
    sim_->Clear();
    RunWorker(vkd752::Adv1WriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(ValueRequests(), (Names{"inP2=", "CALC=", "KPV1=", "KPV2=", "SL-L=", "SL-H=", "orEU=", "Pv0=", "ramP=",
                                      "P=", "i=", "d="}));
    EXPECT_EQ(sim_->Get("inP2"), "1");
    EXPECT_EQ(sim_->Get("CALC"), "1");
    // Auto-read must be on again after the thread, or later single writes would no longer re-read
    // their dependents.
    EXPECT_EQ(AutoReadMode, 1);

    // Analog outputs, a nonzero LBA and a nonzero ALt make the Adv II group complete, with LbAb,
    // AL-d and AL-H in it.
    sim_->Command("set tdev 1");
    SetKey(69, 1);
    SetKey(41, 5);
    Show(kAdv2);
    SetWindowTextW(Item(IDC_ADV2_LBA_FIELD), L"5");
    Select(IDC_ADV2_ALT_LIST, 3);
    sim_->Clear();
    RunWorker(vkd752::Adv2WriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(ValueRequests(), (Names{"db=", "vSP=", "oL-L=", "oL-H=", "mvEr=", "mdSt=", "mvSt=", "LBA=", "LbAb=",
                                      "ALt=", "AL-d=", "AL-H="}));
    EXPECT_EQ(sim_->Get("ALt"), "3");
    EXPECT_EQ(AutoReadMode, 1);
}

TEST_F(AdvPageTest, WholeNumbersWhileInput1HasNoDecimalPlaces)
{
    // Set before the page is shown. SL-L, P and KPV1 then take whole numbers only, with a dot or a
    // comma alike, while i keeps its fraction, so of the four writes only "i=" reaches the
    // instrument.
    CopyRecordText(WorkTable[9].value, "0");
    Show(kAdv1);
    const struct {
        int button, field;
        const wchar_t* text;
    } entries[] = {
        {IDC_ADV1_SLL, IDC_ADV1_SLL_FIELD, L"12.5"},
        {IDC_ADV1_P, IDC_ADV1_P_FIELD, L"1.5"},
        {IDC_ADV1_KPV1, IDC_ADV1_KPV1_FIELD, L"0,5"},
        {IDC_ADV1_I, IDC_ADV1_I_FIELD, L"1.5"},
    };
    for (const auto& entry : entries) {
        SetWindowTextW(Item(entry.field), entry.text);
        Command(entry.button, WriteOrigin);
    }
    EXPECT_EQ(ValueRequests(), (Names{"i="}));
    EXPECT_EQ(sim_->Get("i"), "1.5");
    EXPECT_EQ(ParamInfoTable[12].valueColour, ErrorColour);
    EXPECT_EQ(ParamInfoTable[31].valueColour, ErrorColour);
}

// Both ends, 0 and 9999, are accepted; 10000 and -1 bring the range box. 12.5 lies inside the
// range but is refused as a fraction, so no range box is expected for it.
TEST_F(AdvPageTest, LoopBreakTimeIsAWholeNumberOfAtMost9999)
{
    Show(kAdv2);
    const struct {
        const wchar_t* text;
        bool written;
        bool rangeBox;
    } cases[] = {
        {L"10000", false, true}, {L"-1", false, true}, {L"9999", true, false}, {L"0", true, false},
        {L"12.5", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        // Emptied for each entry, because the comparison below expects exactly one box.
        BoxTexts.clear();
        sim_->Clear();
        SetWindowTextW(Item(IDC_ADV2_LBA_FIELD), c.text);
        Command(IDC_ADV2_LBA, WriteOrigin);
        EXPECT_EQ(ValueRequests(), c.written ? Names{"LBA="} : Names{});
        if (c.rangeBox) {
            EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{
                                    L"Значение параметра выходит за допустимый диапазон.  Параметр - LBA  "}));
        }
        if (!c.written) {
            EXPECT_EQ(ParamInfoTable[41].valueColour, ErrorColour);
        }
    }
}

TEST_F(AdvPageTest, ErrorOutputIsAWholeNumberWithKeyOutputs)
{
    Show(kAdv2);
    SetWindowTextW(Item(IDC_ADV2_MVER_FIELD), L"1.5");
    Command(IDC_ADV2_MVER, WriteOrigin);
    EXPECT_TRUE(ValueRequests().empty());

    sim_->Command("set tdev 1");
    // The field still holds 1.5 and the page is not shown again, so the cached output kind alone
    // turns the refusal into a write.
    KeyParamCache[69] = 1;
    Command(IDC_ADV2_MVER, WriteOrigin);
    EXPECT_EQ(ValueRequests(), (Names{"mvEr="}));
    EXPECT_EQ(sim_->Get("mvEr"), "1.5");
}

TEST_F(AdvPageTest, WrittenInput2FunctionAndFormulaRereadTheirDependents)
{
    AutoReadMode = 1;
    SetPageFlags(PageReadMask, kAdv1);
    Show(kAdv1);
    Choose(IDC_ADV1_INP2_LIST, 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_ADV1_CALC)));  // the formula follows the list at once
    sim_->Clear();
    Command(IDC_ADV1_INP2, WriteOrigin);
    // The re-reads run in a worker after the command, so the requests are complete only once it
    // has ended.
    ServeUntilTheWorkerEnds();
    // Input 2 switched to weighted brings in the formula, both weights, the setpoint limits and
    // diS2 and diS3, in this order; inP2 itself is not read back.
    EXPECT_EQ(ValueRequests(), (Names{"inP2=", "CALC", "KPV1", "KPV2", "SL-L", "SL-H", "diS2", "diS3"}));
    const std::vector<LineRequest> requests = LineRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_GE(requests[2].at - requests[2].previousReplyAt, 740.0);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_ADV1_INP2)));

    Select(IDC_ADV1_CALC_LIST, 3);
    sim_->Clear();
    Command(IDC_ADV1_CALC, WriteOrigin);
    ServeUntilTheWorkerEnds();
    EXPECT_EQ(ValueRequests(), (Names{"CALC=", "CALC"}));  // a graph: no weights
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_ADV1_KPV1)));
}

TEST_F(AdvPageTest, WrittenComparatorLogicRereadsThresholdAndHysteresisWhenSet)
{
    sim_->Command("set tdev 1");
    SetKey(69, 1);
    SetPageFlags(PageReadMask, kAdv2);
    // The re-read needs both a nonzero logic and auto-read: logic 2 with auto-read off sends the
    // write alone, just as logic 0 does with it on.
    const struct {
        int logic;
        uint8_t autoRead;
        Names expected;
    } cases[] = {
        {2, 1, {"ALt=", "AL-d", "AL-H"}},
        {0, 1, {"ALt="}},
        {2, 0, {"ALt="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logic);
        AutoReadMode = c.autoRead;
        Show(kAdv2);
        Select(IDC_ADV2_ALT_LIST, c.logic);
        sim_->Clear();
        Command(IDC_ADV2_ALT, WriteOrigin);
        ServeUntilTheWorkerEnds();
        EXPECT_EQ(ValueRequests(), c.expected);
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_ADV2_ALT)));
        // The AL-d button follows the written logic even when auto-read is off, as in the third
        // case.
        EXPECT_EQ(IsWindowEnabled(Item(IDC_ADV2_ALD)), c.logic != 0);
    }
}

// The control mode has no list on any page: Adv I takes it from the configuration.
TEST_F(AdvPageTest, Adv1TakesTheControlModeFromTheConfiguration)
{
    // Table and cache disagree on purpose: only a display that loads the key from the table can
    // turn the cached 0 into 1.
    CopyRecordText(WorkTable[27].value, "1");
    KeyParamCache[27] = 0;
    Show(kAdv1);
    EXPECT_EQ(KeyParamCache[27], 1);
}

}  // namespace
