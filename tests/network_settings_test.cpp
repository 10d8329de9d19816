// The network-settings dialog: its address rules, the header it writes, and with an instrument
// connected (the simulated VKD752 on COM10) the writes of the pending settings, APLY, and the
// program switching to them except where the instrument refused one.
#include "msgbox_watcher.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/network/network_address.h"
#include "shell/network/network_settings_dialog.h"
#include "shell/network/network_settings_ids.h"
#include "utf8.h"
#include "vkd752_config_file.h"
#include "vkd752_page_fixture.h"

#include <optional>

using namespace pagetest;

namespace {

// Runs the network-settings dialog against a simulated instrument and follows what OK does to the
// saved header, to the requests sent and to the program's own link settings. The address rules are
// tested apart from it, as a plain function. The fixture resets the global header and network
// settings, directs saving to a temporary file and creates the dialog; Apply then fills the
// controls and sends IDOK. Afterwards the tests read the file through WrittenHeader, list the
// traffic with Requests and compare Network().
constexpr wchar_t kInvalid[] = L"Недействительный адрес.  ";
constexpr wchar_t kEightBitTooSmall[] = L"Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ";

TEST(NetworkAddressRules, AddressAndLengthGiveTheRefusalText)
{
    // Length 0 is the 8-bit type, 1 the 11-bit one. The upper limit is judged before the length:
    // 2047 as 8-bit is plainly invalid where 2046 is the highest, but gets the hint to choose 11b
    // where 2047 is allowed.
    const struct {
        unsigned long address;
        int length;
        unsigned long highest;  // 2046 in the VKD752 configurator, 2047 in the others
        const wchar_t* text;
    } cases[] = {
        {0, 0, 2046, L""},
        {255, 0, 2046, L""},
        {256, 0, 2046, kEightBitTooSmall},
        {2046, 0, 2046, kEightBitTooSmall},
        {256, 1, 2046, L""},
        {2046, 1, 2046, L""},
        {2047, 1, 2046, kInvalid},
        {2047, 0, 2046, kInvalid},
        {2047, 1, 2047, L""},
        {2047, 0, 2047, kEightBitTooSmall},
        {2048, 1, 2047, kInvalid},
        {4294967295ul, 1, 2047, kInvalid},  // "-1" read unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkAddressRefusal(c.address, c.length, c.highest), c.text)
            << c.address << " " << c.length << " " << c.highest;
}

class NetworkSettingsTest : public PageTest {
protected:
    void SetUp() override
    {
        // Runs first because sim_, used below, belongs to the base fixture; TearDown goes the
        // other way round.
        PageTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs that run at the same time from sharing a file.
        file_ = std::wstring(temp) + L"vkdnet-" + std::to_wstring(GetCurrentProcessId()) + L".cfg";
        SetActiveConfigModel(vkd752::ConfigFileData);
        BindLiveConfigHeader();
        LiveConfigHeader = ConfigHeader{};
        NetworkSettings& net = Network();
        net.port = kSimPort;
        net.address = kSimAddress;
        net.baudRate = kStartBaud;
        // Makes the dialog save into the temporary file that WrittenHeader reads.
        ConfigNames.DefaultConfigName = file_;
        // All three settings start out editable; one case below takes this away from record 43,
        // the address.
        for (int record : {43, 44, 45}) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        for (const char* param : {"Addr", "A.LEn", "bPS"})
            sim_->SetAttr(param, true, true);
        sim_->Set("A.LEn", "0");
        sim_->Clear();
        // Created last, because the dialog shows the settings that are in force when it opens.
        dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NETWORK_SETTINGS), nullptr,
                                     NetworkSettingsDlgProc, 0);
        ASSERT_TRUE(dialog_);
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        DeleteFileW(file_.c_str());
        PageTest::TearDown();
    }

    void Choose(int list, int index) { SendDlgItemMessageW(dialog_, list, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    // Sets all five controls, so nothing the dialog showed before can influence the result. The
    // port is its COM number, which the list holds one lower: port 10 is entry 9. The other lists
    // take the index itself.
    void Apply(int port, int rateIndex, int converter, int length, const wchar_t* address)
    {
        Choose(IDC_NET_PORT, port - 1);
        Choose(IDC_NET_BAUD, rateIndex);
        Choose(IDC_NET_CONVERTER, converter);
        Choose(IDC_NET_ADDRESS_LENGTH, length);
        SetDlgItemTextW(dialog_, IDC_NET_ADDRESS, address);
        // Sent, not posted: when Apply returns, the dialog has finished its saving and its
        // traffic.
        SendMessageW(dialog_, WM_COMMAND, IDOK, 0);
    }
    // The header of the file the dialog saved; nullopt when there is none.
    std::optional<ConfigHeader> WrittenHeader() const
    {
        // Sharing is allowed both ways, so a handle still open elsewhere with such access does not
        // make the file look missing.
        HANDLE file = CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::vector<uint8_t> bytes(ConfigHeaderSize);
        DWORD read = 0;
        const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        // A file shorter than the header counts as not written; anything behind the header is
        // ignored.
        if (!ok || read != ConfigHeaderSize)
            return std::nullopt;
        return ParseConfigHeader(bytes.data());
    }

    std::wstring file_;
    HWND dialog_ = nullptr;
};

TEST_F(NetworkSettingsTest, OpensWithTheSettingsInForceAndTheModelInTheCaption)
{
    wchar_t caption[80] = L"";
    GetWindowTextW(dialog_, caption, 80);
    EXPECT_STREQ(caption, L"  VKD752 - Сетевые параметры программы");
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_NET_PORT, CB_GETCURSEL, 0, 0), kSimPort - 1);
    wchar_t rate[16] = L"";
    GetDlgItemTextW(dialog_, IDC_NET_BAUD, rate, 16);
    EXPECT_STREQ(rate, L"9600");
    wchar_t address[8] = L"";
    GetDlgItemTextW(dialog_, IDC_NET_ADDRESS, address, 8);
    EXPECT_STREQ(address, L"1");
}

TEST_F(NetworkSettingsTest, WithoutAnInstrumentTheSettingsAreWrittenIntoTheHeaderAsEntered)
{
    ::Run.DeviceDisconnected = 1;
    Apply(kSimPort, 4, 1, 1, L"300");  // 19200, QL5, 11 bit
    const std::optional<ConfigHeader> header = WrittenHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->network.port, kSimPort);
    EXPECT_EQ(header->network.baudRate, 19200);
    EXPECT_EQ(header->network.converter, 1);
    EXPECT_EQ(header->network.addressLength, 1);
    EXPECT_EQ(header->network.address, 300);
    // Follows from DeviceDisconnected: the settings take effect in the file alone.
    EXPECT_TRUE(Requests().empty());  // nothing goes to the instrument
    EXPECT_FALSE(IsWindowVisible(dialog_));
}

TEST_F(NetworkSettingsTest, AnAddressThatDoesNotFitItsLengthKeepsTheDialogOpenWithAddressZero)
{
    ::Run.DeviceDisconnected = 1;
    // The last check asks for visibility, so the window has to be shown first for the answer to
    // mean that the dialog stayed open.
    ShowWindow(dialog_, SW_SHOW);
    // The watcher must exist before Apply: IDOK is sent synchronously, and a modal box would
    // otherwise keep Apply from returning.
    vkdtest::MessageBoxWatcher boxes;
    Apply(kSimPort, 2, 0, 0, L"300");
    const auto box = boxes.WaitForBox(0, std::chrono::seconds(5));
    ASSERT_TRUE(box);
    EXPECT_EQ(vkdtest::Utf8ToWide(box->text), kEightBitTooSmall);
    // The refused address is replaced by 0; neither 300 nor the earlier address remains.
    EXPECT_EQ(Network().address, 0);
    // The refusal comes before saving, so no file appears.
    EXPECT_FALSE(WrittenHeader());
    EXPECT_TRUE(IsWindowVisible(dialog_));
}

// The VKD752 configurator shows and keeps its 11-bit addresses to 2046.
TEST_F(NetworkSettingsTest, ElevenBitAddressesStopAt2046)
{
    wchar_t label[96] = L"";
    GetDlgItemTextW(dialog_, IDC_NET_ADDRESS_LABEL, label, 96);
    EXPECT_STREQ(label, L"Базовый адрес прибора \r\n( 8b - 0...255; 11b - 0...2046 )");
    ::Run.DeviceDisconnected = 1;
    ShowWindow(dialog_, SW_SHOW);
    vkdtest::MessageBoxWatcher boxes;
    // 2047 fits into 11 bits, so the refusal shows that the dialog applies the limit of 2046 and
    // not the width.
    Apply(kSimPort, 2, 0, 1, L"2047");
    const auto box = boxes.WaitForBox(0, std::chrono::seconds(5));
    ASSERT_TRUE(box);
    EXPECT_EQ(vkdtest::Utf8ToWide(box->text), kInvalid);
    EXPECT_EQ(Network().address, 0);
    EXPECT_TRUE(IsWindowVisible(dialog_));
}

// With an instrument connected the pending settings are written and followed by APLY; the program
// then switches its link to them, whatever the attributes and also after a write that got no
// answer (the way to reach an instrument whose settings changed unseen), but not to one the
// instrument refused.
TEST_F(NetworkSettingsTest, WithAnInstrumentThePendingSettingsAreFollowedUnlessRefused)
{
    // An unanswered bPS write goes out five times before the program moves on to APLY, while a
    // refused one goes out once. In the refused case only the baud rate stays: the address still
    // changes to 7.
    const struct {
        const char* why;
        const char* fault;
        const char* addressEdit;  // the program's edit attribute of Addr
        Names requests;
        int baudAfter;
    } cases[] = {
        {"bPS refused", "refuse bPS 6", "1", {"Addr=", "A.LEn=", "bPS=", "APLY"}, kStartBaud},
        {"bPS unanswered", "silent-param bPS", "1",
         {"Addr=", "A.LEn=", "bPS=", "bPS=", "bPS=", "bPS=", "bPS=", "APLY"}, 19200},
        {"Addr not to be edited", "", "0", {"A.LEn=", "bPS=", "APLY"}, 19200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The simulator is shared by the cases, so the fault of the one before has to go first.
        sim_->Fault("clear");
        if (*c.fault)
            sim_->Fault(c.fault);
        CopyRecordText(WorkTable[43].edit, c.addressEdit);
        Network().address = kSimAddress;
        Network().baudRate = kStartBaud;
        // The previous case may have left the link at 19200 baud; reopening comes after the
        // settings have been put back.
        ReopenComPort(nullptr);
        // Stands directly before Apply, so the request list compared below holds just what OK
        // caused.
        sim_->Clear();
        Apply(kSimPort, 4, 0, 0, L"7");  // 19200 baud, address 7
        const std::optional<ConfigHeader> header = WrittenHeader();
        ASSERT_TRUE(header);
        // The file holds both sides: the new values as pending and, under network, the address in
        // force when it was saved. The switch checked further down is therefore not in it yet.
        EXPECT_EQ(header->pendingAddress, 7);
        EXPECT_EQ(header->pendingBaudRate, 19200);
        EXPECT_EQ(header->network.address, kSimAddress);

        EXPECT_EQ(Requests(), c.requests);
        // Seven in all cases, even where Addr was not written: a missing write does not hold the
        // program back, only a refusal does.
        EXPECT_EQ(Network().address, 7);
        EXPECT_EQ(Network().baudRate, c.baudAfter);
        // The next case starts again from kSimAddress, so the instrument must be found there.
        ReturnInstrumentToItsAddress();
        DestroyWindow(dialog_);
        // A dialog is used for one OK only; the last one created here is destroyed by TearDown.
        dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NETWORK_SETTINGS), nullptr,
                                     NetworkSettingsDlgProc, 0);
        ASSERT_TRUE(dialog_);
    }
    sim_->Fault("clear");
}

}  // namespace
