// The VKD742's LvoP и Adu page against the simulated VKD742: the read and group-write runs of
// both channels, the single read with its attribute read, the hint with the channel digit, the
// checks before a write, the remote-control interlocks and the attribute lists.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "printed_pixel.h"
#include "tool_text.h"
#include "utf8.h"
#include "vkd742_page_fixture.h"

using namespace vkd742test;

namespace {

using namespace vkd742;

// The two refusals name the parameter differently. This text ends just before the name, and the
// cases add it without a channel digit, as in "r.oUt ". The fraction text stops earlier, so its
// cases add "  Параметр - " and the name with its digit, as in "r.oUt1 ".
constexpr wchar_t kRangeRefusal[] = L"Значение параметра выходит за допустимый диапазон.  Параметр - ";
constexpr wchar_t kFractionRefusal[] = L"Значение параметра должно быть целочисленным. ";

// Starts each case from the same state: the simulator and the program's work table agree that both
// channels are under remote control, automatic writing is off and the request log is empty.
class LvopPageTest : public Vkd742PageTest {
protected:
    void SetUp() override
    {
        Vkd742PageTest::SetUp();
        // Program-wide state that the interlock case switches on, so it is put back before each
        // case.
        AutoWriteMode = 0;
        // The PC controls both outputs unless a case says otherwise.
        sim_->Set("r-L", 0, "1");
        sim_->Set("r-L", 1, "1");
        // With dAC at 0, a write of r-L to an analog channel is turned into a read, so both
        // channels start at 1.
        sim_->Set("dAC", 0, "1");
        sim_->Set("dAC", 1, "1");
        // The argument after the name is the edit attribute: the single-read case sets it to false
        // and then finds item 0 in the row's list.
        for (const char* param : {"SP", "diSP", "rESt"})
            sim_->SetAttr(param, true, true);
        CopyRecordText(WorkTable[kRemoteControl].value, "1");
        CopyRecordText(WorkTable[kRemoteControl2].value, "1");
        // Empties the request log, so that a case sees just the requests of its own commands.
        sim_->Clear();
    }
    void TearDown() override
    {
        // The menu tracker is global and one case replaces it with a counter, so the real one is
        // put back whatever the case did.
        SetParamMenuTracker(TrackParamMenu);
        Vkd742PageTest::TearDown();
    }
    // Makes the page without a read run. The group-write case relies on this: it compares the
    // whole request log without clearing it after this call.
    void MakeLvop() { MakePage(IDD_LVOP_PAGE, LvopPageDlgProc); }
};

// In the expected names ":0" and ":1" are the channel index and "@21" is the second channel's own
// address, base 20 + 1. r-L comes twice per channel, once for its own row and once as the question
// before r.oUt. Channel 2 has a key output, so no dAC:1 is asked, and no "Attr" appears anywhere
// in the run.
TEST_F(LvopPageTest, ReadRunReadsBothChannelsInOrderWithTheInterlockReadsAndNoAttributes)
{
    SetOutputKinds(0, 1);  // channel 1 analog: r-L1 asks for dAC1 first
    sim_->Set("dAC", 0, "0");
    sim_->Set("SP", 1, "42.5");
    ShowPage(kLvopPageType);
    EXPECT_EQ(RequestsWithIndex(), (Names{"PV", "LuPV", "SP:0", "PV@21", "LuPV@21", "SP:1", "dAC:0", "r-L", "r-L",
                                          "r.oUt", "r-L@21", "r-L@21", "r.oUt@21", "diSP", "rESt"}));
    // Just a lower bound: a busy machine may stretch the gaps between requests, but must not
    // shorten them.
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_EQ(Text(IDC_LVOP_SP2_FIELD), L"42.5");
    EXPECT_TRUE(PageFlagsSet(PageReadMask, kLvopPageType));

    sim_->Clear();
    // The page is now marked as read in PageReadMask, so showing it again must put nothing on the
    // line.
    ShowPage(kLvopPageType);
    EXPECT_TRUE(Requests().empty());
    // The measured values are shown only as read.
    EXPECT_EQ(Text(IDC_LVOP_PV1_FIELD), L"");
}

// Rows with attributes are written as a pair, "Attr" and then the value. r.oUt has no attribute
// read; instead r-L is read back just before it, because r.oUt may be written only under remote
// control. No dAC question precedes r-L=, as is usual for a key output.
TEST_F(LvopPageTest, GroupWriteWritesEveryWritableRowButNoMeasuredValue)
{
    MakeLvop();
    // A decimal comma must be taken like a point: "10,5" has to arrive in the instrument as 10.5.
    SetText(IDC_LVOP_SP1_FIELD, L"10,5");
    SetText(IDC_LVOP_SP2_FIELD, L"20.5");
    Select(IDC_LVOP_RL1_LIST, 1);
    // 0 and 1 are allowed for an analog output and for a key output alike, so the value check
    // passes for either kind.
    SetText(IDC_LVOP_ROUT1_FIELD, L"1");
    Select(IDC_LVOP_RL2_LIST, 1);
    SetText(IDC_LVOP_ROUT2_FIELD, L"0");
    Select(IDC_LVOP_DISP_LIST, 2);
    SetText(IDC_LVOP_REST_FIELD, L"30");
    RunWorker(LvopWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(Requests(), (Names{"Attr", "SP=", "Attr", "SP=", "r-L=", "r-L", "r.oUt=", "r-L=@21", "r-L@21",
                                 "r.oUt=@21", "Attr", "diSP=", "Attr", "rESt="}));
    // Compared as numbers, so the number of decimals in the simulator's text does not matter.
    EXPECT_EQ(std::stod(sim_->Get("SP", 0)), 10.5);
    EXPECT_EQ(std::stod(sim_->Get("SP", 1)), 20.5);
    EXPECT_EQ(std::stod(sim_->Get("diSP")), 2.0);
    EXPECT_EQ(std::stod(sim_->Get("rESt")), 30.0);
}

// SP and diSP are followed by a read of "Attr", while the measured values and r-L are read alone.
TEST_F(LvopPageTest, SingleReadReadsTheEditAttributeOnlyOfRowsThatHaveOne)
{
    MakeLvop();
    const struct {
        int button;
        Names requests;
    } reads[] = {
        {IDC_LVOP_PV1, {"PV"}},
        {IDC_LVOP_LUPV2, {"LuPV@21"}},
        {IDC_LVOP_RL1, {"r-L"}},
        {IDC_LVOP_SP1, {"SP:0", "Attr"}},
        {IDC_LVOP_SP2, {"SP:1", "Attr"}},
        {IDC_LVOP_DISP, {"diSP", "Attr"}},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.button);
        sim_->Clear();
        Command(r.button, ReadOrigin);
        EXPECT_EQ(RequestsWithIndex(), r.requests);
    }
    // The attribute read shows the instrument's edit attribute in the row's list.
    sim_->SetAttr("SP", false, true);
    Command(IDC_LVOP_SP1, ReadOrigin);
    EXPECT_EQ(Selection(IDC_LVOP_SP1_EDIT_ATTR), 0);
    // The attribute read fills the work table as well as the list, with the item number as text.
    EXPECT_STREQ(WorkTable[kSP].edit, "0");
}

// The control decides the wording and the colour side: a value field gives "Параметр", an edit
// attribute list gives "Атрибут параметра". Parameters common to both channels, such as rESt, get
// no digit.
TEST_F(LvopPageTest, HintNamesTheParameterWithItsChannelDigit)
{
    MakeLvop();
    const struct {
        int control;
        int record;
        uint32_t colour;
        const wchar_t* status;
    } hints[] = {
        {IDC_LVOP_SP2_FIELD, kSP2, NoAnswerColour, L"Нет ответа от прибора.   Параметр - SP2 "},
        {IDC_LVOP_SP1_FIELD, kSP, NoAnswerColour, L"Нет ответа от прибора.   Параметр - SP1 "},
        {IDC_LVOP_REST_FIELD, kReturnTime, NoAnswerColour, L"Нет ответа от прибора.   Параметр - rESt "},
        {IDC_LVOP_SP2_EDIT_ATTR, kSP2, NoAnswerColour, L"Нет ответа от прибора.   Атрибут параметра - SP2 "},
        {IDC_LVOP_SP1_FIELD, kSP, ReadColour, L""},
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(vkdtest::WideToUtf8(h.status));
        // Both sides get the same colour, so a difference between the field's hint and the list's
        // hint can come from the control alone.
        ParamInfoTable[h.record].valueColour = h.colour;
        ParamInfoTable[h.record].editColour = h.colour;
        // A marker entry. For a row that was read the hint must replace it with an empty text,
        // which could not be told from "nothing was written" without the marker.
        linktest::StatusLog.push_back({0, L"before"});
        ShowParamErrorHint(Item(h.control));
        EXPECT_EQ(StatusText(), h.status);
    }
    // A control that is no parameter's leaves the status bar as it was.
    linktest::StatusLog.push_back({0, L"before"});
    // This is the row's button, not its field, so it has no hint of its own.
    ShowParamErrorHint(Item(IDC_LVOP_SP1));
    EXPECT_EQ(StatusText(), L"before");
}

// Output kind 0 is analog and takes 0 to 1 with fractions; kind 1 is a key output and takes 0 or
// 1. So "0.5" on a key output is refused as a fraction, not as out of range, and "2" as out of
// range. rESt takes whole numbers from 0 to 100. SP takes a fraction unless its own channel's
// decimal point is "0"; the other channel's setting must not matter.
TEST_F(LvopPageTest, ChecksBeforeAWriteByTheChannelsOutputKindAndDecimalPoint)
{
    MakeLvop();
    const struct {
        int button;
        int field;
        const wchar_t* text;
        int outputKind1, outputKind2;
        const char* decimalPoint1;
        const char* decimalPoint2;
        const char* written;      // the write seen on the line, or null
        std::wstring refusal;     // the box, when refused
    } checks[] = {
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"0.75", 0, 1, "1", "1", "r.oUt=", L""},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"0,5", 0, 1, "1", "1", "r.oUt=", L""},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"1.5", 0, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"r.oUt "},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"-0.5", 0, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"r.oUt "},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"abc", 0, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"r.oUt "},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"1", 1, 1, "1", "1", "r.oUt=", L""},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"2", 1, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"r.oUt "},
        {IDC_LVOP_ROUT1, IDC_LVOP_ROUT1_FIELD, L"0.5", 1, 0, "1", "1", nullptr,
         std::wstring(kFractionRefusal) + L"  Параметр - r.oUt1 "},
        {IDC_LVOP_ROUT2, IDC_LVOP_ROUT2_FIELD, L"0.25", 1, 0, "1", "1", "r.oUt=@21", L""},
        {IDC_LVOP_ROUT2, IDC_LVOP_ROUT2_FIELD, L"0.25", 0, 1, "1", "1", nullptr,
         std::wstring(kFractionRefusal) + L"  Параметр - r.oUt2 "},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"100", 1, 1, "1", "1", "rESt=", L""},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"101", 1, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"rESt "},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"-1", 1, 1, "1", "1", nullptr, std::wstring(kRangeRefusal) + L"rESt "},
        {IDC_LVOP_REST, IDC_LVOP_REST_FIELD, L"5.5", 1, 1, "1", "1", nullptr,
         std::wstring(kFractionRefusal) + L"  Параметр - rESt "},
        {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, L"12.5", 1, 1, "1", "0", "SP=", L""},
        {IDC_LVOP_SP1, IDC_LVOP_SP1_FIELD, L"12.5", 1, 1, "0", "1", nullptr,
         std::wstring(kFractionRefusal) + L"  Параметр - SP1 "},
        {IDC_LVOP_SP2, IDC_LVOP_SP2_FIELD, L"12.5", 1, 1, "0", "1", "SP=", L""},
        {IDC_LVOP_SP2, IDC_LVOP_SP2_FIELD, L"12.5", 1, 1, "1", "0", nullptr,
         std::wstring(kFractionRefusal) + L"  Параметр - SP2 "},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(vkdtest::WideToUtf8(std::wstring(c.text) + L" -> " + c.refusal));
        SetOutputKinds(c.outputKind1, c.outputKind2);
        // The decimal points go straight into the work table, where the check takes them from, so
        // no dP request is needed.
        CopyRecordText(WorkTable[kDecimalPoint].value, c.decimalPoint1);
        CopyRecordText(WorkTable[kDecimalPoint2].value, c.decimalPoint2);
        SetText(c.field, c.text);
        boxes_.texts.clear();
        sim_->Clear();
        Command(c.button, WriteOrigin);
        const Names seen = Requests();
        // Searched for anywhere in the log, because a read of "Attr" or r-L may come before the
        // write.
        const bool written = c.written && std::find(seen.begin(), seen.end(), c.written) != seen.end();
        EXPECT_EQ(written, c.written != nullptr);
        if (c.written) {
            // front() is evaluated only when the check fails, and then there is at least one box.
            EXPECT_TRUE(boxes_.texts.empty()) << vkdtest::WideToUtf8(boxes_.texts.front());
        } else {
            // Reads may still follow a refusal; just a name with "=", which marks a write, is
            // forbidden.
            for (const std::string& name : seen)
                EXPECT_EQ(name.find('='), std::string::npos) << name << " written after a refusal";
            ASSERT_EQ(boxes_.texts.size(), 1u);
            EXPECT_EQ(boxes_.texts[0], c.refusal);
        }
    }
}

// Two interlocks. A write of r-L to an analog channel first asks dAC: 0 turns it into a read of
// r-L, 1 lets it through, and a key output is not asked. A write of r.oUt first asks r-L: 0 turns
// it into a read of r.oUt. That second box appears only if the user's value would be lost, that is
// when the row has ChangedColour.
TEST_F(LvopPageTest, InterlocksTurnARefusedWriteIntoARead)
{
    MakeLvop();
    // Automatic writing is on, so that the last edited field counts and its clearing can be
    // checked.
    AutoWriteMode = 1;
    const struct {
        const char* why;
        int button;
        int outputKind1, outputKind2;
        const char* param;
        int index;
        const char* value;
        uint32_t colour;           // the value colour of the row before the command
        Names requests;
        const wchar_t* box;        // null: none
    } cases[] = {
        {"dAC1 Pv", IDC_LVOP_RL1, 0, 1, "dAC", 0, "0", PlainColour, {"dAC:0", "r-L"},
         L"При 'dAC1 = Pv' запись параметра r-L1 невозможна. "},
        {"dAC2 Pv", IDC_LVOP_RL2, 1, 0, "dAC", 1, "0", PlainColour, {"dAC:1", "r-L@21"},
         L"При 'dAC2 = Pv' запись параметра r-L2 невозможна. "},
        {"dAC1 o", IDC_LVOP_RL1, 0, 1, "dAC", 0, "1", PlainColour, {"dAC:0", "r-L="}, nullptr},
        {"key output 1", IDC_LVOP_RL1, 1, 1, "dAC", 0, "0", PlainColour, {"r-L="}, nullptr},
        {"r-L1 local", IDC_LVOP_ROUT1, 0, 0, "r-L", 0, "0", ChangedColour, {"r-L", "r.oUt"},
         L"В режиме 'Управление от прибора' запись параметра r.oUt1 невозможна. "},
        {"r-L2 local", IDC_LVOP_ROUT2, 0, 0, "r-L", 1, "0", ChangedColour, {"r-L@21", "r.oUt@21"},
         L"В режиме 'Управление от прибора' запись параметра r.oUt2 невозможна. "},
        {"r-L1 local, unchanged", IDC_LVOP_ROUT1, 0, 0, "r-L", 0, "0", PlainColour, {"r-L", "r.oUt"}, nullptr},
        {"r-L1 remote", IDC_LVOP_ROUT1, 0, 0, "r-L", 0, "1", ChangedColour, {"r-L", "r.oUt="}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetOutputKinds(c.outputKind1, c.outputKind2);
        // 0.5 is valid for an analog output, and the r.oUt cases use kind 0 for both channels, so
        // only the interlock can stop the write.
        SetText(IDC_LVOP_ROUT1_FIELD, L"0.5");
        SetText(IDC_LVOP_ROUT2_FIELD, L"0.5");
        sim_->Set(c.param, c.index, c.value);
        ParamInfoTable[kRemoteOutput].valueColour = c.colour;
        ParamInfoTable[kRemoteOutput2].valueColour = c.colour;
        CopyRecordText(WorkTable[kRemoteOutput].value, "");
        CopyRecordText(WorkTable[kRemoteOutput2].value, "");
        // Names the row as the last edited one. After a box it must be 0, or the value just
        // refused could be written again automatically.
        LastEditedField.buttonId = c.button;
        boxes_.texts.clear();
        sim_->Clear();
        Command(c.button, WriteOrigin);
        EXPECT_EQ(RequestsWithIndex(), c.requests);
        if (c.box) {
            EXPECT_EQ(boxes_.texts, std::vector<std::wstring>{c.box});
            EXPECT_EQ(LastEditedField.buttonId, 0);  // no auto-write of the field left
        } else {
            EXPECT_TRUE(boxes_.texts.empty());
        }
        // Back to the value from SetUp, so the cases do not depend on their order.
        sim_->Set(c.param, c.index, "1");
    }
}

// Kept outside the fixture because the tracker is a plain function with no argument to carry the
// fixture. The case that uses it sets it to 0 first.
int MenuShown = 0;
// Takes the place of the popup menu, which would wait for a user. Returning 0 means that nothing
// was chosen.
int CountMenu(HMENU, int, int, HWND)
{
    ++MenuShown;
    return 0;
}

// A click asks the instrument for r-L before it offers the menu. With 0 there is nothing to
// choose, so r.oUt is simply read and shown.
TEST_F(LvopPageTest, ClickOnROutUnderLocalControlReadsItWithoutMenu)
{
    MakeLvop();
    SetParamMenuTracker(CountMenu);
    MenuShown = 0;
    // Only the simulator changes; the work table still holds "1" from SetUp. The click must
    // therefore go by the fresh answer and not by the stored value.
    sim_->Set("r-L", 0, "0");
    sim_->Set("r.oUt", 0, "1");
    sim_->Clear();
    Command(IDC_LVOP_ROUT1, UserClickOrigin);
    EXPECT_EQ(Requests(), (Names{"r-L", "r.oUt"}));
    EXPECT_EQ(MenuShown, 0);
    EXPECT_EQ(Text(IDC_LVOP_ROUT1_FIELD), L"1");

    sim_->Set("r-L", 0, "1");
    sim_->Clear();
    Command(IDC_LVOP_ROUT1, UserClickOrigin);
    EXPECT_EQ(Requests(), (Names{"r-L"}));  // the menu chose nothing
    // The counter was not reset after the first click, so 1 is the total of both clicks.
    EXPECT_EQ(MenuShown, 1);
}

// The colour near the left edge inside `control`, as a screenshot shows it.
COLORREF ColourOnScreen(HWND control)
{
    RECT area{};
    GetClientRect(control, &area);
    // The client area starts at 0, so half of bottom is the middle row: a field 20 pixels high is
    // sampled at y = 10.
    return vkdtest::PrintedClientPixel(control, 3, area.bottom / 2);
}

// Brings one field into each state by a real command and then compares the painted pixels, not the
// colour tables. r.oUt1 is left alone and must stay PlainColour.
TEST_F(LvopPageTest, FieldsShowTheirStateColours)
{
    MakeLvop();
    // The fields have to be visible to be painted; SWP_NOACTIVATE keeps the window from taking the
    // focus.
    SetWindowPos(container_, HWND_TOP, 0, 0, 900, 600, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Command(IDC_LVOP_SP1, ReadOrigin);  // read: ReadColour
    SetText(IDC_LVOP_REST_FIELD, L"101");
    Command(IDC_LVOP_REST, WriteOrigin);  // refused: ErrorColour
    sim_->Fault("silent-param LuPV");
    Command(IDC_LVOP_LUPV1, ReadOrigin);  // no answer: NoAnswerColour
    sim_->Fault("clear");
    SetText(IDC_LVOP_SP2_FIELD, L"1.5");
    Command(IDC_LVOP_SP2, WriteOrigin);  // written: WrittenColour
    // UpdateWindow paints just the container at once; the message loop after it lets the child
    // fields paint before the pixels are read.
    UpdateWindow(container_);
    pagetest::PumpMessages();
    const struct {
        int field;
        uint32_t colour;
    } fields[] = {
        {IDC_LVOP_SP1_FIELD, ReadColour},
        {IDC_LVOP_REST_FIELD, ErrorColour},
        {IDC_LVOP_LUPV1_FIELD, NoAnswerColour},
        {IDC_LVOP_SP2_FIELD, WrittenColour},
        {IDC_LVOP_ROUT1_FIELD, PlainColour},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        EXPECT_EQ(ColourOnScreen(Item(f.field)), static_cast<COLORREF>(f.colour));
    }
    ShowWindow(container_, SW_HIDE);
}

// The two cases mirror each other, so a tip that took the other channel's output kind would show
// up in both.
TEST_F(LvopPageTest, ROutTipsNameTheValuesTheirChannelsOutputAllows)
{
    const wchar_t* const analog = L"П-регулятор или регистратор -\r\nдопустимые значения: 0.000 ... 1.000";
    const wchar_t* const key = L"Двухпозиционный регулятор -\r\nдопустимые значения: 0, 1";
    const struct {
        int outputKind1, outputKind2;
        const wchar_t* tip1;
        const wchar_t* tip2;
    } cases[] = {{0, 1, analog, key}, {1, 0, key, analog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputKind1);
        SetOutputKinds(c.outputKind1, c.outputKind2);
        // The output kinds are set first and the page is then made anew, so its tips are those of
        // a page created with these kinds. In the first pass there may be no page yet.
        if (page_)
            DestroyWindow(page_);
        MakeLvop();
        EXPECT_EQ(ToolText(PageTooltipWindow, page_, Item(IDC_LVOP_ROUT1)), c.tip1);
        EXPECT_EQ(ToolText(PageTooltipWindow, page_, Item(IDC_LVOP_ROUT2)), c.tip2);
    }
    EXPECT_EQ(ToolText(PageTooltipWindow, page_, Item(IDC_LVOP_RL2)),
              L"При включении прибора параметр r-L2 автоматически\r\nинициализируется значением 'Управление от прибора'");
}

// Attributes go from the work table to the lists and back on StorePageMsg. The item number is the
// stored text: edit "1" is "редактируемый", owner "0" is "завод".
TEST_F(LvopPageTest, AttributeListsFollowTheTablesExceptTheMeasuredValuesAndKeepWhatTheyCannotShow)
{
    CopyRecordText(WorkTable[kLuPV].edit, "1");
    CopyRecordText(WorkTable[kLuPV].owner, "0");
    CopyRecordText(WorkTable[kSP].edit, "2");  // no item: the list shows nothing
    CopyRecordText(WorkTable[kSP].owner, "1");
    CopyRecordText(WorkTable[kDisplayMode].edit, "1");
    CopyRecordText(WorkTable[kDisplayMode].owner, "0");
    CopyRecordText(WorkTable[kRemoteControl].edit, "1");
    CopyRecordText(WorkTable[kRemoteOutput].owner, "1");
    MakeLvop();
    // The table holds "1" for LuPV, yet its list must show no selection: measured values do not
    // show their attributes.
    EXPECT_EQ(Selection(IDC_LVOP_LUPV1_EDIT_ATTR), -1);
    EXPECT_EQ(Selection(IDC_LVOP_SP1_EDIT_ATTR), -1);
    EXPECT_EQ(Selection(IDC_LVOP_SP1_OWNER_ATTR), 1);
    wchar_t edit[32] = L"", owner[32] = L"";
    GetWindowTextW(Item(IDC_LVOP_DISP_EDIT_ATTR), edit, 32);
    GetWindowTextW(Item(IDC_LVOP_DISP_OWNER_ATTR), owner, 32);
    EXPECT_STREQ(edit, L"редактируемый");
    EXPECT_STREQ(owner, L"завод");

    // A list without a selection reports -1. Storing must pass over such lists, so LuPV keeps "1"
    // and "0" and SP keeps its "2".
    SendMessageW(page_, StorePageMsg, 0, 0);
    EXPECT_STREQ(WorkTable[kLuPV].edit, "1");
    EXPECT_STREQ(WorkTable[kLuPV].owner, "0");
    EXPECT_STREQ(WorkTable[kSP].edit, "2");  // never "-1"
    EXPECT_STREQ(WorkTable[kSP].owner, "1");
    EXPECT_STREQ(WorkTable[kDisplayMode].edit, "1");
    EXPECT_STREQ(WorkTable[kDisplayMode].owner, "0");
    // The remote-control rows have no lists: their attributes stay as they were.
    EXPECT_STREQ(WorkTable[kRemoteControl].edit, "1");
    EXPECT_STREQ(WorkTable[kRemoteOutput].owner, "1");
    // Every list starts hidden; the access level shows them.
    EXPECT_FALSE(IsWindowVisible(Item(IDC_LVOP_SP1_EDIT_ATTR)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_LVOP_OWNER_HEADING)));
}

}  // namespace
