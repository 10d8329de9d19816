// The VALV и DISP page against the simulated VKD752: the first display reads the rows the
// output kind, inP2 and CALC let exist, in order and with the pauses, and a second display reads
// nothing; the group write; the whole-number rules of its writes.
#include <algorithm>
#include <vector>

#include "shell/app/command_ids.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/app/main_commands.h"
#include "vkd752_config_file.h"
#include "utf8.h"
#include "vkd752_page_fixture.h"

using namespace pagetest;

namespace {

// The rows in the order the page's runs take them. In the request lists below a bare mnemonic is a
// value read, one ending in "=" a write and "Attr" an attribute read, so a comparison checks the
// order as well.
const char* const kValvParams[] = {"V.MOt", "V.db", "V.GAP", "V.rEV", "V.tOF", "diS1",
                                   "diS2",  "diS3", "diS4",  "diS5",  "rEt"};

class ValvPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const char* param : kValvParams)
            sim_->SetAttr(param, true, true);
        sim_->Clear();
    }
    // Output kind and formula go into KeyParamCache as numbers, the second input's function into
    // its WorkTable record as text. It refreshes nothing on screen, so call it before the page is
    // shown.
    void SetStructure(int outputKind, int input2, int formula)
    {
        KeyParamCache[vkd752::kOutputKind] = outputKind;
        KeyParamCache[vkd752::kFormula] = formula;
        CopyRecordText(WorkTable[vkd752::kInput2Function].value, std::to_string(input2).c_str());
    }
};

TEST_F(ValvPageTest, FirstDisplayReadsTheRowsThatExistInOrderAndTheSecondReadsNothing)
{
    // Kind 0 leaves out diS4 and diS5, kind 1 leaves out V.GAP, V.rEV and V.tOF. At kind 1, input2
    // 1 gives diS1 to diS5, while input2 0 keeps only diS1 and diS4 of them.
    const struct {
        int outputKind, input2, formula;
        Names expected;
    } cases[] = {
        {0, 0, 0, {"V.MOt", "V.db", "V.GAP", "V.rEV", "V.tOF", "diS1", "rEt"}},
        {0, 3, 0, {"V.MOt", "V.db", "V.GAP", "V.rEV", "V.tOF", "diS1", "diS2", "rEt"}},
        {1, 1, 0, {"V.MOt", "V.db", "diS1", "diS2", "diS3", "diS4", "diS5", "rEt"}},
        {1, 2, 3, {"V.MOt", "V.db", "diS1", "diS4", "rEt"}},
        {1, 0, 0, {"V.MOt", "V.db", "diS1", "diS4", "rEt"}},
        // An output kind of neither kind: the valve rows and diS4 exist, as the page's rules have it.
        {2, 1, 0, {"V.MOt", "V.db", "V.GAP", "V.rEV", "V.tOF", "diS1", "diS2", "diS3", "diS4", "diS5", "rEt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.outputKind << c.input2 << c.formula);
        // The case before left the page marked as read, and a marked page requests nothing when
        // shown; without this only the first case would see a run.
        PageReadMask[0] = 0;
        SetStructure(c.outputKind, c.input2, c.formula);
        sim_->Set("V.MOt", "45");
        sim_->Clear();
        ShowPage(vkd752::kValvPageType);
        EXPECT_EQ(Requests(), c.expected);
        EXPECT_GE(SmallestGap(), 14.0);
        EXPECT_EQ(Text(IDC_VALV_MOT_FIELD), L"45");
        EXPECT_TRUE(PageFlagsSet(PageReadMask, vkd752::kValvPageType));
        // The rules of the page agree with the run: a row not read is not offered.
        const auto read = [&](const char* name) {
            return std::find(c.expected.begin(), c.expected.end(), name) != c.expected.end();
        };
        EXPECT_EQ(IsWindowEnabled(Item(IDC_VALV_GAP)) != FALSE, read("V.GAP"));
        EXPECT_EQ(IsWindowEnabled(Item(IDC_VALV_DIS4)) != FALSE, read("diS4"));

        sim_->Clear();
        ShowPage(vkd752::kValvPageType);
        EXPECT_TRUE(Requests().empty());
    }
}

TEST_F(ValvPageTest, GroupWriteWritesTheRowsInOrderEachAfterItsAttributes)
{
    SetStructure(0, 1, 0);
    MakePage(IDD_VALV_PAGE, vkd752::ValvPageDlgProc);
    SetText(IDC_VALV_MOT_FIELD, L"60");
    SetText(IDC_VALV_DB_FIELD, L"3");
    SetText(IDC_VALV_GAP_FIELD, L"1.5");
    // The comma must reach the instrument as a point: the stored value is compared with 2.5 below.
    SetText(IDC_VALV_REV_FIELD, L"2,5");
    SetText(IDC_VALV_TOF_FIELD, L"10");
    Select(IDC_VALV_DIS1_LIST, 0);
    Select(IDC_VALV_DIS2_LIST, 1);
    Select(IDC_VALV_DIS3_LIST, 1);
    SetText(IDC_VALV_RET_FIELD, L"100");

    RunWorker(vkd752::ValvWriteGroupThread, GroupWriteOperation);
    EXPECT_EQ(Requests(), (Names{"Attr", "V.MOt=", "Attr", "V.db=", "Attr", "V.GAP=", "Attr", "V.rEV=", "Attr",
                                 "V.tOF=", "Attr", "diS1=", "Attr", "diS2=", "Attr", "diS3=", "Attr", "rEt="}));
    EXPECT_GE(SmallestGap(), 14.0);
    const std::pair<const char*, double> written[] = {
        {"V.MOt", 60}, {"V.GAP", 1.5}, {"V.rEV", 2.5}, {"V.tOF", 10}, {"diS2", 1}, {"rEt", 100}};
    for (const auto& [param, value] : written)
        EXPECT_DOUBLE_EQ(std::stod(sim_->Get(param)), value) << param;
    EXPECT_FALSE(PageFlagsSet(PageReadMask, vkd752::kValvPageType));  // a write marks nothing read
}

TEST_F(ValvPageTest, TravelTimeDeadBandTrimPauseAndTimeoutAreWholeNumbersWhateverDp)
{
    MakePage(IDD_VALV_PAGE, vkd752::ValvPageDlgProc);
    // V.GAP sends 2.5 at dP 1 and refuses it at dP 0, whereas V.MOt refuses 30.5 even at dP 1. The
    // page is made once, so a changed dP has to take effect at the write itself.
    const struct {
        int button, field;
        const char* param;
        const wchar_t* entered;
        const char* decimalPoint;
        bool sent;
    } cases[] = {
        {IDC_VALV_MOT, IDC_VALV_MOT_FIELD, "V.MOt", L"30.5", "1", false},
        {IDC_VALV_DB, IDC_VALV_DB_FIELD, "V.db", L"2,5", "2", false},
        {IDC_VALV_RET, IDC_VALV_RET_FIELD, "rEt", L"7.5", "1", false},
        {IDC_VALV_GAP, IDC_VALV_GAP_FIELD, "V.GAP", L"2.5", "1", true},
        {IDC_VALV_GAP, IDC_VALV_GAP_FIELD, "V.GAP", L"2.5", "0", false},
        {IDC_VALV_MOT, IDC_VALV_MOT_FIELD, "V.MOt", L"31", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param + std::string(" dP ") + c.decimalPoint);
        CopyRecordText(WorkTable[vkd752::kDecimalPoint].value, c.decimalPoint);
        SetText(c.field, c.entered);
        sim_->Clear();
        Command(c.button, WriteOrigin);
        // The attributes are read before the value is refused, so a refusal still logs one "Attr";
        // only the write after it is absent.
        const Names expected = c.sent ? Names{"Attr", std::string(c.param) + "="} : Names{"Attr"};
        EXPECT_EQ(Requests(), expected);
        EXPECT_EQ(ControlStatusColour(Item(c.field)), c.sent ? WrittenColour : ErrorColour);
    }
}

TEST_F(ValvPageTest, MainWindowWriteGroupCommandStartsTheGroupWriteOfThePageOnShow)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"vkd752_valv_test.cfg";
    // A copy of the link in use, taken before the model and the live header are bound and put into
    // the header afterwards, so that binding does not decide which link the worker uses.
    const NetworkSettings link = Network();
    SetActiveConfigModel(vkd752::ConfigFileData);
    BindLiveConfigHeader();
    LiveConfigHeader.network = link;
    ConfigNames.CurrentConfigPath = file;
    // By tdev, as the page's rules offer the rows: the valve rows unless analogue, diS4 and diS5
    // unless key outputs.
    const struct {
        // Input2 and formula are 0 in both cases, hence no diS2 or diS3. Kind 2 still expects
        // diS5=, though the first-display test reads diS4 without diS5 for {1, 0, 0}: do not
        // derive a write list from a read list.
        int outputKind;
        Names expected;
    } cases[] = {
        {0, {"Attr", "V.MOt=", "Attr", "V.db=", "Attr", "V.GAP=", "Attr", "V.rEV=", "Attr", "V.tOF=", "Attr", "diS1=",
             "Attr", "rEt="}},
        {2, {"Attr", "V.MOt=", "Attr", "V.db=", "Attr", "V.GAP=", "Attr", "V.rEV=", "Attr", "V.tOF=", "Attr", "diS1=",
             "Attr", "diS4=", "Attr", "diS5=", "Attr", "rEt="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tdev " << c.outputKind);
        SetStructure(c.outputKind, 0, 0);
        ShowPage(vkd752::kValvPageType);
        // Removed in each case, so that the file found after the command can only come from this
        // case's save.
        DeleteFileW(file.c_str());
        sim_->Clear();

        EXPECT_TRUE(HandleMainCommand(container_, CMD_WRITE_GROUP));
        // The command only starts the write; the log is complete once the worker has ended.
        ServeUntilTheWorkerEnds();
        EXPECT_EQ(Requests(), c.expected);
        EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);  // the working file saved first
    }
    // The path is shared state that would outlive this test. The checks above are EXPECT, which do
    // not leave the function, so a failed one still gets here.
    ConfigNames.CurrentConfigPath.clear();
    DeleteFileW(file.c_str());
}

// The valve's time labels write their unit with a Latin "c", as the instrument's manual does.
TEST_F(ValvPageTest, ValveTimeLabelsReadAsTheManualWritesThem)
{
    ShowPage(vkd752::kValvPageType);
    std::vector<std::wstring> labels;
    // The callback has no captures, as a plain function pointer is required; the vector travels
    // through the LPARAM instead. A text longer than 159 characters would be cut and match no
    // label.
    EnumChildWindows(
        page_,
        [](HWND child, LPARAM found) {
            wchar_t text[160] = L"";
            GetWindowTextW(child, text, 160);
            reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&labels));
    // The escapes are the Cyrillic letters after the Latin "c". A Cyrillic "с" looks the same on
    // screen but fails this exact comparison, as does a changed space or line break.
    for (const wchar_t* label : {L"Полное время хода задвижки, \r\nc\u0435\u043a. ( 5 ... 999 )",
                                 L"Время выборки люфта задвижки, \r\nc\u0435\u043a. ( 0.0 ... 10.0 )",
                                 L"Минимальное время реверса, \r\nc\u0435\u043a. ( 0.0 ... 10.0 )"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << vkdtest::WideToUtf8(label);
}

}  // namespace
