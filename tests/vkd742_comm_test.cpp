// The VKD742's Comm page against the simulated VKD742: the single write with APLY and the
// program following the instrument where its attributes let it, a refused write leaving the link
// as it was and an unanswered one followed, the 11-bit addresses up to 2047, the address-length
// check, the group write and the hint.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "msgbox_watcher.h"
#include "shell/pages/comm_page.h"
#include "utf8.h"
#include "vkd742_page_fixture.h"

using namespace vkd742test;

namespace {

using namespace vkd742;

// The tests work the page through its controls and then compare three things: the requests the
// simulator received, the program's own link settings in Network(), and the work, status and
// colour tables. SetUp gives the simulator and WorkTable matching values before it opens the page.
// The link settings outlive a single write, so a test that loops over cases puts the address or
// baud rate back and reopens the port before the next case.
constexpr int kBaudIndex115200 = 8;

class CommPageTest : public Vkd742PageTest {
protected:
    void SetUp() override
    {
        Vkd742PageTest::SetUp();
        for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"})
            sim_->SetAttr(param, true, true);
        sim_->Set("A.LEn", "0");
        sim_->Set("rSdL", "20");
        CopyRecordText(WorkTable[kAddress].value, "20");
        CopyRecordText(WorkTable[kAddressLength].value, "0");
        CopyRecordText(WorkTable[kBaudRate].value, "2");
        CopyRecordText(WorkTable[kAnswerDelay].value, "20");
        ::Run.CurrentAccessLevel = UserLevel;
        MakePage(IDD_COMM_PAGE, CommPageDlgProc);
        // Drops whatever opening the page sent, so a test can compare the whole request list
        // without clearing it first.
        sim_->Clear();
    }
    bool Sent(const char* name)
    {
        // The match is exact: "bPS=" finds a write, not a read of "bPS". Order and repeats are
        // ignored.
        const Names seen = Requests();
        return std::find(seen.begin(), seen.end(), name) != seen.end();
    }
};

TEST_F(CommPageTest, WrittenBaudRateIsAppliedAndTheNextRequestGoesAtTheNewRate)
{
    Select(IDC_COMM_BPS_LIST, kBaudIndex115200);
    Command(IDC_COMM_BPS, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "bPS=", "APLY"}));
    EXPECT_GE(TimeOf("APLY") - TimeOf("bPS="), 28.0);
    EXPECT_EQ(Network().baudRate, 115200);

    // The read supplies a fourth request, so the rate change can be placed after the third: Attr,
    // bPS=, APLY.
    Command(IDC_COMM_RSDL, ReadOrigin);
    // Between APLY (at the old rate) and the next request the pty is set to 115 200 baud.
    EXPECT_TRUE(RateSetAfterRequest(3, 115200));
}

TEST_F(CommPageTest, AddressIsFollowedOnlyWhereTheAttributesLetTheUserChangeIt)
{
    const struct {
        bool instrumentEdit;
        const char* owner;
        int level;
        int address;   // the program's address afterwards
    } cases[] = {
        {true, "1", UserLevel, 5},
        {true, "0", UserLevel, kSimAddress},
        {true, "0", FactoryLevel, 5},
        {false, "1", UserLevel, kSimAddress},  // the instrument refuses it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + " level " + std::to_string(c.level) + (c.instrumentEdit ? "" : " edit 0"));
        sim_->SetAttr("Addr", c.instrumentEdit, true);
        CopyRecordText(WorkTable[kAddress].owner, c.owner);
        ::Run.CurrentAccessLevel = c.level;
        SetText(IDC_COMM_ADDR_FIELD, L"5");
        sim_->Clear();
        Command(IDC_COMM_ADDR, WriteOrigin);
        // The requests are the same in all four cases, the refused one included; the attributes
        // decide only whether the program moves to address 5 afterwards.
        EXPECT_EQ(Requests(), (Names{"Attr", "Addr=", "APLY"}));
        EXPECT_EQ(Network().address, c.address);
        // A changed Network().address alone would not prove that the link uses it, so one more
        // read must go out addressed to 5.
        if (c.address == 5) {
            sim_->Clear();
            Command(IDC_COMM_RSDL, ReadOrigin);
            EXPECT_EQ(Requests(), (Names{"rSdL@5", "Attr@5"}));
        }
        // Both ends go back before the port is reopened; otherwise the next case would start with
        // the program or the instrument still at 5.
        ReturnInstrumentToItsAddress();
        Network().address = kSimAddress;
        ReopenComPort(nullptr);
        sim_->SetAttr("Addr", true, true);
    }
}

// APLY follows every single write; a refused write leaves the link as it was, an unanswered one
// is followed (the instrument may have taken it unseen).
TEST_F(CommPageTest, RefusedWriteLeavesTheLinkAndAnUnansweredOneIsFollowed)
{
    const struct {
        const char* fault;
        int baudAfter;
    } cases[] = {{"refuse bPS 6", kStartBaud}, {"silent-param bPS", 115200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Removes the previous case's fault, so that the cases do not add up.
        sim_->Fault("clear");
        sim_->Fault(c.fault);
        Select(IDC_COMM_BPS_LIST, kBaudIndex115200);
        sim_->Clear();
        Command(IDC_COMM_BPS, WriteOrigin);
        EXPECT_TRUE(Sent("bPS="));
        EXPECT_TRUE(Sent("APLY"));
        EXPECT_EQ(Network().baudRate, c.baudAfter);
        EXPECT_EQ(LineSettingsChanged(), c.baudAfter != kStartBaud);
        // Following is no proof of success: after the silent write the program is at 115200, yet
        // the field must not be painted as written.
        EXPECT_NE(ParamInfoTable[kBaudRate].valueColour, WrittenColour);
        Network().baudRate = kStartBaud;
        ReopenComPort(nullptr);
    }
    sim_->Fault("clear");
    sim_->Clear();
    // With the faults gone and the start rate restored, a plain read must be answered, so neither
    // case has spoiled the link.
    Command(IDC_COMM_RSDL, ReadOrigin);
    EXPECT_EQ(Requests(), (Names{"rSdL", "Attr"}));
    EXPECT_EQ(ParamInfoTable[kAnswerDelay].valueColour, ReadColour);
}

TEST_F(CommPageTest, GroupWriteAppliesOnceAtItsEndAndFollowsOnlyWhatWasNotRefused)
{
    SetText(IDC_COMM_ADDR_FIELD, L"20");
    Select(IDC_COMM_ALEN_LIST, 0);
    Select(IDC_COMM_BPS_LIST, 2);
    SetText(IDC_COMM_RSDL_FIELD, L"25");
    RunWorker(CommWriteGroupThread, GroupWriteOperation);
    // Each of the four writes has its own Attr request, but a single APLY closes the group, where
    // a lone write brings its own.
    EXPECT_EQ(Requests(), (Names{"Attr", "Addr=", "Attr", "A.LEn=", "Attr", "bPS=", "Attr", "rSdL=", "APLY"}));
    EXPECT_GE(SmallestGap(), 56.0);
    EXPECT_EQ(sim_->Get("rSdL"), "25");
    EXPECT_FALSE(CommGroupWriteActive);

    // With editing off the instrument refuses all four writes. The group must still run to its end
    // and send APLY, while the program keeps its address and rate.
    for (const char* param : {"Addr", "A.LEn", "bPS", "rSdL"})
        sim_->SetAttr(param, false, true);
    sim_->Clear();
    RunWorker(CommWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(Requests(), (Names{"Attr", "Addr=", "Attr", "A.LEn=", "Attr", "bPS=", "Attr", "rSdL=", "APLY"}));
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Network().baudRate, kStartBaud);
}

// With 11-bit addresses the VKD742 takes the whole range up to 2047: the up-down control
// reaches it and the address check before every write lets it through.
TEST_F(CommPageTest, ElevenBitAddressesReach2047)
{
    Choose(IDC_COMM_ALEN_LIST, 1);
    // Starting at -1 shows whether the control filled the values in.
    int low = -1, high = -1;
    SendDlgItemMessageW(page_, IDC_COMM_ADDR_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                        reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(high, 2047);
    // The address is put straight into the record and another parameter is written, since the
    // address check runs before that write too.
    CopyRecordText(WorkTable[kAddress].value, "2047");
    CopyRecordText(WorkTable[kAddressLength].value, "1");
    vkdtest::MessageBoxWatcher boxes;
    sim_->Clear();
    Command(IDC_COMM_RSDL, WriteOrigin);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(Sent("rSdL="));
    EXPECT_NE(ParamInfoTable[kAddress].valueColour, ErrorColour);
}

TEST_F(CommPageTest, EightBitLengthRefusedForAnAddressAbove255)
{
    // 300 is too large for 8 bits but fits 11, so the box asks for the longer type; 3000 exceeds
    // even 2047 and is simply invalid.
    const struct {
        const wchar_t* address;
        const wchar_t* box;
    } cases[] = {
        {L"300", L"Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  "},
        {L"3000", L"Недействительный адрес.  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vkdtest::WideToUtf8(c.address));
        SetText(IDC_COMM_ADDR_FIELD, c.address);
        boxes_.texts.clear();
        // Reset in each pass, or the 6 left by the first case would satisfy the second.
        ParamStatusTable[kAddressLength][ValueSide] = 0;
        Choose(IDC_COMM_ALEN_LIST, 0);
        EXPECT_EQ(boxes_.texts, std::vector<std::wstring>{c.box});
        EXPECT_EQ(ParamStatusTable[kAddressLength][ValueSide], 6);
        EXPECT_STREQ(WorkTable[kAddressLength].value, "0");  // the choice stays
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CommPageTest, HintOfARefusedAddressNamesItWithoutChannelDigit)
{
    sim_->Fault("refuse Addr 6");
    SetText(IDC_COMM_ADDR_FIELD, L"7");
    Command(IDC_COMM_ADDR, WriteOrigin);
    ASSERT_EQ(ParamInfoTable[kAddress].valueColour, ErrorColour);
    ShowParamErrorHint(Item(IDC_COMM_ADDR_FIELD));
    const std::wstring hint = StatusText();
    const std::wstring suffix = L"  Параметр - Addr ";
    // The sizes are unsigned: a hint shorter than the suffix would wrap the subtraction below and
    // make substr throw.
    ASSERT_GT(hint.size(), suffix.size());
    EXPECT_EQ(hint.substr(hint.size() - suffix.size()), suffix);
    EXPECT_EQ(Network().address, kSimAddress);
}

}  // namespace
