// The Comm page against the simulated VKD752: its first display, the single write with APLY and
// the program following the instrument to the rate and address it took (seen in the pty's line
// settings), a refused or unanswered write leaving the link as it was, the rSdL rules and the
// RTS hold delay, and the group write that applies once at its end.
#include "link/identification.h"
#include "msgbox_watcher.h"
#include "utf8.h"
#include "link/transaction_state.h"
#include "vkd752_page_fixture.h"

using namespace pagetest;

namespace {

constexpr int kAddress = 43, kAddressLength = 44, kBaudRate = 45;
constexpr int kBaudIndex115200 = 8;

class CommPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"})
            sim_->SetAttr(param, true, true);
        sim_->Set("A.LEn", "0");
        sim_->Set("rSdL", "20");
        for (int record : {kAddress, kAddressLength, kBaudRate, static_cast<int>(vkd752::kAnswerDelay)}) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        CopyRecordText(WorkTable[kAddress].value, "1");
        CopyRecordText(WorkTable[kAddressLength].value, "0");
        CopyRecordText(WorkTable[kBaudRate].value, "2");
        CopyRecordText(WorkTable[vkd752::kAnswerDelay].value, "20");
        sim_->Clear();
    }
    // The port events the simulator saw (open, close, settings), those after the last request only
    // when `afterLastRequest`.
    std::vector<std::string> PortEvents(bool afterLastRequest = false)
    {
        std::vector<std::string> events;
        for (const vkdtest::SimLogEntry& entry : sim_->Frames()) {
            if (afterLastRequest && entry.dir == "rx")
                events.clear();
            if (entry.dir == "event" && (entry.event == "open" || entry.event == "close" || entry.event == "settings"))
                events.push_back(entry.event);
        }
        return events;
    }
};

TEST_F(CommPageTest, FirstDisplayReadsTheFourInOrderWithoutTouchingTheLinkAndTheSecondReadsNothing)
{
    sim_->Set("bPS", "7");
    ShowPage(vkd752::kCommPageType);
    EXPECT_EQ(Requests(), (Names{"Addr", "A.LEn", "bPS", "rSdL"}));
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_EQ(SendMessageW(Item(IDC_COMM_BPS_LIST), CB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(Network().baudRate, kStartBaud);  // a read changes nothing of the program's link
    EXPECT_TRUE(PortEvents().empty());
    EXPECT_FALSE(LineSettingsChanged());

    sim_->Clear();
    ShowPage(vkd752::kCommPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CommPageTest, WrittenBaudRateIsAppliedThenTheNextFrameGoesAtTheNewRate)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    Select(IDC_COMM_BPS_LIST, kBaudIndex115200);
    Command(IDC_COMM_BPS, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "bPS=", "APLY"}));
    EXPECT_GE(TimeOf("APLY") - TimeOf("bPS="), 28.0);
    EXPECT_EQ(Network().baudRate, 115200);

    Command(IDC_COMM_RSDL, ReadOrigin);
    // After APLY (the third request, at the old rate) the pty is set to 115 200 baud before the
    // next request goes out.
    EXPECT_TRUE(RateSetAfterRequest(3, 115200));
    EXPECT_EQ(Requests(), (Names{"Attr", "bPS=", "APLY", "rSdL", "Attr"}));
}

// A write the instrument refused leaves the program's link as it was; one it did not answer is
// followed (it may have been taken), which is the way to reach an instrument whose settings
// changed unseen. APLY and the reopening of the port follow every single write.
TEST_F(CommPageTest, RefusedWriteLeavesTheLinkAndAnUnansweredOneIsFollowed)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    const struct {
        const char* why;
        std::function<void(vkdtest::SimControl&)> fault;
        int button;
        std::function<void(HWND)> enter;
        const char* written;
        int baudAfter;
    } cases[] = {
        {"bPS refused", [](vkdtest::SimControl& s) { s.Fault("refuse bPS 6"); }, IDC_COMM_BPS,
         [](HWND page) { SendDlgItemMessageW(page, IDC_COMM_BPS_LIST, CB_SETCURSEL, kBaudIndex115200, 0); }, "bPS=",
         kStartBaud},
        {"Addr not editable", [](vkdtest::SimControl& s) { s.SetAttr("Addr", false, true); }, IDC_COMM_ADDR,
         [](HWND page) { SetDlgItemTextW(page, IDC_COMM_ADDR_FIELD, L"5"); }, "Addr=", kStartBaud},
        {"bPS unanswered", [](vkdtest::SimControl& s) { s.Fault("silent-param bPS"); }, IDC_COMM_BPS,
         [](HWND page) { SendDlgItemMessageW(page, IDC_COMM_BPS_LIST, CB_SETCURSEL, kBaudIndex115200, 0); }, "bPS=",
         115200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        sim_->Fault("clear");
        c.fault(*sim_);
        c.enter(page_);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        const Names seen = Requests();
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[1], c.written);
        EXPECT_EQ(seen.back(), "APLY");  // APLY goes out after every single write
        EXPECT_EQ(Network().baudRate, c.baudAfter);
        EXPECT_EQ(Network().address, kSimAddress);
        EXPECT_EQ(LineSettingsChanged(), c.baudAfter != kStartBaud);

        Network().baudRate = kStartBaud;
        ReopenComPort();
        sim_->Fault("clear");
        sim_->SetAttr("Addr", true, true);
        sim_->Clear();
        Command(IDC_COMM_RSDL, ReadOrigin);
        EXPECT_EQ(Requests(), (Names{"rSdL", "Attr"}));
        EXPECT_EQ(ParamInfoTable[vkd752::kAnswerDelay].valueColour, ReadColour);
    }
}

TEST_F(CommPageTest, AcceptedAddressIsFollowedAfterApply)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    SetText(IDC_COMM_ADDR_FIELD, L"5");
    Command(IDC_COMM_ADDR, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "Addr=", "APLY"}));
    EXPECT_EQ(Network().address, 5);
    sim_->Clear();
    Command(IDC_COMM_RSDL, ReadOrigin);
    EXPECT_EQ(Requests(), (Names{"rSdL@5", "Attr@5"}));
    EXPECT_EQ(ParamInfoTable[vkd752::kAnswerDelay].valueColour, ReadColour);

    SetText(IDC_COMM_ADDR_FIELD, L"1");
    Command(IDC_COMM_ADDR, WriteOrigin);
    EXPECT_EQ(Network().address, kSimAddress);
}

TEST_F(CommPageTest, AnswerDelayIsAWholeNumberFrom1To45AndSetsTheRtsHoldDelayWhenStored)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    const struct {
        const wchar_t* entered;
        bool sent;
    } writes[] = {{L"0", false}, {L"46", false}, {L"4.5", false}, {L"45", true}, {L"1", true}};
    for (const auto& w : writes) {
        SCOPED_TRACE(std::string(w.entered, w.entered + wcslen(w.entered)));
        SetText(IDC_COMM_RSDL_FIELD, w.entered);
        sim_->Clear();
        Command(IDC_COMM_RSDL, WriteOrigin);
        const Names expected = w.sent ? Names{"Attr", "rSdL=", "APLY"} : Names{"Attr"};
        EXPECT_EQ(Requests(), expected);
        EXPECT_EQ(ParamInfoTable[vkd752::kAnswerDelay].valueColour, w.sent ? WrittenColour : ErrorColour);
    }
    const struct {
        const wchar_t* stored;
        int holdDelay;
    } stores[] = {{L"0", 1}, {L"99", 50}, {L"30", 30}};
    for (const auto& s : stores) {
        SetText(IDC_COMM_RSDL_FIELD, s.stored);
        SendMessageW(page_, StorePageMsg, 0, 0);
        EXPECT_EQ(RtsHoldDelay, s.holdDelay);
    }
}

TEST_F(CommPageTest, GroupWriteWritesTheFourAndAppliesOnceAtItsEnd)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    SetText(IDC_COMM_ADDR_FIELD, L"1");
    Select(IDC_COMM_ALEN_LIST, 0);
    Select(IDC_COMM_BPS_LIST, 2);
    SetText(IDC_COMM_RSDL_FIELD, L"25");
    RunWorker(vkd752::CommWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(Requests(),
              (Names{"Attr", "Addr=", "Attr", "A.LEn=", "Attr", "bPS=", "Attr", "rSdL=", "APLY"}));
    EXPECT_GE(SmallestGap(), 56.0);
    EXPECT_EQ(sim_->Get("rSdL"), "25");
    EXPECT_EQ(Network().baudRate, 9600);
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_FALSE(vkd752::CommGroupWriteActive);
}

// The VKD752 keeps its 11-bit addresses to 2046: 2047 is refused before anything is sent.
TEST_F(CommPageTest, ElevenBitAddressesStopAt2046)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    CopyRecordText(WorkTable[kAddress].value, "2047");
    CopyRecordText(WorkTable[kAddressLength].value, "1");
    vkdtest::MessageBoxWatcher boxes;
    sim_->Clear();
    Command(IDC_COMM_RSDL, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr"}));  // its attributes only
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(vkdtest::Utf8ToWide(boxes.Boxes()[0].text), L"Недействительный адрес.  ");
}

TEST_F(CommPageTest, GroupWriteWithAnAddressThatDoesNotFitStopsAtItsFirstParameter)
{
    MakePage(IDD_COMM_PAGE, vkd752::CommPageDlgProc);
    SetText(IDC_COMM_ADDR_FIELD, L"300");
    Select(IDC_COMM_ALEN_LIST, 0);
    vkdtest::MessageBoxWatcher boxes;
    RunWorker(vkd752::CommWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(Requests(), (Names{"Attr"}));  // nothing written, no APLY
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(vkdtest::Utf8ToWide(boxes.Boxes()[0].text),
              L"Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ");
    EXPECT_EQ(ParamInfoTable[kAddress].valueColour, ErrorColour);
    EXPECT_FALSE(vkd752::CommGroupWriteActive);
    EXPECT_EQ(Network().address, kSimAddress);

    // A later single write of a fitting address still applies and is followed.
    SetText(IDC_COMM_ADDR_FIELD, L"5");
    sim_->Clear();
    Command(IDC_COMM_ADDR, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "Addr=", "APLY"}));
    EXPECT_EQ(Network().address, 5);
}

}  // namespace
