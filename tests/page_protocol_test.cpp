// The page protocol against the simulated VKD752 on COM7: a small page with
// SP in a Rich Edit field and r-S in a list, hosted the way the configurator
// hosts its pages, driven through its parameter buttons and context menu.
#include "link_transaction_helpers.h"
#include "msgbox_watcher.h"
#include "page_protocol_test_ids.h"
#include "printed_pixel.h"
#include "sim_control.h"

#include "link/attribute_transfers.h"
#include "shell/bulk/bulk_run.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/page_steps.h"
#include "shell/app/toolbar_status.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"

#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace linktest;
using vkdtest::MessageBoxWatcher;
using vkdtest::SimControl;

namespace {

// Derived from 7, the same COM number that SetUp puts into Network().port. Change both together,
// or the test would steer one simulated instrument while the page talks to another.
const unsigned short kControlPort = vkdtest::SimControlPort(7);

// Both rows name an attribute list, so an interactive read of the value is followed by an
// attribute read, and a write is preceded by one. The 33 in the rows is the channel that the
// expected frames below are built with.
const PageParam kTestParams[] = {
    {kSpButton, kSpField, vkd752::kSP, 33, ParamShape::Field, kSpEditAttrList, 0, true},
    {kRunStopButton, kRunStopList, vkd752::kRunStop, 33, ParamShape::List, kRunStopEditAttrList},
};
// The same SP field with limits 0 to 100 at the end of the row, so a typed 500 is refused while
// 42.5 would pass.
const PageParam kRangedParams[] = {
    {kSpButton, kSpField, vkd752::kSP, 33, ParamShape::Field, kSpEditAttrList, 0, true, false, true, 0, 100},
};
// PV in the field and r-S in the list, neither with an attribute list: nothing follows a read.
const PageParam kBareParams[] = {
    {kSpButton, kSpField, vkd752::kPV, 33, ParamShape::MeasuredValue},
    {kRunStopButton, kRunStopList, vkd752::kRunStop, 33, ParamShape::List},
};
// The counts are written by hand and must match the arrays: two rows, one row and two rows.
const PageProtocol kTestProtocol{kTestParams, 2};
const PageProtocol kRangedProtocol{kRangedParams, 1};
const PageProtocol kBareProtocol{kBareParams, 2};
// TestPageProc binds whatever this points to at WM_INITDIALOG and reads it again for later
// messages. A test that wants another protocol must destroy the page first, repoint this, and then
// create the page anew, or the bound protocol and the one handling messages would differ.
const PageProtocol* ActiveProtocol = &kTestProtocol;

// The lists are combo boxes, and the order of the items matters: the tests treat an item's index
// as the parameter's value.
void FillList(HWND list, std::initializer_list<const wchar_t*> items) {
    for (const wchar_t* item : items)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

INT_PTR CALLBACK TestPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Index 0 is "StoP" and index 1 is "rUn", so when the instrument answers r-S with 1, the
        // page has to select the second item. The attribute lists below work alike: an edit
        // attribute of "1" selects index 1.
        FillList(GetDlgItem(page, kRunStopList), {L"StoP", L"rUn"});
        for (int list : {kSpEditAttrList, kRunStopEditAttrList})
            FillList(GetDlgItem(page, list), {L"нередактируемый", L"редактируемый"});
        BindPageProtocol(page, ActiveProtocol);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        UnbindPageProtocol(page);
        return 0;
    }
    INT_PTR result = 0;
    // The result is returned directly because the dialog manager takes the brush for the
    // WM_CTLCOLOR messages from the procedure's own return value. An unhandled message returns 0,
    // which leaves it to the default dialog handling.
    return HandlePageMessage(page, *ActiveProtocol, message, wParam, lParam, &result) ? result : 0;
}

// The page's read thread: reads SP as a page read thread does.
std::atomic<int> ReadThreadRuns{0};
// The counter lets a test tell a page that was read once from one that was read again at the next
// switch.
DWORD WINAPI TestPageReadThread(void*) {
    ++ReadThreadRuns;
    WorkerPageCommand(CurrentPage, kSpButton, ReadOrigin);
    // Marks page 0 as read, which is what keeps SwitchPage from starting this thread a second
    // time. The index is fixed, so this routine suits only the first row of kTestPages.
    SetPageFlags(PageReadMask, 0);
    return 0;
}

// A read thread that keeps reading SP until it is asked to stop.
DWORD WINAPI EndlessReadThread(void*) {
    // The loop ends when the command reports failure, and the page is never marked as read. The
    // worker is therefore still busy when a test switches away from it.
    while (WorkerPageCommand(CurrentPage, kSpButton, ReadOrigin))
        Sleep(5);
    return 0;
}

// A row's position is the number given to SwitchPage: page 0 reads SP once and finishes, page 1
// keeps a worker running. Both use the same template and procedure, so they differ mainly in their
// read thread.
const PageTableEntry kTestPages[] = {
    {L"LvoP  ", kTestPageTemplate, TestPageProc, TestPageReadThread, nullptr, 0, 0x01},
    {L"Init    1  ", kTestPageTemplate, TestPageProc, EndlessReadThread, nullptr, 0, 0x02},
};
const PageSet kTestPageSet{kTestPages, 2, vkd752::kDeviceName, {GrantEveryPage, NoPageHostAction, NoPageHostAction},
                           nullptr, 0};

// What the context menu offered and which item the "user" chose.
std::vector<std::wstring> MenuItemsSeen;
// 0 stands for a menu closed without a choice. A test sets this before the click, since the menu
// is asked for inside the click.
int MenuChoice = 0;
// Takes the place of the real menu tracker through SetParamMenuTracker. It records the items and
// answers at once, so no menu opens and the click does not wait for a user.
int ChooseFromMenu(HMENU menu, int, int, HWND) {
    MenuItemsSeen.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Emptied for each item because a separator has no text: the full menu is recorded as the
        // read item, an empty string and the write item, three entries in all.
        wchar_t text[64] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        MenuItemsSeen.push_back(text);
    }
    return MenuChoice;
}

// Drains the queue without waiting for new messages. Messages sent from another thread are also
// delivered inside PeekMessageW, so a loop that waits for a worker must keep calling this, or a
// worker sending to the page would block.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

uint32_t RichEditBackground(HWND field) {
    // EM_SETBKGNDCOLOR answers the colour it replaces: set it back at once.
    const auto previous = static_cast<uint32_t>(SendMessageW(field, EM_SETBKGNDCOLOR, 0, 0));
    // A wParam of 0 makes the control take the colour from lParam; any other value would select
    // the system window colour instead.
    SendMessageW(field, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(previous));
    return previous;
}

// Builds the expected frame with the same code the page uses, then copies it out of the shared
// Request by its length. This overwrites Request, so tests build their expectations before they
// click. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
std::string FrameText(int (*build)()) {
    EXPECT_EQ(build(), FrameBuilt);
    return std::string(Request.RequestText, static_cast<size_t>(Request.RequestTextLength));
}

// Much of what the tests touch is global: the request, the parameter tables, the mode flags, the
// worker slot and the current page. SetUp puts these into a known state before the page exists,
// then connects the simulator and opens the port, so that a test body begins with an open link and
// an empty frame log.
class PageProtocolTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        BindLinkHost(ConfiguratorLinkHost());
        SetParamMenuTracker(ChooseFromMenu);
        MenuItemsSeen.clear();
        MenuChoice = 0;
        ActiveProtocol = &kTestProtocol;
        // Off before the page is created, so that the SwitchPage below starts no read thread while
        // the port is still closed.
        AutoReadMode = 0;
        AutoWriteMode = 0;
        for (uint8_t& flags : PageReadMask) flags = 0;
        ReadThreadRuns = 0;
        BindWorkerSlot();
        Network().port = 7;
        Network().address = 1;
        ::Run.DeviceDisconnected = 0;
        ::Run.CurrentAccessLevel = FactoryLevel;
        ::Run.registrationRunningQuery = nullptr;
        ParkedPageCommand = ParkedCommand{};

        // Loading the library registers the Rich Edit window class. Without it a dialog holding
        // such a control cannot be created, and the check on CurrentPage below would end the test.
        LoadLibraryW(L"riched20.dll");
        InitCommonControls();
        mainWindow_ = CreateWindowExW(0, L"STATIC", L"page host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
        StatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, mainWindow_, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
        // The first part is 300 pixels wide, and -1 lets the second reach the right edge. Part 0
        // takes the parameter's name and hints, part 1 the state of the link.
        int parts[] = {300, -1};
        SendMessageW(StatusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
        PageContainer = mainWindow_;
        BindPageSet(kTestPageSet);
        SwitchPage(PageContainer, 0);
        ASSERT_NE(CurrentPage, nullptr);
        field_ = GetDlgItem(CurrentPage, kSpField);
        list_ = GetDlgItem(CurrentPage, kRunStopList);

        sim_ = std::make_unique<SimControl>(kControlPort);
        // Faults live in the simulator and not in this process, so they are cleared before the
        // start values are set as well as in TearDown.
        sim_->Fault("clear");
        sim_->Set("SP", "25.0");
        sim_->Set("r-S", "1");
        sim_->SetAttr("SP", true, true);
        sim_->SetAttr("r-S", true, true);
        ASSERT_EQ(OpenConfiguredPort(), 1);
        // Drops whatever opening the port put into the log, so Received() begins with the frames
        // of the test itself.
        sim_->Clear();
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp has failed, and the simulator or the page may
        // then not exist yet.
        if (sim_) sim_->Fault("clear");
        // The worker goes first because it issues its commands on CurrentPage, which is destroyed
        // next.
        StopWorker();
        if (CurrentPage) DestroyWindow(CurrentPage);
        CurrentPage = nullptr;
        SetParamMenuTracker(TrackParamMenu);
        DestroyWindow(mainWindow_);
        StatusBar = nullptr;
        field_ = nullptr;  // destroyed with the page
        LinkTest::TearDown();
    }

    std::wstring StatusText(int part) {
        wchar_t text[256] = L"";
        SendMessageW(StatusBar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::vector<std::string> Received() {
        std::vector<std::string> frames;
        // "rx" marks the frames the simulator received, so its answers are left out. The log holds
        // them without the closing carriage return, which is added back to make them comparable
        // with FrameText.
        for (const auto& entry : sim_->Frames())
            if (entry.dir == "rx") frames.push_back(entry.text + "\r");
        return frames;
    }
    // The user clicks the parameter's button and picks `choice` in its menu.
    void ClickAndChoose(int button, int choice) {
        // SendMessageW returns after the page has handled the click, including the menu and a
        // transfer it starts on this thread. The pump afterwards handles only what was posted
        // meanwhile.
        MenuChoice = choice;
        SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(CurrentPage, button)));
        PumpMessages();
    }
    // Replaces the whole text in one step, with no key messages. A test that needs real typing
    // sends WM_CHAR itself.
    void TypeIntoField(const wchar_t* text) { SetWindowTextW(field_, text); }

    static std::string SpRead() {
        // The lambda captures nothing, so it converts to the plain function pointer that FrameText
        // takes.
        return FrameText([] { return PrepareValueRequest(vkd752::kSP, 33, ReadOperation); });
    }
    static std::string SpWrite(const char* value) {
        // The frame builder takes the value from the work table and not from an argument, so the
        // text is stored there first and stays there afterwards.
        CopyRecordText(WorkTable[vkd752::kSP].value, value);
        return FrameText([] { return PrepareValueRequest(vkd752::kSP, 33, WriteOperation); });
    }
    static std::string SpAttrRead() {
        // BuildAttributeFrame is given just the attribute record and the operation. The channel
        // and the parameter whose attributes are meant come from Request, so those fields must be
        // filled before the call.
        return FrameText([] {
            Request.ChannelTag = 33;
            Request.CurrentParamIndex = vkd752::kSP;
            Request.NameParamIndex = vkd752::kAttr;
            Request.RequestFormat = 3;
            return BuildAttributeFrame(vkd752::kAttr, ReadOperation);
        });
    }

    HWND mainWindow_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<SimControl> sim_;
};

TEST_F(PageProtocolTest, SingleReadOfSpShowsTheValueReadColourAndAttributes) {
    MessageBoxWatcher watcher;
    const std::vector<std::string> expected{SpRead(), SpAttrRead()};
    ClickAndChoose(kSpButton, ReadParamCommand);

    EXPECT_EQ(MenuItemsSeen, (std::vector<std::wstring>{L"Считать параметр", L"", L"Записать параметр"}));
    EXPECT_EQ(Received(), expected);
    wchar_t text[16] = L"";
    GetWindowTextW(field_, text, 16);
    EXPECT_STREQ(text, L"25.0");
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, ReadColour);
    EXPECT_EQ(RichEditBackground(field_), ReadColour);
    EXPECT_EQ(ControlStatusColour(field_), ReadColour);
    // rfind with position 0 can match only at the start, so this tests that the status text begins
    // with the mnemonic.
    EXPECT_EQ(StatusText(0).rfind(L"SP", 0), 0u) << StatusText(0);
    EXPECT_EQ(SendMessageW(GetDlgItem(CurrentPage, kSpEditAttrList), CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(ReferenceEditEquals(vkd752::kSP, "1"));
    EXPECT_EQ(watcher.Count(), 0u);
}

TEST_F(PageProtocolTest, SingleWriteReadsTheAttributesFirstThenWritesTheFieldText) {
    MessageBoxWatcher watcher;
    // A braced list is evaluated from left to right and each helper returns its own copy, so both
    // can share Request. SpWrite leaves "42.5" in the work table, and the click has to replace it
    // with the field's "42,5" and normalise that to reach the same frame.
    const std::vector<std::string> expected{SpAttrRead(), SpWrite("42.5")};
    TypeIntoField(L"42,5");  // the page takes a decimal comma for a point
    ClickAndChoose(kSpButton, WriteParamCommand);

    EXPECT_EQ(Received(), expected);
    EXPECT_EQ(sim_->Get("SP"), "42.5");
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, WrittenColour);
    EXPECT_EQ(RichEditBackground(field_), WrittenColour);
    EXPECT_EQ(watcher.Count(), 0u);
}

TEST_F(PageProtocolTest, ListParameterReadsIntoTheListAndThePageColoursIt) {
    // ReadOrigin in lParam, where a real click carries the button's handle, asks for the read
    // directly, so no menu choice is set.
    SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(kRunStopButton, BN_CLICKED), ReadOrigin);
    EXPECT_EQ(SendMessageW(list_, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ParamInfoTable[vkd752::kRunStop].valueColour, ReadColour);

    HDC dc = GetDC(list_);
    // Set to the plain colour first, so that finding ReadColour afterwards proves the page's
    // handler put it there. The handler colours the text background through the DC while still
    // returning the plain brush.
    SetBkColor(dc, PlainColour);
    const auto brush = SendMessageW(CurrentPage, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(list_));
    EXPECT_EQ(GetBkColor(dc), static_cast<COLORREF>(ReadColour));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), PlainPageBrush());
    ReleaseDC(list_, dc);
}

TEST_F(PageProtocolTest, RefusedWriteTurnsErrorAndTheHintGivesTheInstrumentsText) {
    MessageBoxWatcher watcher;
    // The simulator refuses the write with code 51. The same number must turn up in the value side
    // of the status table, from which the later hint takes its text.
    sim_->Fault("refuse SP 51");
    TypeIntoField(L"30.0");
    ClickAndChoose(kSpButton, WriteParamCommand);

    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, ErrorColour);
    EXPECT_EQ(RichEditBackground(field_), ErrorColour);
    EXPECT_EQ(ParamStatusTable[vkd752::kSP][ValueSide], 51);
    ASSERT_TRUE(watcher.WaitForBox(0, 2s));
    EXPECT_NE(watcher.Boxes()[0].text.find("EACC"), std::string::npos);

    // Forgets the box shown for the refused write, so the count of 0 below speaks for the hint
    // alone. The status bar is emptied for the same reason.
    watcher.Clear();
    SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
    // In an option-driven run ("/read" with "/elog:") a hint is no error of the run.
    ::Run.ExitState = 2;
    ErrorLogPath = L"page_protocol_test.log";
    ErrorLog.Reset();
    EXPECT_EQ(ShowParamErrorHint(field_), 1);
    EXPECT_EQ(StatusText(0).find(L"EACC Редактирование параметра запрещено."), 0u) << StatusText(0);
    EXPECT_EQ(::Run.ExitState, 2);
    EXPECT_TRUE(ErrorLog.text.empty());
    EXPECT_EQ(Report.ErrorReportsEnabled, 1);  // later transfers report as usual
    EXPECT_EQ(watcher.Count(), 0u);      // a hint never shows a box
    ::Run.ExitState = 0;
    // These are globals that outlive the test, so they are put back here.
    ErrorLogPath.clear();
    ErrorLog.Reset();

    // A control of no parameter leaves the status bar as it is.
    EXPECT_EQ(ShowParamErrorHint(GetDlgItem(CurrentPage, kNoteStatic)), 0);
    EXPECT_EQ(StatusText(0).find(L"EACC"), 0u);
}

TEST_F(PageProtocolTest, SilentInstrumentLeavesNoAnswerAndItsHint) {
    MessageBoxWatcher watcher(IDYES);
    sim_->Fault("silent");
    ClickAndChoose(kSpButton, ReadParamCommand);

    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, NoAnswerColour);
    EXPECT_EQ(RichEditBackground(field_), NoAnswerColour);
    EXPECT_EQ(StatusText(1), L"нет ответа");
    ShowParamErrorHint(field_);
    EXPECT_EQ(StatusText(0), L"Нет ответа от прибора.   Параметр - SP   ");
}

// The fifth write in a row that goes unanswered: the question comes once the failure shows,
// the field in the no-answer colour and the link's text in the status bar.
TEST_F(PageProtocolTest, TheLinkFailureQuestionOpensOverTheFailureItFollows) {
    MessageBoxWatcher watcher(IDYES);
    // The host window is created hidden. It is shown here because the test looks at the field's
    // painted pixels, and without activation so that the focus stays where it was.
    ShowWindow(mainWindow_, SW_SHOWNOACTIVATE);
    COLORREF fieldAtQuestion = 0;
    std::wstring linkTextAtQuestion;
    // The box holds up the click that opened it, so its moment can be seen only from this
    // callback. The samples are kept in locals and compared after the loop.
    watcher.WhileBoxOpen([&](const vkdtest::MessageBoxRecord&) {
        fieldAtQuestion = vkdtest::PrintedClientPixel(field_, -3, 4);
        linkTextAtQuestion = StatusText(1);
    });
    sim_->Fault("silent-param SP");
    for (int write = 0; write < 5; ++write) {
        // Selecting all the text makes the first typed character replace it. Otherwise the second
        // round would give "31.531.5" instead of "31.5".
        SendMessageW(field_, EM_SETSEL, 0, -1);
        for (wchar_t c : std::wstring(L"31.5")) SendMessageW(field_, WM_CHAR, c, 1);
        ClickAndChoose(kSpButton, WriteParamCommand);
    }

    // Five writes and one box: the first four failures pass without a question.
    ASSERT_EQ(watcher.Count(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text,
              "Программа не получила ответной квитанции от прибора,  \nвозможно отсутствует связь. Продолжить?  ");
    EXPECT_EQ(fieldAtQuestion, static_cast<COLORREF>(NoAnswerColour)) << "the field still showed the edit";
    EXPECT_EQ(linkTextAtQuestion, L"нет ответа") << "the status bar still showed the texts from before";
}

// What a read leaves on the page's own control and in the status bar when the instrument
// answers with a sentinel, a spoiled checksum or not at all: the user clicks, the instrument fails.
TEST_F(PageProtocolTest, AReadsOutcomeShowsOnThePageControlItWasAskedFrom) {
    MessageBoxWatcher watcher(IDYES);
    // The old page is destroyed while ActiveProtocol still names the protocol it was bound with.
    // Afterwards CurrentPage is cleared and the control handles are fetched again, since the old
    // ones died with the page.
    DestroyWindow(CurrentPage);
    ActiveProtocol = &kBareProtocol;
    CurrentPage = nullptr;
    SwitchPage(PageContainer, 0);
    field_ = GetDlgItem(CurrentPage, kSpField);
    list_ = GetDlgItem(CurrentPage, kRunStopList);

    struct Case {
        const char* name;
        bool list;
        const char* fault;         // null: none
        const char* pv;            // PV at the instrument
        uint32_t colour;           // the field's background, or the list's colour
        const wchar_t* fieldText;  // the field afterwards (fields only)
        const wchar_t* nameText;   // status-bar part 0: the mnemonic once a reply came
        // The two failures differ in part 0. After a spoiled checksum a reply did come, so the
        // name "PV  " replaces "before"; after silence "before" stays. In both the field keeps its
        // "7.5", while the sentinel replaces it with an error text.
        const wchar_t* linkText;   // status-bar part 1
    } cases[] = {
        {"sentinel", false, nullptr, "sentinel:F0", ErrorColour, L"ош. вычисл.", L"PV  ", L""},
        {"checksum, field", false, "crc 1", "25.0", ErrorColour, L"7.5", L"PV  ", L"CRC ошибка"},
        {"no answer, field", false, "silent", "25.0", NoAnswerColour, L"7.5", L"before", L"нет ответа"},
        {"checksum, list", true, "crc 1", "25.0", ErrorColour, nullptr, L"r-S ", L"CRC ошибка"},
        {"no answer, list", true, "silent", "25.0", NoAnswerColour, nullptr, L"before", L"нет ответа"},
        {"read, list", true, nullptr, "25.0", ReadColour, nullptr, L"r-S ", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->Fault("clear");
        sim_->Set("PV", c.pv);
        sim_->Set("r-S", "1");
        ResetTransactionState();
        // The start values differ from what the instrument holds, 7.5 against 25.0 and index 0
        // against 1, so a control left alone cannot be mistaken for one that took the reply.
        SetWindowTextW(field_, L"7.5");
        SendMessageW(list_, CB_SETCURSEL, 0, 0);  // "StoP" shown; the instrument runs
        for (int part : {0, 1}) SendMessageW(StatusBar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(L"before"));
        if (c.fault) sim_->Fault(c.fault);

        // The list read goes through the menu. PV is a measured value, and its button reads at
        // once, so no menu choice is needed; the button keeps its SP name but serves PV in this
        // protocol.
        if (c.list) ClickAndChoose(kRunStopButton, ReadParamCommand);
        else ClickAndChoose(kSpButton, 0);

        EXPECT_EQ(StatusText(0), c.nameText);
        EXPECT_EQ(StatusText(1), c.linkText);
        if (c.list) {
            EXPECT_EQ(ParamInfoTable[vkd752::kRunStop].valueColour, c.colour);
            // Only an accepted reply moves the list; a failed one puts back what it showed.
            EXPECT_EQ(SendMessageW(list_, CB_GETCURSEL, 0, 0), c.colour == ReadColour ? 1 : 0);
        } else {
            EXPECT_EQ(RichEditBackground(field_), c.colour);
            EXPECT_EQ(ControlStatusColour(field_), c.colour);
            wchar_t text[32] = L"";
            GetWindowTextW(field_, text, 32);
            EXPECT_STREQ(text, c.fieldText);
        }
    }
}

TEST_F(PageProtocolTest, OutOfRangeValueIsRefusedWithoutAWrite) {
    MessageBoxWatcher watcher;
    DestroyWindow(CurrentPage);
    ActiveProtocol = &kRangedProtocol;
    CurrentPage = nullptr;
    SwitchPage(PageContainer, 0);
    field_ = GetDlgItem(CurrentPage, kSpField);
    const std::string attributeRead = SpAttrRead();
    const std::string before = sim_->Get("SP");

    // 500 lies above the upper limit of 100. The attribute read still goes out, because it comes
    // before the value is checked, so exactly one frame is expected.
    TypeIntoField(L"500");
    ClickAndChoose(kSpButton, WriteParamCommand);

    EXPECT_EQ(Received(), std::vector<std::string>{attributeRead});  // no write on the line
    EXPECT_EQ(sim_->Get("SP"), before);
    // A refusal by the page is stored in the same place as a code from the instrument, such as the
    // 51 of a refused write.
    EXPECT_EQ(ParamStatusTable[vkd752::kSP][ValueSide], kRangeRefused);
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, ErrorColour);
    ASSERT_TRUE(watcher.WaitForBox(0, 2s));
    EXPECT_EQ(watcher.Boxes()[0].caption, "VKD752 неверное значение параметра");
    EXPECT_EQ(watcher.Boxes()[0].text, "Значение параметра выходит за допустимый диапазон.  Параметр - SP   ");

    // Under auto-write the refusal goes to the status bar instead of a box.
    watcher.Clear();
    AutoWriteMode = 1;
    ClickAndChoose(kSpButton, WriteParamCommand);
    EXPECT_EQ(StatusText(0), L"Значение параметра выходит за допустимый диапазон.  Параметр - SP   ");
    EXPECT_EQ(watcher.Count(), 0u);
}

TEST_F(PageProtocolTest, ContextMenuOffersWriteOnlyForWhatTheInstrumentTakes) {
    struct Case {
        int disconnected;
        const char* edit;
        bool writeOffered;
        uint32_t colourAfterClick;
    } cases[] = {
        {0, "1", true, EditedColour},
        {0, "0", false, EditedColour},
        {1, "0", true, PlainColour},  // without the instrument both items, no edited colour
    };
    for (const Case& c : cases) {
        ::Run.DeviceDisconnected = c.disconnected;
        CopyRecordText(WorkTable[vkd752::kSP].edit, c.edit);
        ParamInfoTable[vkd752::kSP].valueColour = PlainColour;
        ClickAndChoose(kSpButton, 0);
        // The separator counts as an item: three entries with the write item, two without it.
        EXPECT_EQ(MenuItemsSeen.size(), c.writeOffered ? 3u : 2u) << c.disconnected << c.edit;
        EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, c.colourAfterClick) << c.disconnected << c.edit;
        // One menu is shared by the clicks, so a write item taken out for the second row must be
        // back at position 2 before the third.
        EXPECT_EQ(GetMenuItemCount(ParamContextMenu), 3);  // put back after the menu
        EXPECT_EQ(GetMenuItemID(ParamContextMenu, 2), static_cast<UINT>(WriteParamCommand));
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(PageProtocolTest, CommandWhileRegistrationRunsIsParkedUntilReplayed) {
    ::Run.registrationRunningQuery = [] { return true; };
    ClickAndChoose(kSpButton, 0);
    EXPECT_TRUE(MenuItemsSeen.empty());
    EXPECT_EQ(ParkedPageCommand.controlId, kSpButton);

    ClickAndChoose(kSpButton, 0);  // a second click is no replay
    EXPECT_TRUE(MenuItemsSeen.empty());

    // The query still answers that registration is running, so a replay goes through regardless of
    // it, unlike the second click above. A controlId of 0 means that nothing is parked.
    ReplayParkedPageCommand();
    EXPECT_EQ(MenuItemsSeen.size(), 3u);
    EXPECT_EQ(ParkedPageCommand.controlId, 0);
}

TEST_F(PageProtocolTest, SwitchPageReadsAPageOnlyUntilItHasBeenRead) {
    const std::string read = SpRead();
    AutoReadMode = 1;
    // Round 0 starts the thread, which marks the page as read; round 1 finds the mark and starts
    // none. The wait inside is limited to 500 steps of 10 ms, about five seconds.
    for (int round = 0; round < 2; ++round) {
        SwitchPage(PageContainer, 0);
        for (int i = 0; i < 500 && WorkerSlotBusy(); ++i) {
            PumpMessages();
            Sleep(10);
        }
        ASSERT_FALSE(WorkerSlotBusy());
    }
    EXPECT_EQ(ReadThreadRuns, 1);
    // Inside a worker the single read reads no attributes.
    EXPECT_EQ(Received(), std::vector<std::string>{read});
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, ReadColour);

    AutoReadMode = 1;
    // The page counts as unread again, so the missing connection is the one thing left to keep the
    // thread from starting.
    for (uint8_t& flags : PageReadMask) flags = 0;
    ::Run.DeviceDisconnected = 1;
    SwitchPage(PageContainer, 0);
    EXPECT_FALSE(WorkerSlotBusy());
    EXPECT_EQ(ReadThreadRuns, 1);
}

TEST_F(PageProtocolTest, SwitchingAwayStopsTheWorkerAndResynchronisesSilently) {
    MessageBoxWatcher watcher;
    const std::string read = SpRead();
    Request.ChannelTag = 33;
    const std::string deviceRead =
        FrameText([] { return PrepareValueRequest(vkd752::kDeviceName, 33, ReadOperation); });
    sim_->Fault("silent-param dev");  // the resynchronising read shows nothing even unanswered
    AutoReadMode = 1;
    SwitchPage(PageContainer, 1);
    ASSERT_TRUE(WorkerSlotBusy());
    size_t reads = 0;
    // Waits up to about three seconds for two frames, which shows that the worker is looping and
    // not just started.
    for (int i = 0; i < 300 && reads < 2; ++i) {
        PumpMessages();
        Sleep(10);
        reads = Received().size();
    }
    ASSERT_GE(reads, 2u);

    sim_->Clear();
    // Off before the switch, so that page 0 starts no read of its own and adds no frames to the
    // log.
    AutoReadMode = 0;
    SwitchPage(PageContainer, 0);
    EXPECT_FALSE(WorkerSlotBusy());
    std::vector<std::string> frames = Received();
    ASSERT_FALSE(frames.empty());
    // At most the read the worker had under way, then only the silent dev read (five attempts).
    while (!frames.empty() && frames.front() == read) frames.erase(frames.begin());
    EXPECT_EQ(frames, std::vector<std::string>(5, deviceRead));
    EXPECT_EQ(watcher.Count(), 0u);
    EXPECT_EQ(Report.ErrorReportsEnabled, 1);
    EXPECT_EQ(CurrentPageType, 0);
}

TEST_F(PageProtocolTest, AttributeTransfersSendOnlyWhatTheLevelAndTablesAllow) {
    HWND editList = GetDlgItem(CurrentPage, kSpEditAttrList);
    AttributeRoutine const read = ReadParamAttribute;
    AttributeRoutine const write = WriteParamAttribute;
    AttributeRoutine const writeChanged = WriteChangedParamAttribute;
    // The work table holds an edit attribute of "0" in all the rows and the instrument starts at
    // "1 1", so a write that goes out leaves "0 1". A changed-only write compares with the
    // confirmed edit: against "0" nothing is sent, against "1" one frame is.
    struct Case {
        const char* name;
        AttributeRoutine transfer;
        int disconnected;
        int level;
        const char* owner;
        const char* confirmedEdit;  // null: never confirmed
        int result;
        const char* simAttrAfter;   // "EDIT OWNER" at the instrument afterwards
    } cases[] = {
        {"read", read, 0, UserLevel, "1", nullptr, 1, "1 1"},
        {"read disconnected", read, 1, FactoryLevel, "1", nullptr, 0, "1 1"},
        {"write", write, 0, UserLevel, "1", nullptr, 1, "0 1"},
        {"write of a factory parameter by a user", write, 0, UserLevel, "0", nullptr, 0, "1 1"},
        {"write changed, equal", writeChanged, 0, FactoryLevel, "1", "0", 0, "1 1"},
        {"write changed, differs", writeChanged, 0, FactoryLevel, "1", "1", 1, "0 1"},
        {"write changed at operator level", writeChanged, 0, OperatorLevel, "1", "1", 0, "1 1"},
    };
    for (const Case& c : cases) {
        sim_->SetAttr("SP", true, true);
        sim_->Clear();
        ForgetReferenceTable();
        if (c.confirmedEdit) SetReferenceEdit(vkd752::kSP, c.confirmedEdit);
        CopyRecordText(WorkTable[vkd752::kSP].edit, "0");
        CopyRecordText(WorkTable[vkd752::kSP].owner, c.owner);
        ::Run.DeviceDisconnected = c.disconnected;
        ::Run.CurrentAccessLevel = c.level;
        Request.ChannelTag = 33;
        Request.CurrentParamIndex = vkd752::kSP;
        // Set to a read on purpose: a write transfer must leave the kind as it found it, which is
        // checked at the end of the row.
        Request.OperationKind = ReadOperation;

        EXPECT_EQ(static_cast<int>(TransferAttributeShown(c.transfer, vkd752::kSP, 33, editList).sent), c.result)
            << c.name;
        EXPECT_EQ(Received().size(), c.result ? 1u : 0u) << c.name;
        EXPECT_EQ(sim_->GetAttr("SP"), c.simAttrAfter) << c.name;
        EXPECT_EQ(Request.OperationKind, ReadOperation) << c.name;
    }
}

// MarkChangedControl and the decimal point need no instrument; they share the page.
TEST_F(PageProtocolTest, MarkChangedControlComparesEachKindWithTheConfirmedText) {
    HWND editList = GetDlgItem(CurrentPage, kSpEditAttrList);
    // The comparison is made on text, so "01" and the selected index 1 count as different. A value
    // that was never confirmed differs from anything, even from an empty field. Under auto-write a
    // control in the error colour keeps that colour although its text differs.
    struct Case {
        const char* name;
        HWND control;
        int kind;
        const char* reference;  // set for the kind's side; null: never confirmed
        int selection;          // list selection (lists) or -1
        const wchar_t* text;    // field text or null
        bool autoWriteOnError;  // ErrorColour beforehand, auto-write on
        bool changed;
    } cases[] = {
        {"field equal", field_, FieldCompare, "25.0", -1, L"25.0", false, false},
        {"field differs", field_, FieldCompare, "25.0", -1, L"26.0", false, true},
        {"field from field proc", field_, FieldCompareFromFieldProc, "25.0", -1, L"26", false, true},
        {"field never confirmed", field_, FieldCompare, nullptr, -1, L"", false, true},
        {"list equal", list_, ListCompare, "1", 1, nullptr, false, false},
        {"list leading zero", list_, ListCompare, "01", 1, nullptr, false, true},
        {"edit attribute differs", editList, EditAttributeCompare, "1", 0, nullptr, false, true},
        {"owner attribute equal", editList, OwnerAttributeCompare, "0", 0, nullptr, false, false},
        {"error under auto-write", field_, FieldCompare, "25.0", -1, L"26.0", true, false},
        {"unknown kind", field_, 7, "25.0", -1, L"26.0", false, false},
    };
    for (const Case& c : cases) {
        // The attribute list belongs to SP, so r-S is the record only for list_.
        const int record = c.control == list_ ? vkd752::kRunStop : vkd752::kSP;
        ForgetReferenceTable();
        if (c.reference) {
            if (c.kind == EditAttributeCompare) SetReferenceEdit(record, c.reference);
            else if (c.kind == OwnerAttributeCompare) SetReferenceOwner(record, c.reference);
            else SetReferenceValue(record, c.reference);
        }
        if (c.text) SetWindowTextW(c.control, c.text);
        if (c.selection >= 0) SendMessageW(c.control, CB_SETCURSEL, static_cast<WPARAM>(c.selection), 0);
        ParamRecord& info = ParamInfoTable[record];
        const uint32_t before = c.autoWriteOnError ? ErrorColour : EditedColour;
        // The colours are set after the text and the selection, so nothing the page does in
        // response to those changes can pass for the result of the comparison.
        info.valueColour = info.editColour = info.ownerColour = before;
        AutoWriteMode = c.autoWriteOnError ? 1 : 0;

        MarkChangedControl(c.control, record, c.kind);

        // The kind decides which of the record's three colours may change, so just that one is
        // looked at.
        const uint32_t seen = c.kind == EditAttributeCompare    ? info.editColour
                              : c.kind == OwnerAttributeCompare ? info.ownerColour
                                                                : info.valueColour;
        EXPECT_EQ(seen, c.changed ? static_cast<uint32_t>(ChangedColour) : before) << c.name;
        if (c.control == field_ && c.changed) {
            EXPECT_EQ(RichEditBackground(field_), ChangedColour) << c.name;
        }
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(PageProtocolTest, DecimalCommaBecomesAPointOnlyForFloatValues) {
    // Only the first comma is turned into a point: "1,2,3" becomes "1.2,3". A text that already
    // has a point stays as it is.
    struct Case {
        int record;
        const char* text;
        const char* normalised;
    } cases[] = {
        {vkd752::kSP, "12,5", "12.5"},
        {vkd752::kSP, "1,2,3", "1.2,3"},
        {vkd752::kSP, "12.5", "12.5"},
        {vkd752::kRunStop, "1,0", "1,0"},  // a list value is no Float24
    };
    for (const Case& c : cases) {
        CopyRecordText(WorkTable[c.record].value, c.text);
        // NormalizeDecimalPoint takes no argument and finds its record through Request, so the
        // index must be set before the call.
        Request.CurrentParamIndex = c.record;
        NormalizeDecimalPoint();
        EXPECT_STREQ(WorkTable[c.record].value, c.normalised) << c.text;
    }
}

TEST_F(PageProtocolTest, TooltipsOnlyForControlsWithAString) {
    HWND tooltip = RecreatePageTooltips(CurrentPage, GetModuleHandleW(nullptr));
    ASSERT_NE(tooltip, nullptr);
    // Two of the page's controls have a string, and those without one must not be registered as
    // tools.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // A maximum width also lets a tooltip break long text into several lines; without one it would
    // stay on a single line.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(tooltip, TTM_GETTIPTEXTCOLOR, 0, 0)), RGB(0, 64, 0));
}

}  // namespace
