// The VKD640's attribute lists and value-field procedures in the page host, against the simulated
// VKD640 on COM22 (address 0): the lists of every page and how they move through WorkTable, what
// a pick changes and sends, the fields the LvoP procedure acts on, and the pages' tooltip texts.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "link/link_state.h"
#include "page_fixture.h"
#include "tool_text.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/value_fields.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"

namespace {

using namespace vkd640;
using pagetest::Names;

const pagetest::PageBench kBench{22, 0, 9600, UseLinkModel, Pages, kNoBulkTransfers};

struct AttributeList {
    int record;
    int listId;
};
struct PageLists {
    int pageType;
    std::vector<AttributeList> lists;
};

// Every page's edit lists by record, in page order.
const PageLists kPageLists[] = {
    {0, {{1, 1349}, {3, 1194}, {4, 1355}, {5, 1358}, {6, 1361}, {57, 1364}, {58, 1367}}},
    {1, {{7, 1204}, {8, 1206}, {9, 1210}, {10, 1212}, {11, 1214}, {12, 1248}, {13, 1250}, {14, 1218}, {15, 1220}}},
    {2, {{16, 1224}, {17, 1222}, {18, 1272}, {19, 1274}, {20, 1371}, {21, 1375}, {22, 1378}, {23, 1381},
         {24, 1385}, {25, 1388}}},
    {3, {{26, 1391}, {27, 1394}, {28, 1254}, {29, 1400}, {30, 1403}, {31, 1406}, {32, 1409}, {33, 1412}, {34, 1415}}},
    {4, {{35, 1418}, {36, 1421}, {37, 1424}, {38, 1427}, {39, 1430}, {40, 1433}, {41, 1436}, {42, 1439}, {88, 1486}}},
    {5, {{43, 1304}, {44, 1306}, {45, 1308}, {46, 1310}}},
    {6, {{74, 1312}, {75, 1314}, {76, 1316}, {77, 1318}, {78, 1320}}},
    {7, {{59, 1322}}},
    {8, {{79, 1459}, {80, 1462}, {81, 1465}, {82, 1468}, {83, 1471}, {84, 1474}, {85, 1477}, {86, 1480}, {87, 1483}}},
};

class AttributeListsTest : public pagetest::PageTestBase {
protected:
    AttributeListsTest() : PageTestBase(kBench) {}

    void SetUp() override
    {
        PageTestBase::SetUp();
        for (int record = 1; record <= kLastParameter; ++record) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
            SetReferenceEdit(record, "1");
            SetReferenceOwner(record, "1");
        }
        CopyRecordText(WorkTable[kDecimalPoint].value, "1");
        // The pages and their attributes count as read: showing a page sends nothing.
        for (uint8_t& flags : PageReadMask)
            flags = 0xFF;
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
        sim_->Clear();
    }

    void Choose(int listId, int item)
    {
        Select(listId, item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }
    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    std::wstring ItemText(int id, int item) const
    {
        wchar_t text[64] = L"";
        SendMessageW(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        return text;
    }
    LRESULT ItemData(int id, int item) const { return SendMessageW(Item(id), CB_GETITEMDATA, item, 0); }
    void Store() { SendMessageW(page_, StorePageMsg, 0, 0); }
    // The value requests seen, the attribute requests left out.
    Names ValueRequests()
    {
        Names names;
        for (const std::string& name : Requests())
            if (name != "Attr")
                names.push_back(name);
        return names;
    }

    // The text of the page's tooltip for the control; empty when it has none.
    std::wstring Tooltip(int id) const { return ToolText(PageTooltipWindow, page_, Item(id)); }
};

// Each list holds the two attributes with their values as item data; a stored "1" selects
// "редактируемый", a pick is stored back and survives a page switch. LvoP's PV and o lists are
// neither loaded nor stored.
TEST_F(AttributeListsTest, EveryPageMovesItsEditListsThroughWorkTable)
{
    for (const PageLists& page : kPageLists) {
        ShowPage(page.pageType);
        for (const AttributeList& list : page.lists) {
            SCOPED_TRACE("page " + std::to_string(page.pageType) + ", list " + std::to_string(list.listId));
            const bool followsTables = list.record != 1 && list.record != 6;
            ASSERT_EQ(SendMessageW(Item(list.listId), CB_GETCOUNT, 0, 0), 2);
            EXPECT_EQ(ItemText(list.listId, 0), L"не редактируемый");
            EXPECT_EQ(ItemText(list.listId, 1), L"редактируемый");
            EXPECT_EQ(ItemData(list.listId, 0), 0);
            EXPECT_EQ(ItemData(list.listId, 1), 1);
            EXPECT_EQ(Selection(list.listId), followsTables ? 1 : CB_ERR);
            Select(list.listId, 0);
        }
        Store();
        for (const AttributeList& list : page.lists)
            EXPECT_STREQ(WorkTable[list.record].edit, list.record == 1 || list.record == 6 ? "1" : "0")
                << "record " << list.record;
        ShowPage(page.pageType == 0 ? 1 : 0);
        ShowPage(page.pageType);
        for (const AttributeList& list : page.lists) {
            if (list.record != 1 && list.record != 6) {
                EXPECT_EQ(Selection(list.listId), 0) << "list " << list.listId;
            }
        }
    }
    EXPECT_TRUE(Requests().empty());
}

// Without the instrument a pick changes the table and the list's colour only; with it, an edit
// list's pick is written at once (PV's too, though the page never stores that list), an owner
// list's is not.
TEST_F(AttributeListsTest, PickWritesTheEditAttributeOnlyToAConnectedInstrument)
{
    ShowPage(kLvopPageType);
    ::Run.DeviceDisconnected = 1;
    Choose(1194, 0);
    EXPECT_STREQ(WorkTable[3].edit, "0");
    EXPECT_EQ(ParamInfoTable[3].editColour, ChangedColour);
    EXPECT_TRUE(Requests().empty());

    ::Run.DeviceDisconnected = 0;
    Choose(1349, 0);
    EXPECT_STREQ(WorkTable[1].edit, "0");
    const Names written = Requests();
    ASSERT_FALSE(written.empty());
    for (const std::string& name : written)
        EXPECT_EQ(name, "Attr");
    CopyRecordText(WorkTable[1].edit, "1");
    Store();
    EXPECT_STREQ(WorkTable[1].edit, "1");

    ShowPage(kCommPageType);
    sim_->Clear();
    Choose(1304, 0);
    EXPECT_STREQ(WorkTable[43].edit, "0");
    EXPECT_EQ(Requests().size(), written.size());
    sim_->Clear();
    Choose(1305, 0);
    EXPECT_STREQ(WorkTable[43].owner, "0");
    EXPECT_EQ(ParamInfoTable[43].ownerColour, ChangedColour);
    EXPECT_TRUE(Requests().empty());
}

// The Comm page colours its edit lists by their records' edit colour and leaves its owner lists
// as they are drawn: the instrument never exchanges an owner attribute.
TEST_F(AttributeListsTest, CommColoursItsEditListsOnly)
{
    ShowPage(kCommPageType);
    HDC dc = CreateCompatibleDC(nullptr);
    const COLORREF drawn = RGB(1, 2, 3);
    const auto background = [&](int listId) {
        SetBkColor(dc, drawn);
        SendMessageW(page_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(listId)));
        return GetBkColor(dc);
    };
    for (int record : {43, 44, 45, 46}) {
        ParamInfoTable[record].editColour = ReadColour;
        ParamInfoTable[record].ownerColour = ChangedColour;
    }
    for (int list : {1304, 1306, 1308, 1310})
        EXPECT_EQ(background(list), ReadColour) << "list " << list;
    for (int list : {1305, 1307, 1309, 1311})
        EXPECT_EQ(background(list), drawn) << "list " << list;
    DeleteDC(dc);
}

// On LvoP the PV and o fields take the field procedure but are not the procedure's own: leaving
// them writes nothing and a key in them is not remembered; leaving SP for PV writes SP.
TEST_F(AttributeListsTest, LvopProcedureActsOnlyOnItsOwnFields)
{
    ShowPage(kLvopPageType);
    ShowWindow(container_, SW_SHOW);
    SetForegroundWindow(container_);
    pagetest::PumpMessages();
    AutoWriteMode = 1;
    HWND pv = Item(1146), sp = Item(1154), o = Item(1360);
    SetWindowTextW(sp, L"44.5");

    LastEditedField = {};
    for (HWND field : {pv, o}) {
        SetFocus(field);
        ASSERT_EQ(GetFocus(), field);
        SendMessageW(field, WM_KEYUP, '1', 0);
        EXPECT_EQ(LastEditedField.control, nullptr);
        SendMessageW(sp, WM_SETFOCUS, reinterpret_cast<WPARAM>(field), 0);
    }
    EXPECT_TRUE(Requests().empty());

    SetFocus(sp);
    SendMessageW(sp, WM_KEYUP, '5', 0);
    EXPECT_EQ(LastEditedField.control, sp);
    EXPECT_EQ(LastEditedField.record, 3);
    EXPECT_EQ(LastEditedField.buttonId, 1153);
    SendMessageW(pv, WM_SETFOCUS, reinterpret_cast<WPARAM>(sp), 0);
    EXPECT_EQ(ValueRequests(), (Names{"SP="}));
    EXPECT_EQ(sim_->Get("SP"), "44.5");
}

// The texts the page controls carry, whole (the alarm types' text is the longest); the Comm page
// carries none.
TEST_F(AttributeListsTest, PageControlsCarryTheirTooltipTexts)
{
    struct Case {
        int pageType;
        int control;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 1353, L"StoP - регулятор остановлен\r\nrUn - регулятор работает"},
        {0, 1356, L"StoP - автонастройка остановлена\r\nrUn - автонастройка запущена"},
        {0, 1362, L"Изменение только кнопками на приборе"},
        {2, 1368,
         L"nonE - дополнительный вход не задействован\r\nn-o - запуск при размыкании ключа\r\n"
         L"n-C - запуск при замыкании ключа"},
        {2, 1372,
         L"00 - сигнализация выключена\r\n01 - срабатывание при выходе за заданный диапазон\r\n"
         L"02 - срабатывание по верхнему пределу\r\n03 - срабатывание по нижнему пределу\r\n"
         L"04 - срабатывание при нахождении в заданном диапазоне\r\n"
         L"05 - срабатывание при выходе за заданный диапазон с блокировкой 1-го включения\r\n"
         L"06 - срабатывание по верхнему пределу с блокировкой 1-го включения\r\n"
         L"07 - срабатывание по нижнему пределу с блокировкой 1-го включения\r\n"
         L"08 - срабатывание при превышении по абсолютному значению\r\n"
         L"09 - срабатывание при абсолютном значении меньше заданного\r\n"
         L"10 - срабатывание  при превышении по абсолютному значению с блокировкой 1-го включения\r\n"
         L"11 - срабатывание при уменьшении по абсолютному значению с блокировкой 1-го включения"},
        {2, 1382, L"or-r - обратное управление 'нагреватель'\r\nor-d - прямое управление 'холодильник'"},
        {3, 1392, L"Pid - ПИД-регулятор\r\nonoF - двухпозиционный регулятор"},
        {3, 1398, L"oFF - выключено\r\non - включено"},
        {3, 1401, L"oFF - выключено\r\non - включено"},
        {4, 1431, L"mvSt - заданное параметром 'mvSt'\r\no - последнее значение выходного сигнала"},
        {4, 1484, L"oFF - выключено\r\non - включено"},
        {6, 1133, L"oFF - выключено\r\non - включено"},
        {7, 1102, L"oFF - выключена\r\non - включена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control));
        ShowPage(c.pageType);
        ASSERT_NE(PageTooltipWindow, nullptr);
        EXPECT_EQ(Tooltip(c.control), c.text);
    }
    ShowPage(kCommPageType);
    EXPECT_EQ(SendMessageW(PageTooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 0);
}

}  // namespace
