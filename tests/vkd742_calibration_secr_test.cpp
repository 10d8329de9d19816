// The VKD742's calibration and secrecy pages against the simulated VKD742: their runs by the
// output kinds, whole numbers only, the calibration commands kept at "StoP", the secrecy
// fields stored as typed, EdPt setting the access level, and the secrecy page's colours.
#include "shell/pages/value_fields.h"
#include "vkd742_page_fixture.h"

using namespace vkd742test;

namespace {

using namespace vkd742;

// The trailing space counts: the expected box text is this string with the parameter's own part
// appended, compared whole.
constexpr wchar_t kFractionRefusal[] = L"Значение параметра должно быть целочисленным. ";

using CalibrationPageTest = Vkd742PageTest;
using SecrPageTest = Vkd742PageTest;

TEST_F(CalibrationPageTest, ReadRunReadsTheAnalogOutputsPointsOnly)
{
    // Kind 0 is an analog output and 1 a key output. wxC is expected in all three cases, a
    // channel's two points only where its kind is 0, so {1, 0} leaves just i2-0 and i2-1.
    const struct {
        int outputKind1, outputKind2;
        Names requests;
    } cases[] = {
        {0, 1, {"wxC", "i1-0", "i1-1"}},
        {1, 0, {"wxC", "i2-0", "i2-1"}},
        {0, 0, {"wxC", "i1-0", "i1-1", "i2-0", "i2-1"}},
    };
    for (const auto& c : cases) {
        // Packs both kinds into one number for the failure message: kinds 1 and 0 show as 10,
        // kinds 0 and 1 as 1.
        SCOPED_TRACE(c.outputKind1 * 10 + c.outputKind2);
        SetOutputKinds(c.outputKind1, c.outputKind2);
        // Makes the page count as unread again; otherwise the second and third cases would send no
        // requests, as the last showing below does.
        PageReadMask[0] = 0;
        sim_->Clear();
        ShowPage(kCalibrationPageType);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(IsWindowEnabled(Item(IDC_CAL_I10_FIELD)) != 0, c.outputKind1 == 0);
        EXPECT_EQ(IsWindowEnabled(Item(IDC_CAL_I21)) != 0, c.outputKind2 == 0);
    }
    // The read mask stays as the last case left it, so showing the page again must send nothing.
    sim_->Clear();
    ShowPage(kCalibrationPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CalibrationPageTest, PointsAreWholeNumbersAndStoringKeepsTheCalibrationCommandsStopped)
{
    SetOutputKinds(0, 0);
    MakePage(IDD_CALIBRATION_PAGE, CalibrationPageDlgProc);
    SetText(IDC_CAL_I10_FIELD, L"512.5");
    Command(IDC_CAL_I10, WriteOrigin);
    // The attribute request is the only traffic: 512.5 is refused before an "i1-0=" write can go
    // out.
    EXPECT_EQ(Requests(), (Names{"Attr"}));
    EXPECT_EQ(boxes_.texts, std::vector<std::wstring>{std::wstring(kFractionRefusal) + L"  Параметр - i1-0 "});
    EXPECT_EQ(ParamInfoTable[kCurrent1Low].valueColour, ErrorColour);

    sim_->Clear();
    SetText(IDC_CAL_I21_FIELD, L"1000");
    Command(IDC_CAL_I21, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "i2-1="}));
    // Compared as a number, so the format in which the simulator holds the value doesn't matter.
    EXPECT_EQ(std::stod(sim_->Get("i2-1")), 1000.0);

    // Seeds every command record with "1", so that the "0" found after the store can only come
    // from the store itself. Both loops rely on these records having consecutive indexes.
    for (int record = kCalibration1; record <= kCalibrationS; ++record)
        CopyRecordText(WorkTable[record].value, "1");
    SendMessageW(page_, StorePageMsg, 0, 0);
    for (int record = kCalibration1; record <= kCalibrationS; ++record)
        EXPECT_STREQ(WorkTable[record].value, "0");
    // The same store keeps the typed point, so the reset is confined to the command records.
    EXPECT_STREQ(WorkTable[kCurrent2High].value, "1000");
}

TEST_F(SecrPageTest, ReadRunReadsTheThreeOfferedRowsOnce)
{
    sim_->Set("wtPt", "3");
    ShowPage(kSecrecyPageType);
    EXPECT_EQ(Requests(), (Names{"EdPt", "oAPt", "wtPt"}));
    EXPECT_EQ(Text(IDC_SECR_WTPT_FIELD), L"3");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_MSTR)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_ATTR_FIELD)));
    sim_->Clear();
    ShowPage(kSecrecyPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SecrPageTest, FieldsAreStoredAsTypedAndCheckedWhenWritten)
{
    MakePage(IDD_SECR_PAGE, SecrPageDlgProc);
    SetText(IDC_SECR_OAPT_FIELD, L"12");
    SetText(IDC_SECR_MSTR_FIELD, L"3");
    // SendMessageW returns only once the page has handled the message, so the work table can be
    // checked straight away.
    SendMessageW(page_, StorePageMsg, 0, 0);
    EXPECT_STREQ(WorkTable[kViewProtection].value, "12");
    EXPECT_STREQ(WorkTable[kMaster].value, "3");

    SetText(IDC_SECR_WTPT_FIELD, L"1.5");
    Command(IDC_SECR_WTPT, WriteOrigin);
    // The fraction stops the write after the attribute request, whereas the whole number below
    // goes on to "wtPt=".
    EXPECT_EQ(Requests(), (Names{"Attr"}));
    EXPECT_EQ(ParamInfoTable[kWriteProtection].valueColour, ErrorColour);

    sim_->Clear();
    SetText(IDC_SECR_WTPT_FIELD, L"2");
    Command(IDC_SECR_WTPT, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr", "wtPt="}));
}

TEST_F(SecrPageTest, EdPtSetsTheAccessLevelAtOnce)
{
    MakePage(IDD_SECR_PAGE, SecrPageDlgProc);
    const struct {
        int item;
        int level;
    } choices[] = {{0, OperatorLevel}, {1, UserLevel}};
    for (const auto& c : choices) {
        ::Run.CurrentAccessLevel = FactoryLevel;
        // The level is preset to FactoryLevel before each choice, so the one found afterwards must
        // come from the choice.
        Choose(IDC_SECR_EDPT_LIST, c.item);
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        // The record holds the list index itself: item 1 is stored as 1.
        EXPECT_EQ(std::atoi(WorkTable[kProtection].value), c.item);
    }
    // Nothing is written without auto-write (the user level's view may read the attributes).
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find('='), std::string::npos) << request;
}

TEST_F(SecrPageTest, PageIsPaintedInTheErrorColourWithBlueTexts)
{
    CreatePageBrushes(GetModuleHandleW(nullptr));
    MakePage(IDD_SECR_PAGE, SecrPageDlgProc);
    HDC dc = GetDC(page_);
    // The page answers with a brush, whose colour GetObjectW then extracts.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(page_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(page_)));
    LOGBRUSH colour{};
    ASSERT_TRUE(GetObjectW(brush, sizeof colour, &colour));
    EXPECT_EQ(colour.lbColor, 0xFF00FFu);
    // The returned brush is ignored here, because the text colour is set in the device context and
    // read back from it.
    SendMessageW(page_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(GetDlgItem(page_, IDC_SECR_NOTE)));
    // COLORREF is laid out as 0x00BBGGRR, so 0xB00000 is pure blue at 176.
    EXPECT_EQ(GetTextColor(dc), 0xB00000u);

    // The EdPt list takes its record's value colour.
    ParamInfoTable[kProtection].valueColour = NoAnswerColour;
    SendMessageW(page_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(Item(IDC_SECR_EDPT_LIST)));
    EXPECT_EQ(GetBkColor(dc), static_cast<COLORREF>(NoAnswerColour));
    ReleaseDC(page_, dc);
}

}  // namespace
