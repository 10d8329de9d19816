// The VKD640's pages LvoP, Init I and Init II against a simulated VKD640 on COM22 (address 0):
// their read and group-write runs under the instrument's key values, the read-only and measured
// rows, the r-S menu under the additional input, the At list's refusal, the typed decimal point,
// the ranges of inF and CP, the run state read back after Ev-1, and the rules on the page on show.
#include <windows.h>

#include <algorithm>
#include <string>

#include "link/link_state.h"
#include "lvop_init_pages.h"
#include "page_fixture.h"
#include "page_ids.h"
#include "utf8.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"
#include "vkd640_rules.h"

namespace {

using namespace vkd640;
using pagetest::Names;

constexpr int kSimPort = 22;
constexpr int kSimAddress = 0;
constexpr int kStartBaud = 9600;

// The fields go in the order port, address, baud rate, link model, page set and bulk transfers,
// the same order as the bench of the access view tests.
const pagetest::PageBench kVkd640Bench{kSimPort, kSimAddress, kStartBaud, UseLinkModel, Pages, kNoBulkTransfers};

// The menu shown by a parameter button: whether it offered "Записать параметр"; nothing chosen.
int MenusShown = 0;
// Holds what the last shown menu offered and is not reset in SetUp, so it means something only
// after MenusShown has been found to be 1.
bool WriteOffered = false;
// Takes the place of TrackParamMenu, which would wait for a user. GetMenuState gives -1 for an
// item the menu does not have, so the write item counts as offered whenever the result is anything
// else. The state has to be taken here, during the call, because the write item is back in the
// menu once the command is over.
int RecordMenu(HMENU menu, int, int, HWND)
{
    ++MenusShown;
    WriteOffered = GetMenuState(menu, WriteParamCommand, MF_BYCOMMAND) != static_cast<UINT>(-1);
    return 0;
}

class Vkd640PagesTest : public pagetest::PageTestBase {
protected:
    Vkd640PagesTest() : PageTestBase(kVkd640Bench) {}

    // Puts the stored parameters into one known state after the base fixture is up: all editable,
    // the user's and in the plain colour, so that an error or changed colour seen later comes from
    // the case itself. The request log is cleared last, so it starts empty for the test body.
    void SetUp() override
    {
        PageTestBase::SetUp();
        // The attributes count as read: these cases follow the values (the access view's
        // attribute reads have cases of their own).
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
        for (int record = 1; record <= kLastParameter; ++record) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
            ParamInfoTable[record].valueColour = PlainColour;
        }
        CopyRecordText(WorkTable[kDecimalPoint].value, "1");
        for (int record : {kRunStop, kAutotune, kControlMode, kEventOutput, kAlarmType})
            CopyRecordText(WorkTable[record].value, "0");
        // Key values exist twice, as text in WorkTable and as a number in KeyParamCache. The read
        // runs and the enabling rules go by the cached number, so it is set directly. Kind 1 gives
        // the second output its An-L and An-H rows, and type 16 lies below 21, where the signal
        // inputs begin.
        KeyParamCache[kControlMode] = 0;
        KeyParamCache[kOutput2Kind] = 1;
        KeyParamCache[kInputType] = 16;
        SetParamMenuTracker(RecordMenu);
        MenusShown = 0;
        sim_->Clear();
    }
    void TearDown() override
    {
        // The tracker outlives the test object, so the real one is put back before the base
        // fixture is taken down.
        SetParamMenuTracker(TrackParamMenu);
        PageTestBase::TearDown();
    }

    // The value requests seen, the attribute requests left out.
    Names ValueRequests()
    {
        // A read is logged under the bare mnemonic and a write with "=" after it, so "SP" and
        // "SP=" stay distinct here. std::remove only moves the kept names forward; the erase cuts
        // off the leftover tail.
        Names names = Requests();
        names.erase(std::remove(names.begin(), names.end(), "Attr"), names.end());
        return names;
    }
    // Selecting a combo box item from code does not notify the parent, so the CBN_SELENDOK that a
    // user's choice would raise is sent by hand. SendMessageW returns only after the page has
    // handled it, so the results can be checked at once.
    void Choose(int listId, int item)
    {
        Select(listId, item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }
    // Gives the zero-based item, or -1 (CB_ERR) when nothing is selected.
    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    // The page shown as the first time after connecting: its read run served to its end.
    void ReadRun(int pageType)
    {
        // With every page marked unread, ShowPage starts the read run. The log is cleared just
        // before it, so Requests() afterwards holds this run alone.
        for (uint8_t& flags : PageReadMask)
            flags = 0;
        sim_->Clear();
        ShowPage(pageType);
    }
    // The page made without its read, as with auto-read off.
    void MakeWithoutRead(int pageType)
    {
        // Auto-read has to be off while the page is made and on again afterwards, so that the
        // commands a test sends next meet the usual setting. Clearing the log last drops anything
        // the making of the page may have sent.
        AutoReadMode = 0;
        ShowPage(pageType);
        AutoReadMode = 1;
        sim_->Clear();
    }
};

// The control mode comes from the cache because CntL is not read on this page, while At comes from
// the simulator because the run reads it before it reaches o-Ed. With mode 0 and At answering "1",
// the run therefore stops after "o".
TEST_F(Vkd640PagesTest, LvopReadRunReadsTheManualOutputOnlyUnderPidWithAutotuningOff)
{
    struct Case {
        int controlMode;
        const char* autotune;
        Names expected;
    };
    const Case cases[] = {
        {0, "0", {"PV", "SP", "r-S", "At", "o", "o-Ed"}},
        {0, "1", {"PV", "SP", "r-S", "At", "o"}},
        {1, "0", {"PV", "SP", "r-S", "At", "o"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.controlMode) + " " + c.autotune);
        KeyParamCache[kControlMode] = c.controlMode;
        sim_->Set("At", c.autotune);
        ReadRun(kLvopPageType);
        EXPECT_EQ(Requests(), c.expected);  // no attribute read during a page read
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kLvopPageType));
    }
    // Puts the simulator's At back to 0, so that nothing read from it later finds autotuning on.
    sim_->Set("At", "0");
}

// The group write goes by the run state chosen in the list: with item 0 it sends SP and r-S only,
// with item 1 it adds At, even though At itself is 0 both times.
TEST_F(Vkd640PagesTest, LvopGroupWriteWritesAutotuningOnlyWithTheRegulatorRunning)
{
    for (int running : {0, 1}) {
        SCOPED_TRACE(running);
        MakeWithoutRead(kLvopPageType);
        // Typed with a decimal comma; the check on WorkTable below shows that the value is stored
        // with a point, as "35.5".
        SetText(IDC_LVOP_SP_FIELD, L"35,5");
        Select(IDC_LVOP_RS_LIST, running);
        Select(IDC_LVOP_AT_LIST, 0);
        RunWorker(LvopWriteGroupThread, WriteOrigin);
        EXPECT_EQ(ValueRequests(), running ? (Names{"SP=", "r-S=", "At="}) : (Names{"SP=", "r-S="}));
        EXPECT_STREQ(WorkTable[kSP].value, "35.5");
    }
}

// These rows never send a write, whatever the origin of the command, and a user's click reads at
// once instead of opening the parameter menu, hence the zero count at the end. PV and o ask for
// the value alone, o-Ed also for its attribute.
TEST_F(Vkd640PagesTest, ReadOnlyRowsOnlyReadAndOnlyTheManualOutputRefreshesItsAttribute)
{
    struct Case {
        int button;
        int origin;
        Names expected;
    };
    const Case cases[] = {
        {IDC_LVOP_PV, ReadOrigin, {"PV"}},
        {IDC_LVOP_O, ReadOrigin, {"o"}},
        {IDC_LVOP_O, UserClickOrigin, {"o"}},
        {IDC_LVOP_OED, ReadOrigin, {"o-Ed", "Attr"}},
        // Leaving its field under auto-write reads it: the instrument's buttons set it.
        {IDC_LVOP_OED, WriteOrigin, {"o-Ed", "Attr"}},
        {IDC_LVOP_OED, UserClickOrigin, {"o-Ed", "Attr"}},
    };
    MakeWithoutRead(kLvopPageType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button * 10 + c.origin);
        sim_->Clear();
        Command(c.button, c.origin);
        EXPECT_EQ(Requests(), c.expected);
    }
    EXPECT_EQ(MenusShown, 0);
}

TEST_F(Vkd640PagesTest, RunStopIsOnlyReadWhileTheAdditionalInputStartsTheRegulator)
{
    struct Case {
        const char* eventInput;
        int button;
        bool writeOffered;
    };
    const Case cases[] = {
        {"0", IDC_LVOP_RS, true},
        {"1", IDC_LVOP_RS, false},
        {"2", IDC_LVOP_RS, false},
        {"1", IDC_LVOP_SP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventInput) + " " + std::to_string(c.button));
        // The stored Ev-1 text is enough, since the page is made without a read and nothing
        // replaces it. Any value but "0" among the cases takes the write item from r-S, while the
        // SP row with "1" shows that other parameters keep theirs.
        CopyRecordText(WorkTable[kEventOutput].value, c.eventInput);
        MakeWithoutRead(kLvopPageType);
        MenusShown = 0;
        Command(c.button, UserClickOrigin);
        EXPECT_EQ(MenusShown, 1);
        EXPECT_EQ(WriteOffered, c.writeOffered);
    }
    // The menu keeps its write item for the next parameter.
    EXPECT_NE(GetMenuState(ParamContextMenu, WriteParamCommand, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(Vkd640PagesTest, AutotuningChosenWhileItsEditingIsForbiddenIsRefused)
{
    MakeWithoutRead(kLvopPageType);
    // Editing is forbidden only once the page exists, so the refusal comes from the choice itself:
    // one box, the list back at item 0, the error colour and nothing sent.
    CopyRecordText(WorkTable[kAutotune].edit, "0");
    Choose(IDC_LVOP_AT_LIST, 1);
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], L"EACC Редактирование параметра запрещено. ");
    EXPECT_EQ(boxes_.captions[0], L"VKD640  Ошибка");
    EXPECT_EQ(Selection(IDC_LVOP_AT_LIST), 0);
    EXPECT_EQ(ParamInfoTable[kAutotune].valueColour, ErrorColour);
    EXPECT_TRUE(Requests().empty());
}

// At is usable only under control mode 0 with the regulator running, and o-Ed needs autotuning off
// as well. So mode 0, running 1, autotune 1 leaves At enabled and o-Ed disabled.
TEST_F(Vkd640PagesTest, RunStateRulesFollowTheRunStateTheControlModeAndAutotuning)
{
    struct Case {
        int controlMode;
        int running;
        int autotune;
        bool autotuneOn;
        bool manualOutputOn;
    };
    const Case cases[] = {
        {0, 1, 0, true, true},  {0, 1, 1, true, false}, {0, 0, 0, false, false},
        {1, 1, 0, false, false},
    };
    MakeWithoutRead(kLvopPageType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlMode * 100 + c.running * 10 + c.autotune);
        KeyParamCache[kControlMode] = c.controlMode;
        Select(IDC_LVOP_RS_LIST, c.running);
        Select(IDC_LVOP_AT_LIST, c.autotune);
        // The rules take the run state and autotuning from the two lists and copy them into
        // KeyParamCache, which the last two checks confirm; the control mode they take from the
        // cache.
        ApplyRunStateRules();
        EXPECT_EQ(Enabled(IDC_LVOP_AT), c.autotuneOn);
        EXPECT_EQ(Enabled(IDC_LVOP_AT_LIST), c.autotuneOn);
        EXPECT_EQ(Enabled(IDC_LVOP_OED), c.manualOutputOn);
        EXPECT_EQ(KeyParamCache[kRunStop], c.running);
        EXPECT_EQ(KeyParamCache[kAutotune], c.autotune);
    }
}

// in-t is read first and its answer decides the rest of the run. The types on both sides of the
// boundary are covered: 20 still reads dPt, while 21 reads dP, in-L and in-H instead. The run also
// has to leave the new type in KeyParamCache.
TEST_F(Vkd640PagesTest, Init1ReadRunFollowsTheInputType)
{
    struct Case {
        const char* type;
        Names expected;
    };
    const Case cases[] = {
        {"3", {"in-t", "dPt", "SL-L", "SL-H", "SH", "KU"}},
        {"20", {"in-t", "dPt", "SL-L", "SL-H", "SH", "KU"}},
        {"21", {"in-t", "dP", "in-L", "in-H", "SL-L", "SL-H", "SH", "KU"}},
        {"25", {"in-t", "dP", "in-L", "in-H", "SL-L", "SL-H", "SH", "KU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sim_->Set("in-t", c.type);
        ReadRun(kInit1PageType);
        EXPECT_EQ(Requests(), c.expected);
        EXPECT_EQ(KeyParamCache[kInputType], std::stoi(c.type));
        const bool signal = std::stoi(c.type) >= 21;
        EXPECT_EQ(Enabled(IDC_INIT1_DPT), !signal);
        EXPECT_EQ(Enabled(IDC_INIT1_DP_FIELD), signal);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kInit1PageType));
    }
    // Back to 16, the type SetUp puts in the cache, so the simulator and the cache agree again.
    sim_->Set("in-t", "16");
}

// A type chosen without the instrument brings its limits into the page at once, and the type
// itself stays marked as changed from the one last read.
TEST_F(Vkd640PagesTest, ChosenInputTypeLoadsItsDefaultsAndStaysMarkedChanged)
{
    const struct {
        int type;
        const wchar_t* setpointLow;
        const wchar_t* setpointHigh;
        bool changed;
    } cases[] = {
        {23, L"0.0", L"100.0", true},
        {10, L"0.0", L"2500.0", true},
        {16, L"-199.9", L"800.0", false},
    };
    ::Run.DeviceDisconnected = 1;
    // Every round starts with 16 both as the stored value and as the reference last read. Choosing
    // 23 or 10 differs from that reference and gets the changed colour; choosing 16 again matches
    // it and does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CopyRecordText(WorkTable[kInputType].value, "16");
        SetReferenceValue(kInputType, "16");
        ParamInfoTable[kInputType].valueColour = PlainColour;
        MakePage(IDD_INIT1_PAGE, Init1PageDlgProc);
        Choose(IDC_INIT1_TYPE_LIST, c.type);
        EXPECT_EQ(WorkTable[kInputType].value, std::to_string(c.type));
        EXPECT_EQ(Text(IDC_INIT1_SLL_FIELD), c.setpointLow);
        EXPECT_EQ(Text(IDC_INIT1_SLH_FIELD), c.setpointHigh);
        EXPECT_EQ(Enabled(IDC_INIT1_DP_FIELD), c.type >= 21);
        EXPECT_EQ(ParamInfoTable[kInputType].valueColour == ChangedColour, c.changed);
    }
    EXPECT_TRUE(Requests().empty());
    ::Run.DeviceDisconnected = 0;
}

TEST_F(Vkd640PagesTest, TypedDecimalPointOutsideZeroToThreeIsUndone)
{
    CopyRecordText(WorkTable[kInputType].value, "22");  // a signal: dP usable
    MakePage(IDD_INIT1_PAGE, Init1PageDlgProc);
    HWND field = Item(IDC_INIT1_DP_FIELD);
    // The field can take the keyboard focus only in a visible window, so the container is shown
    // and brought forward first. The assertion below ends the test if the focus did not arrive.
    ShowWindow(container_, SW_SHOW);
    SetForegroundWindow(container_);
    pagetest::PumpMessages();
    SetFocus(field);
    ASSERT_EQ(GetFocus(), field);
    // Setting the text raises no key message, so a key-up is sent to start the check. The key is
    // '5' every time, yet "2" is accepted: the check goes by the text in the field, not by the
    // key.
    const auto type = [field](const wchar_t* text) {
        SetWindowTextW(field, text);
        SendMessageW(field, WM_KEYUP, '5', 0);
    };
    // The empty text has to pass too, or the user could not clear the field to type another digit.
    for (const wchar_t* accepted : {L"2", L"", L"0", L"3"})
        type(accepted);
    EXPECT_TRUE(boxes_.texts.empty());

    // A refused entry is replaced by the stored value, here "2".
    CopyRecordText(WorkTable[kDecimalPoint].value, "2");
    type(L"5");
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], L"Параметр dP может принимать значения только 0, 1, 2, 3  ");
    EXPECT_EQ(boxes_.captions[0], L"VKD640  Параметр dP - недопустимое значение");
    EXPECT_EQ(Text(IDC_INIT1_DP_FIELD), L"2");

    // When the stored value is itself outside 0 to 3, it cannot be used to undo the entry, so both
    // the table and the field fall back to "0".
    CopyRecordText(WorkTable[kDecimalPoint].value, "7");
    type(L"4");
    EXPECT_STREQ(WorkTable[kDecimalPoint].value, "0");
    EXPECT_EQ(Text(IDC_INIT1_DP_FIELD), L"0");
    EXPECT_TRUE(Requests().empty());
}

// SetUp stores a decimal point of 1, under which "1.0" would be an ordinary value. These two
// parameters must still refuse it: nothing is sent and the row takes the error colour.
TEST_F(Vkd640PagesTest, DisplayPrecisionAndDecimalPointAreWholeNumbersWhateverTheDecimalPoint)
{
    MakeWithoutRead(kInit1PageType);
    for (int button : {IDC_INIT1_DPT, IDC_INIT1_DP}) {
        SCOPED_TRACE(button);
        boxes_.texts.clear();
        const int field = button == IDC_INIT1_DPT ? IDC_INIT1_DPT_FIELD : IDC_INIT1_DP_FIELD;
        SetText(field, L"1.0");
        sim_->Clear();
        Command(button, WriteOrigin);
        EXPECT_EQ(ValueRequests(), Names{});
        EXPECT_EQ(ParamInfoTable[button == IDC_INIT1_DPT ? kDisplayPrecision : kDecimalPoint].valueColour, ErrorColour);
    }
}

// The accepted ranges are 0 to 999 for inF and 1 to 250 for CP, tested at both ends and just
// outside. The text "1e3" has to be refused as a whole, because a parse that stopped at the "e"
// would send a valid 1. A fraction such as "12.5" gets a message of its own.
TEST_F(Vkd640PagesTest, FilterTimeAndControlPeriodAreCheckedBeforeTheyAreSent)
{
    struct Case {
        int button;
        int field;
        const wchar_t* text;
        bool sent;
        const wchar_t* refusal;  // box text, or null
    };
    const wchar_t* const kRange = L"Значение параметра выходит за допустимый диапазон.  Параметр - ";
    const Case cases[] = {
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"999", true, nullptr},
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"0", true, nullptr},
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"", false, kRange},  // no number: never sent as 0
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"abc", false, kRange},
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"1000", false, kRange},
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"-1", false, kRange},
        {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, L"12.5", false, L"Значение параметра должно быть целочисленным. "},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"1", true, nullptr},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"250", true, nullptr},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"0", false, kRange},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"251", false, kRange},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"", false, kRange},
        {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, L"1e3", false, kRange},
    };
    MakeWithoutRead(kInit2PageType);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " \"" + vkdtest::WideToUtf8(c.text) + "\"");
        boxes_.texts.clear();
        boxes_.captions.clear();
        SetText(c.field, c.text);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        const Names values = ValueRequests();
        EXPECT_EQ(values.size(), c.sent ? 1u : 0u);
        if (!c.refusal)
            continue;
        ASSERT_FALSE(boxes_.texts.empty());
        // Only the start of the text is compared, since the range message goes on with the name of
        // the parameter; rfind with position 0 can match nowhere else.
        EXPECT_EQ(boxes_.texts.back().rfind(c.refusal, 0), 0u) << std::string(boxes_.texts.back().begin(),
                                                                                boxes_.texts.back().end());
        // This compares pointers, not text. It works because the range cases hold the very pointer
        // kRange, so a case with the same words in a literal of its own would skip the caption
        // check.
        if (c.refusal == kRange) {
            EXPECT_EQ(boxes_.captions.back(), L"VKD640 неверное значение параметра");
        }
    }
}

TEST_F(Vkd640PagesTest, WrittenAdditionalInputFunctionIsFollowedByTheRunState)
{
    MakeWithoutRead(kInit2PageType);
    Select(IDC_INIT2_EV1_LIST, 1);
    // The simulator answers 1 while the stored run state is "0" from SetUp, so the "1" found in
    // WorkTable at the end can only come from the read that follows the write.
    sim_->Set("r-S", "1");
    sim_->Clear();
    Command(IDC_INIT2_EV1, WriteOrigin);
    EXPECT_EQ(ValueRequests(), (Names{"Ev-1=", "r-S"}));
    // The order of the two requests is not enough: the read of r-S must also come no sooner than
    // 842 after the write, on the scale TimeOf uses.
    const double gap = TimeOf("r-S") - TimeOf("Ev-1=");
    EXPECT_GE(gap, 842.0);
    EXPECT_STREQ(WorkTable[kRunStop].value, "1");
    sim_->Set("r-S", "0");
}

// The two groups of rows are independent: the An rows follow the output kind, the AL-d and AL-H
// rows the alarm type. Kind 0 with type 2 disables the first group and enables the second, and
// kind 1 with type 2 enables both.
TEST_F(Vkd640PagesTest, Init2RowsFollowTheSecondOutputKindAndTheAlarmType)
{
    struct Case {
        int outputKind;
        int alarmType;
        bool rangeOn;
        bool comparatorOn;
    };
    // The alarm type's rule comes after the output kind's.
    const Case cases[] = {{1, 0, true, false}, {0, 2, false, true}, {1, 2, true, true}, {0, 0, false, false}};
    MakeWithoutRead(kInit2PageType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputKind * 10 + c.alarmType);
        KeyParamCache[kOutput2Kind] = c.outputKind;
        Choose(IDC_INIT2_ALT_LIST, c.alarmType);  // auto-write off: nothing is sent
        ApplyOutput2KindRules();
        ApplyAlarmTypeRules();
        EXPECT_EQ(Enabled(IDC_INIT2_ANL_FIELD), c.rangeOn);
        EXPECT_EQ(Enabled(IDC_INIT2_ANH), c.rangeOn);
        EXPECT_EQ(Enabled(IDC_INIT2_ALD_FIELD), c.comparatorOn);
        EXPECT_EQ(Enabled(IDC_INIT2_ALH), c.comparatorOn);
        EXPECT_EQ(std::atoi(WorkTable[kAlarmType].value), c.alarmType);
    }
    EXPECT_TRUE(Requests().empty());
}

// The kind of the second output is not read on this page, so it is set in the cache. ALt is read
// during the run, ahead of AL-d and AL-H, so it is set in the simulator: answering "3" brings
// those two in, answering "0" leaves them out.
TEST_F(Vkd640PagesTest, Init2ReadRunFollowsTheOutputKindAndTheAlarmType)
{
    struct Case {
        int outputKind;
        const char* alarmType;
        Names expected;
    };
    const Case cases[] = {
        {1, "0", {"inF", "Fb", "An-L", "An-H", "Ev-1", "ALt", "orEU", "CP"}},
        {0, "3", {"inF", "Fb", "Ev-1", "ALt", "AL-d", "AL-H", "orEU", "CP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputKind);
        KeyParamCache[kOutput2Kind] = c.outputKind;
        sim_->Set("ALt", c.alarmType);
        ReadRun(kInit2PageType);
        EXPECT_EQ(Requests(), c.expected);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, kInit2PageType));
    }
    sim_->Set("ALt", "0");
}

}  // namespace
