// The LvoP page created from its template, against the simulated VKD752 on COM8: filling and
// storing the controls, single reads and writes through the parameter commands and through
// the context menu's commands, and the order of the page read and group write threads.
#include "page_ids.h"
#include "sim_page_bench.h"
#include "sim_requests.h"
#include "vkd752_pages.h"
#include "shell/pages/page_host.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace linktest;
using simpage::PumpMessages;
using simpage::ServeMessagesUntil;

namespace {

constexpr int kSimPort = 8;
constexpr int kSimAddress = 1;

// The menu the page tracked for a click, and the item the "user" picks in it.
HMENU TrackedMenu = nullptr;
std::vector<std::wstring> BoxTexts;
// What the user does while a box is open (a box serves the thread's messages).
std::function<void()> WhileBoxOpen;
int BoxAnswer = IDOK;
int RecordBox(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    BoxTexts.push_back(text);
    if (WhileBoxOpen)
        WhileBoxOpen();
    return BoxAnswer;
}
// The configurator's colouring; its boxes recorded.
struct LvopHost : simpage::PaintingHost {
    int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override
    {
        return RecordBox(owner, text, caption, type);
    }
};
LvopHost Lvop;
int AutotuneDialogsOpened = 0;
void RecordAutotuneDialog(HWND) { ++AutotuneDialogsOpened; }
int ChosenMenuItem = 0;

// While the menu is open the system's menu loop dispatches what arrives for the thread's
// windows (sent and posted messages alike); > 0: this loop runs until the simulator has
// received that many more requests or a second has gone by.
int RequestsWhileMenuOpen = 0;
std::function<size_t()> RequestCount;
void ServeLikeTheMenuLoop()
{
    if (RequestsWhileMenuOpen <= 0)
        return;
    const size_t until = RequestCount() + static_cast<size_t>(RequestsWhileMenuOpen);
    ServeMessagesUntil([until] { return RequestCount() >= until; }, std::chrono::seconds(1));
}
int PickMenuItem(HMENU menu, int, int, HWND)
{
    TrackedMenu = menu;
    ServeLikeTheMenuLoop();
    return ChosenMenuItem;
}

class LvopPageTest : public simpage::SimPageTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        SetParamMenuTracker(PickMenuItem);
        TrackedMenu = nullptr;
        ChosenMenuItem = 0;
        RequestsWhileMenuOpen = 0;
        RequestCount = [this] { return ReceivedRequests(*sim_).size(); };
        BoxTexts.clear();
        WhileBoxOpen = nullptr;
        BoxAnswer = IDOK;
        vkd752::OpenAutotuneDialog = RecordAutotuneDialog;
        AutotuneDialogsOpened = 0;
        OpenBench(vkd752::UseLinkModel, Lvop, vkd752::Pages, {kSimPort, kSimAddress});
        if (HasFatalFailure())
            return;
        // The attributes count as read: these cases follow the values at the user level.
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
        for (const char* reset : {"SP 30.0", "r-S 0", "At 0", "r-L 0", "r.oUt 0.0", "tdev 0"})
            sim_->Command(std::string("set ") + reset);
        for (const char* param : {"SP", "r-S", "At", "r-L", "r.oUt"})
            sim_->SetAttr(param, true, true);

        page_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LVOP_PAGE), container_,
                                   vkd752::LvopPageDlgProc, 0);
        ASSERT_TRUE(page_);
        CurrentPage = page_;
    }

    void TearDown() override
    {
        StopWorker();
        CloseBench();
        SetParamMenuTracker(TrackParamMenu);
        vkd752::OpenAutotuneDialog = vkd752::AutotuneDialogNotBuilt;
        LinkTest::TearDown();
    }

    HWND Item(int id) const { return GetDlgItem(page_, id); }
    std::wstring Text(int id) const
    {
        wchar_t text[64] = L"";
        GetWindowTextW(Item(id), text, 64);
        return text;
    }
    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    // Background the page gives a list's selection area (WM_CTLCOLOREDIT).
    COLORREF ListBackground(int id) const
    {
        HDC dc = CreateCompatibleDC(nullptr);
        SetBkColor(dc, RGB(1, 2, 3));
        SendMessageW(page_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(id)));
        const COLORREF colour = GetBkColor(dc);
        DeleteDC(dc);
        return colour;
    }
    void Command(int button, int origin)
    {
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), origin);
    }
    // The requests the simulator received: "name" for a read, "name=" for a value write,
    // "@N" appended when sent to another address than the instrument's own.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> names;
        for (const SimRequest& request : ReceivedRequests(*sim_)) {
            std::string name = request.name;
            if (request.decoded && name != "Attr" && request.dataLength > 0)
                name += "=";
            if (request.decoded && request.address != kSimAddress)
                name += "@" + std::to_string(request.address);
            names.push_back(name);
        }
        return names;
    }

    HWND page_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(LvopPageTest, LoadFillsFromWorkTableAndStoreTakesTheControlsBack)
{
    CopyRecordText(WorkTable[vkd752::kSP].value, "12.5");
    CopyRecordText(WorkTable[vkd752::kRunStop].value, "1");
    CopyRecordText(WorkTable[vkd752::kAutotune].value, "0");
    CopyRecordText(WorkTable[vkd752::kRemoteControl].value, "1");
    CopyRecordText(WorkTable[vkd752::kPV].value, "99.9");
    CopyRecordText(WorkTable[vkd752::kRemoteOutput].value, "0.5");
    CopyRecordText(WorkTable[vkd752::kOutputKind].value, "0");
    CopyRecordText(WorkTable[vkd752::kSP].edit, "1");
    CopyRecordText(WorkTable[vkd752::kRunStop].edit, "0");
    CopyRecordText(WorkTable[vkd752::kAutotune].edit, "2");
    ParamInfoTable[vkd752::kSP].valueColour = ReadColour;
    ParamInfoTable[vkd752::kRunStop].valueColour = ErrorColour;
    ParamInfoTable[vkd752::kRunStop].editColour = WrittenColour;
    SetWindowTextW(Item(IDC_LVOP_PV1_FIELD), L"stale");
    SetWindowTextW(Item(IDC_LVOP_ROUT_FIELD), L"stale");

    EXPECT_EQ(SendMessageW(page_, LoadPageMsg, 0, 0), 1);
    EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"12.5");
    EXPECT_EQ(Text(IDC_LVOP_PV1_FIELD), L"");  // measured values are never shown from the file
    EXPECT_EQ(Text(IDC_LVOP_ROUT_FIELD), L"");
    EXPECT_EQ(Selection(IDC_LVOP_RS_LIST), 1);
    EXPECT_EQ(Selection(IDC_LVOP_AT_LIST), 0);
    EXPECT_EQ(Selection(IDC_LVOP_RL_LIST), 1);
    EXPECT_EQ(Selection(IDC_LVOP_SP_EDIT_ATTR), 1);
    EXPECT_EQ(Selection(IDC_LVOP_RS_EDIT_ATTR), 0);
    EXPECT_EQ(Selection(IDC_LVOP_AT_EDIT_ATTR), -1);  // "2" is no item
    EXPECT_EQ(ControlStatusColour(Item(IDC_LVOP_SP_FIELD)), ReadColour);
    EXPECT_EQ(ListBackground(IDC_LVOP_RS_LIST), static_cast<COLORREF>(ErrorColour));
    EXPECT_EQ(ListBackground(IDC_LVOP_RS_EDIT_ATTR), static_cast<COLORREF>(WrittenColour));
    // The rules: autotuning only while running, output power only with analog outputs.
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_LVOP_AT)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_LVOP_O)));
    EXPECT_EQ(KeyParamCache[vkd752::kRunStop], 1);
    EXPECT_EQ(Request.CurrentParamIndex, 1);

    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"-7.25");
    SetWindowTextW(Item(IDC_LVOP_ROUT_FIELD), L"0.75");
    SendMessageW(Item(IDC_LVOP_RS_LIST), CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageW(page_, StorePageMsg, 0, 0), 1);
    EXPECT_STREQ(WorkTable[vkd752::kSP].value, "-7.25");
    EXPECT_STREQ(WorkTable[vkd752::kRemoteOutput].value, "0.75");
    EXPECT_STREQ(WorkTable[vkd752::kRunStop].value, "0");
    EXPECT_STREQ(WorkTable[vkd752::kRemoteControl].value, "1");
    EXPECT_STREQ(WorkTable[vkd752::kSP].edit, "1");
    EXPECT_STREQ(WorkTable[vkd752::kAutotune].edit, "2");  // a blank list keeps the stored text
    EXPECT_EQ(Request.CurrentParamIndex, 1);
}

// The page stores its fields as every page does: the decimal comma of SP and r.oUt a point.
TEST_F(LvopPageTest, StoreTakesTheDecimalCommaOfTheSetpointAndTheRemoteOutputAsAPoint)
{
    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"12,5");
    SetWindowTextW(Item(IDC_LVOP_ROUT_FIELD), L"0,75");
    EXPECT_EQ(SendMessageW(page_, StorePageMsg, 0, 0), 1);
    EXPECT_STREQ(WorkTable[vkd752::kSP].value, "12.5");
    EXPECT_STREQ(WorkTable[vkd752::kRemoteOutput].value, "0.75");
}

// One parameter's single transfers: the instrument's value, and the value the page writes.
struct TransferCase {
    const char* mnemonic;
    int button;
    int control;
    int record;
    bool list;
    const char* instrumentValue;
    const wchar_t* shown;    // field text, or the list item index as text
    const wchar_t* entered;  // what the user leaves in the control before the write
    const char* written;     // the instrument's value after the write
};
const TransferCase kTransferCases[] = {
    {"SP", IDC_LVOP_SP, IDC_LVOP_SP_FIELD, vkd752::kSP, false, "41.5", L"41.5", L"55,5", "55.5"},
    {"r-S", IDC_LVOP_RS, IDC_LVOP_RS_LIST, vkd752::kRunStop, true, "1", L"1", L"0", "0"},
    {"At", IDC_LVOP_AT, IDC_LVOP_AT_LIST, vkd752::kAutotune, true, "1", L"1", L"0", "0"},
};

TEST_F(LvopPageTest, SingleReadAndWriteThroughTheParameterCommand)
{
    for (const TransferCase& c : kTransferCases) {
        SCOPED_TRACE(c.mnemonic);
        const std::string m = c.mnemonic;
        sim_->Set(m, c.instrumentValue);
        sim_->Clear();
        Command(c.button, ReadOrigin);
        EXPECT_EQ(Requests(), (Names{m, "Attr"}));  // the value, then its attributes
        EXPECT_EQ(c.list ? std::to_wstring(Selection(c.control)) : Text(c.control), c.shown);
        const int record = c.record;
        EXPECT_EQ(ParamInfoTable[record].valueColour, ReadColour);
        EXPECT_EQ(c.list ? ListBackground(c.control) : ControlStatusColour(Item(c.control)),
                  static_cast<COLORREF>(ReadColour));

        if (c.list)
            SendMessageW(Item(c.control), CB_SETCURSEL, static_cast<WPARAM>(std::stoi(c.entered)), 0);
        else
            SetWindowTextW(Item(c.control), c.entered);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        EXPECT_EQ(Requests(), (Names{"Attr", m + "="}));  // attributes first, then the write
        EXPECT_EQ(sim_->Get(m), c.written);
        EXPECT_EQ(ParamInfoTable[record].valueColour, WrittenColour);
        EXPECT_EQ(c.list ? ListBackground(c.control) : ControlStatusColour(Item(c.control)),
                  static_cast<COLORREF>(WrittenColour));
    }
}

TEST_F(LvopPageTest, ClickShowsTheMenuWhoseCommandsTheSinglePageHandles)
{
    sim_->Set("SP", "17.5");
    ChosenMenuItem = ReadParamCommand;
    Command(IDC_LVOP_SP, UserClickOrigin);
    EXPECT_EQ(TrackedMenu, ParamContextMenu);
    EXPECT_EQ(ControlStatusColour(Item(IDC_LVOP_SP_FIELD)), EditedColour);
    EXPECT_TRUE(Requests().empty());  // nothing goes out before the item is chosen
    PumpMessages();
    EXPECT_EQ(Requests(), (Names{"SP", "Attr"}));
    EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"17.5");

    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"18.5");
    ChosenMenuItem = WriteParamCommand;
    sim_->Clear();
    Command(IDC_LVOP_SP, UserClickOrigin);
    PumpMessages();
    EXPECT_EQ(Requests(), (Names{"Attr", "SP="}));
    EXPECT_EQ(sim_->Get("SP"), "18.5");
    EXPECT_EQ(ControlStatusColour(Item(IDC_LVOP_SP_FIELD)), WrittenColour);
}

// The user writes SP from its menu while the page read thread goes through the page: the
// worker's steps wait while the menu and its write are in hand, and the write goes to SP only.
TEST_F(LvopPageTest, MenuWriteDuringThePageReadWritesThatParameterAndNothingElse)
{
    CopyRecordText(WorkTable[vkd752::kOutputKind].value, "0");
    sim_->Fault("delay 120");  // a slow instrument: the read thread lasts
    sim_->Clear();
    ASSERT_TRUE(StartWorker(vkd752::LvopPageReadThread, PageReadOperation));
    const auto seen = [this](const std::string& name) {
        const Names names = Requests();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // SP has been read by the thread: what the user types now is what the write must send.
    ServeMessagesUntil([&] { return seen("r-S"); }, std::chrono::seconds(10));
    ASSERT_TRUE(seen("r-S"));
    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"36.5");

    ChosenMenuItem = WriteParamCommand;
    RequestsWhileMenuOpen = 2;
    Command(IDC_LVOP_SP, UserClickOrigin);
    RequestsWhileMenuOpen = 0;
    ServeUntilTheWorkerEnds();

    Names writes;
    for (const std::string& name : Requests())
        if (!name.empty() && name.back() == '=')
            writes.push_back(name);
    EXPECT_EQ(writes, Names{"SP="});
    EXPECT_EQ(sim_->Get("SP"), "36.5");
    // The steps that waited were done all the same: the page counts as read.
    EXPECT_TRUE(seen("r.oUt"));
    EXPECT_TRUE(PageFlagsSet(PageReadMask, 0));
}

TEST_F(LvopPageTest, LeavingTheSetpointFieldWritesItOnlyUnderAutoWrite)
{
    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"44.5");
    // Focus moving from SP into the r.oUt field, as the field procedure sees it.
    const auto leaveSetpoint = [this] {
        SendMessageW(Item(IDC_LVOP_ROUT_FIELD), WM_SETFOCUS, reinterpret_cast<WPARAM>(Item(IDC_LVOP_SP_FIELD)), 0);
    };
    leaveSetpoint();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ControlStatusColour(Item(IDC_LVOP_SP_FIELD)), ChangedColour);

    AutoWriteMode = 1;
    leaveSetpoint();
    EXPECT_EQ(Requests(), (Names{"Attr", "SP="}));
    EXPECT_EQ(sim_->Get("SP"), "44.5");
}

TEST_F(LvopPageTest, AutotuneListOpensTheDialogInsteadOfWritingOrRefusesWhenNotEditable)
{
    CopyRecordText(WorkTable[vkd752::kRunStop].value, "1");
    SendMessageW(page_, LoadPageMsg, 0, 0);
    AutoWriteMode = 1;
    const auto chooseRun = [this] {
        SendMessageW(Item(IDC_LVOP_AT_LIST), CB_SETCURSEL, 1, 0);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(IDC_LVOP_AT_LIST, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(IDC_LVOP_AT_LIST)));
    };

    CopyRecordText(WorkTable[vkd752::kAutotune].edit, "1");
    chooseRun();
    EXPECT_EQ(AutotuneDialogsOpened, 1);
    EXPECT_EQ(KeyParamCache[vkd752::kAutotune], 1);
    EXPECT_TRUE(Requests().empty());  // the dialog starts the tuning, the page writes nothing

    CopyRecordText(WorkTable[vkd752::kAutotune].edit, "0");
    chooseRun();
    EXPECT_EQ(AutotuneDialogsOpened, 1);
    EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{L"EACC Редактирование параметра запрещено. "}));
    EXPECT_EQ(Selection(IDC_LVOP_AT_LIST), 0);
    EXPECT_EQ(ParamInfoTable[vkd752::kAutotune].valueColour, ErrorColour);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(LvopPageTest, SuccessfulWriteOfAutotuneRunOpensTheDialog)
{
    CopyRecordText(WorkTable[vkd752::kRunStop].value, "1");
    SendMessageW(page_, LoadPageMsg, 0, 0);
    SendMessageW(Item(IDC_LVOP_AT_LIST), CB_SETCURSEL, 1, 0);
    sim_->Fault("refuse At 51");
    Command(IDC_LVOP_AT, WriteOrigin);
    EXPECT_EQ(AutotuneDialogsOpened, 0);  // refused by the instrument
    sim_->Fault("clear");
    SendMessageW(Item(IDC_LVOP_AT_LIST), CB_SETCURSEL, 1, 0);
    Command(IDC_LVOP_AT, WriteOrigin);
    EXPECT_EQ(AutotuneDialogsOpened, 1);
    EXPECT_EQ(::Run.AutotuneStartedFromPage, 1);
    EXPECT_EQ(sim_->Get("At"), "1");
}

TEST_F(LvopPageTest, PageReadThreadReadsTheParametersInOrder)
{
    // o is read only with analog outputs; PV of input 2 answers on the next address.
    const struct {
        const char* outputKind;
        Names expected;
    } cases[] = {
        {"0", {"PV", "PV@2", "LuPV", "SEt.P", "SP", "r-S", "At", "r-L", "r-L", "r.oUt"}},
        {"1", {"PV", "PV@2", "LuPV", "SEt.P", "o", "SP", "r-S", "At", "r-L", "r-L", "r.oUt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputKind);
        PageReadMask[0] = 0;
        CopyRecordText(WorkTable[vkd752::kOutputKind].value, c.outputKind);
        sim_->Set("SP", "21.5");
        sim_->Clear();
        RunWorker(vkd752::LvopPageReadThread, PageReadOperation);
        EXPECT_EQ(Requests(), c.expected);
        EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"21.5");
        EXPECT_EQ(ControlStatusColour(Item(IDC_LVOP_PV1_FIELD)), ReadColour);
        EXPECT_TRUE(PageFlagsSet(PageReadMask, 0));
    }
}

TEST_F(LvopPageTest, GroupWriteSkipsAutotuningWhileStoppedAndReadsROutUnderInstrumentControl)
{
    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"33.5");
    SendMessageW(Item(IDC_LVOP_RS_LIST), CB_SETCURSEL, 0, 0);
    SendMessageW(Item(IDC_LVOP_AT_LIST), CB_SETCURSEL, 1, 0);
    SendMessageW(Item(IDC_LVOP_RL_LIST), CB_SETCURSEL, 0, 0);
    SetWindowTextW(Item(IDC_LVOP_ROUT_FIELD), L"0.5");

    RunWorker(vkd752::LvopWriteGroupThread, GroupWriteOperation);
    // r-L = 0 (instrument control): the r.oUt step asks for r-L and then only reads r.oUt.
    EXPECT_EQ(Requests(), (Names{"Attr", "SP=", "Attr", "r-S=", "r-L=", "r-L", "r.oUt"}));
    EXPECT_EQ(sim_->Get("SP"), "33.5");
    EXPECT_EQ(sim_->Get("At"), "0");
    EXPECT_NE(sim_->Get("r.oUt"), "0.5");
}

// Under auto-write the r.oUt step of a group write shows its refusal box; a click on SP that
// comes through the box is refused, not mixed into the step.
TEST_F(LvopPageTest, ClickThroughABoxOfAGroupWriteStepIsRefused)
{
    AutoWriteMode = 1;
    SetWindowTextW(Item(IDC_LVOP_SP_FIELD), L"33.5");
    SendMessageW(Item(IDC_LVOP_RS_LIST), CB_SETCURSEL, 0, 0);
    SendMessageW(Item(IDC_LVOP_RL_LIST), CB_SETCURSEL, 0, 0);
    SetWindowTextW(Item(IDC_LVOP_ROUT_FIELD), L"0.5");
    ParamInfoTable[vkd752::kRemoteOutput].valueColour = ChangedColour;
    ChosenMenuItem = WriteParamCommand;
    WhileBoxOpen = [this] {
        Command(IDC_LVOP_SP, UserClickOrigin);
        PumpMessages();
    };

    RunWorker(vkd752::LvopWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{L"В режиме 'Управление от прибора' запись параметра r.oUt невозможна. "}));
    EXPECT_EQ(TrackedMenu, nullptr);
    EXPECT_EQ(Requests(), (Names{"Attr", "SP=", "Attr", "r-S=", "r-L=", "r-L", "r.oUt"}));
}

// The instrument refuses autotuning while the regulator is stopped (code 71): the At list is
// back on its first item when the box that says why opens.
TEST_F(LvopPageTest, RefusedAutotuningPutsItsListBackBeforeTheBoxSaysWhy)
{
    int selectionAtBox = -1;
    WhileBoxOpen = [this, &selectionAtBox] { selectionAtBox = Selection(IDC_LVOP_AT_LIST); };
    sim_->Fault("refuse At 71");
    SendMessageW(Item(IDC_LVOP_AT_LIST), CB_SETCURSEL, 1, 0);
    ChosenMenuItem = WriteParamCommand;
    Command(IDC_LVOP_AT, UserClickOrigin);
    PumpMessages();

    EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{L"Для запуска автонастройки необходимо сначала запустить регулятор. "}));
    EXPECT_EQ(selectionAtBox, 0) << "the box opened over the refused choice";
    EXPECT_EQ(Selection(IDC_LVOP_AT_LIST), 0);
}

// A silent instrument during the page read: "No" to the link-failure question, asked inside
// a step the worker waits for, ends the read there.
TEST_F(LvopPageTest, GivingUpTheLinkDuringThePageReadEndsTheRead)
{
    CopyRecordText(WorkTable[vkd752::kOutputKind].value, "0");
    sim_->Fault("silent");
    BoxAnswer = IDNO;
    RunWorker(vkd752::LvopPageReadThread, PageReadOperation);
    EXPECT_EQ(BoxTexts, (std::vector<std::wstring>{L"Программа не получила ответной квитанции от прибора,  \n"
                                                   L"возможно отсутствует связь. Продолжить?  "}));
    // Five attempts of each of the first five steps, the question, and nothing more.
    Names expected;
    for (const char* name : {"PV", "PV@2", "LuPV", "SEt.P", "SP"})
        expected.insert(expected.end(), 5, name);
    EXPECT_EQ(Requests(), expected);
    EXPECT_FALSE(PageFlagsSet(PageReadMask, 0));
}

// The tabs follow the page types, less the absent ones (Init 2 without input 2, GrAF).
TEST_F(LvopPageTest, TabsMapToPageTypesPassingOverTheAbsentOnes)
{
    const struct {
        bool init2Present;
        bool grafPresent;
        std::vector<int> pageTypeOfTab;
    } cases[] = {
        {true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {false, true, {0, 1, 3, 4, 5, 6, 7, 8, 9}},
        {true, false, {0, 1, 2, 3, 4, 5, 7, 8, 9}},
        {false, false, {0, 1, 3, 4, 5, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SetPageTabPresent(2, c.init2Present);
        SetPageTabPresent(6, c.grafPresent);
        std::vector<int> seen;
        for (size_t tab = 0; tab < c.pageTypeOfTab.size(); ++tab)
            seen.push_back(PageTypeOfTab(static_cast<int>(tab)));
        EXPECT_EQ(seen, c.pageTypeOfTab) << c.init2Present << c.grafPresent;
    }
    SetPageTabPresent(2, true);
    SetPageTabPresent(6, true);
}

TEST_F(LvopPageTest, TheOtherPagesAreCreatedFromTheirTemplatesAndAnswerThePageMessages)
{
    for (int type = 1; type < vkd752::kPageCount; ++type) {
        const PageTableEntry& entry = vkd752::PageTable[type];
        SCOPED_TRACE(entry.dialogTemplate);
        HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(entry.dialogTemplate), container_,
                                       entry.dialogProc, 0);
        ASSERT_TRUE(page);
        EXPECT_EQ(SendMessageW(page, LoadPageMsg, 0, 0), 1);
        EXPECT_EQ(SendMessageW(page, StorePageMsg, 0, 0), 1);
        DestroyWindow(page);
    }
}

}  // namespace
