// The "Параметры секретности" page against the simulated VKD752: its runs, its fields stored
// whole, whole numbers only, EdPt setting the access level at once, and no value sent that its
// wire format cannot hold.
#include "vkd752_page_fixture.h"

#include <algorithm>
#include <string>

#include "utf8.h"
#include "vkd752_records.h"

using namespace pagetest;

namespace {

constexpr int kViewProtection = 60, kChangeProtection = 61;
constexpr int kAdv2Page = 4;  // Adv II

class SecrPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Editable whatever an earlier case on the bench's instrument left: SP and LBA are written
        // here too.
        for (const char* param : {"EdPt", "oAPt", "wtPt", "SP", "LBA"})
            sim_->SetAttr(param, true, true);
        sim_->Clear();
    }
};

TEST_F(SecrPageTest, FirstDisplayReadsEdPtOAPtWtPtAndTheSecondReadsNothing)
{
    sim_->Set("wtPt", "12");
    ShowPage(vkd752::kSecrPageType);
    EXPECT_EQ(Requests(), (Names{"EdPt", "oAPt", "wtPt"}));
    EXPECT_GE(SmallestGap(), 14.0);
    EXPECT_EQ(Text(IDC_SECR_WTPT_FIELD), L"12");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_MSTR)));  // never offered
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECR_ATTR_FIELD)));
    sim_->Clear();
    ShowPage(vkd752::kSecrPageType);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SecrPageTest, GroupWriteWritesTheThreeInOrder)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    Select(IDC_SECR_EDPT_LIST, 1);
    SetText(IDC_SECR_OAPT_FIELD, L"3");
    SetText(IDC_SECR_WTPT_FIELD, L"4");
    RunWorker(vkd752::SecrWriteGroupThread, GroupWriteOperation);
    // EdPt's attributes are not read before its write (the attribute transfers skip it).
    EXPECT_EQ(Requests(), (Names{"EdPt=", "Attr", "oAPt=", "Attr", "wtPt="}));
    EXPECT_EQ(std::stoi(sim_->Get("wtPt")), 4);
}

// Mend: a page switch stored only the first character of each field.
TEST_F(SecrPageTest, StoringThePageKeepsTheFieldsWhole)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    SetText(IDC_SECR_OAPT_FIELD, L"123");
    SetText(IDC_SECR_WTPT_FIELD, L"12");
    SendMessageW(page_, StorePageMsg, 0, 0);
    EXPECT_STREQ(WorkTable[kViewProtection].value, "123");
    EXPECT_STREQ(WorkTable[kChangeProtection].value, "12");
}

TEST_F(SecrPageTest, FractionsAreRefusedAndEdPtSetsTheAccessLevelAtOnce)
{
    MakePage(IDD_SECR_PAGE, vkd752::SecrPageDlgProc);
    SetText(IDC_SECR_OAPT_FIELD, L"1.5");
    Command(IDC_SECR_OAPT, WriteOrigin);
    EXPECT_EQ(Requests(), (Names{"Attr"}));
    EXPECT_EQ(ParamInfoTable[kViewProtection].valueColour, ErrorColour);

    const struct {
        int item;
        int level;
    } choices[] = {{0, OperatorLevel}, {1, UserLevel}};
    for (const auto& c : choices) {
        ::Run.CurrentAccessLevel = FactoryLevel;
        sim_->Clear();
        Select(IDC_SECR_EDPT_LIST, c.item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(IDC_SECR_EDPT_LIST, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(IDC_SECR_EDPT_LIST)));
        EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
        EXPECT_EQ(std::atoi(WorkTable[vkd752::kProtection].value), c.item);
        EXPECT_TRUE(Requests().empty());  // nothing is written without auto-write
    }
}

// A typed value its format cannot carry (a byte outside 0…255, an unsigned 16-bit number
// outside 0…65535, a text that is no plain number of the format) is refused as out of range
// before anything is sent: the field keeps what was typed and is painted refused. A value that
// fits goes out as typed.
TEST_F(SecrPageTest, TypedValuesTheirFormatCannotCarryAreRefusedBeforeSending)
{
    struct Case {
        int pageType;
        int field;
        int button;
        int record;
        const char* name;
        const wchar_t* typed;
        bool sent;
    };
    const Case cases[] = {
        // byte
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"-1", false},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"256", false},
        {vkd752::kSecrPageType, IDC_SECR_WTPT_FIELD, IDC_SECR_WTPT, kChangeProtection, "wtPt", L"99999", false},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"255", true},
        {vkd752::kSecrPageType, IDC_SECR_WTPT_FIELD, IDC_SECR_WTPT, kChangeProtection, "wtPt", L"7", true},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"abc", false},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"", false},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L" ", false},
        {vkd752::kSecrPageType, IDC_SECR_OAPT_FIELD, IDC_SECR_OAPT, kViewProtection, "oAPt", L"1e3", false},
        // unsigned 16-bit
        {kAdv2Page, IDC_ADV2_LBA_FIELD, IDC_ADV2_LBA, vkd752::kLoopBreakTime, "LBA", L"-1", false},
        {kAdv2Page, IDC_ADV2_LBA_FIELD, IDC_ADV2_LBA, vkd752::kLoopBreakTime, "LBA", L"70000", false},
        {kAdv2Page, IDC_ADV2_LBA_FIELD, IDC_ADV2_LBA, vkd752::kLoopBreakTime, "LBA", L"9999", true},
        {kAdv2Page, IDC_ADV2_LBA_FIELD, IDC_ADV2_LBA, vkd752::kLoopBreakTime, "LBA", L"", false},
        {kAdv2Page, IDC_ADV2_LBA_FIELD, IDC_ADV2_LBA, vkd752::kLoopBreakTime, "LBA", L"12abc", false},
        // Float24: any plain decimal number
        {vkd752::kLvopPageType, IDC_LVOP_SP_FIELD, IDC_LVOP_SP, vkd752::kSP, "SP", L"-1", true},
        {vkd752::kLvopPageType, IDC_LVOP_SP_FIELD, IDC_LVOP_SP, vkd752::kSP, "SP", L"1e3", false},
        {vkd752::kLvopPageType, IDC_LVOP_SP_FIELD, IDC_LVOP_SP, vkd752::kSP, "SP", L"12abc", false},
    };
    for (uint8_t& flags : PageReadMask)
        flags = 0xFF;
    KeyParamCache[vkd752::kOutputKind] = 1;  // LBA in use
    CopyRecordText(WorkTable[vkd752::kOutputKind].value, "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + vkdtest::WideToUtf8(c.typed) + "\"");
        ShowPage(c.pageType);
        sim_->Clear();
        boxes_.texts.clear();
        HWND field = Item(c.field);
        ASSERT_TRUE(IsWindowEnabled(field));
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
        // What was there goes as the user deletes it: the Backspace key.
        SendMessageW(field, WM_KEYDOWN, VK_BACK, 1);
        SendMessageW(field, WM_CHAR, VK_BACK, 1);
        SendMessageW(field, WM_KEYUP, VK_BACK, 0xC0000001);
        for (const wchar_t* typed = c.typed; *typed; ++typed)
            SendMessageW(field, WM_CHAR, *typed, 1);
        Command(c.button, WriteOrigin);  // the parameter's write, as auto-write sends it

        const Names requests = Requests();
        const bool written = std::find(requests.begin(), requests.end(), std::string(c.name) + "=") != requests.end();
        std::string seen;
        for (const std::string& name : requests)
            seen += name + " ";
        EXPECT_EQ(written, c.sent) << seen;
        if (c.sent) {
            EXPECT_EQ(std::stod(sim_->Get(c.name)), std::stod(vkdtest::WideToUtf8(c.typed)));
            EXPECT_TRUE(boxes_.texts.empty());
        } else {
            EXPECT_EQ(Text(c.field), c.typed);
            EXPECT_EQ(ParamInfoTable[c.record].valueColour, ErrorColour);
            ASSERT_EQ(boxes_.texts.size(), 1u);
            std::string padded = c.name;
            padded.resize(4, ' ');  // the mnemonic as the instrument names it, four characters
            EXPECT_EQ(boxes_.texts[0],
                      L"Значение параметра выходит за допустимый диапазон.  Параметр - " + vkdtest::Utf8ToWide(padded) + L" ");
        }
    }
}

}  // namespace
