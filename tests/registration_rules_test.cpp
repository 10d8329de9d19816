// The registration's rules in-process: the bounded history list, the file names of a split
// recording, the per-file budget, what counts as a value, the sample's clock texts and the
// connection string.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include <sql.h>
#include <sqlext.h>

#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "shell/registration/registration_history.h"
#include "shell/registration/registration_internal.h"
#include "shell/registration/registration_odbc.h"
#include "workbook_odbc.h"

namespace {

// The sample's texts are Cp1251 bytes, so the Cyrillic channel is converted here, while the list
// tests compare the cell as wide text. The braces leave hasValue false and number 0: a test that
// inserts a measured value into a table must set both itself, whatever the text in `value`.
RegistrationSample SampleWithDate(const char* date, const char* value) {
  RegistrationSample sample{};
  std::strcpy(sample.date, date);
  std::strcpy(sample.time, "1:2:3");
  std::strcpy(sample.parameter, "PV1");
  std::strcpy(sample.channel, WideToCp1251(L"1-ый").c_str());
  std::strcpy(sample.value, value);
  return sample;
}

// The row travels in wParam and the column in iSubItem. The zeroed buffer makes a cell that yields
// no text compare as an empty string, and a text longer than 31 characters is cut.
std::wstring Cell(HWND list, int row, int column) {
  wchar_t text[32] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 32;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// A report list view with `columns` columns, as the history dialog's.
HWND MakeHistoryList(int columns) {
  // The list-view class has to be registered before the window is created, otherwise CreateWindowW
  // returns null. Without WS_VISIBLE the list stays hidden and still holds its rows.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HWND list = CreateWindowW(WC_LISTVIEWW, L"", LVS_REPORT, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  // When the window could not be created the loop adds nothing, and the null handle reaches the
  // caller's ASSERT_NE.
  for (int c = 0; list && c < columns; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 50;
    SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

TEST(RegistrationHistory, AFullListDropsItsOldestRowsAndKeepsTheFailureText) {
  HWND list = MakeHistoryList(5);
  ASSERT_NE(list, nullptr);
  const std::string failed = WideToCp1251(L"ош. связь");
  const char* dates[] = {"1.1.2026", "2.1.2026", "3.1.2026", "4.1.2026", "5.1.2026"};
  // Five rows go in under a limit of 3, so the rows of 1.1 and 2.1 are pushed out and 3.1, 4.1 and
  // 5.1 remain, newest at the bottom.
  for (const char* date : dates) AppendHistoryRow(list, SampleWithDate(date, failed.c_str()), 3);

  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Cell(list, 0, 0), L"3.1.2026");
  EXPECT_EQ(Cell(list, 1, 0), L"4.1.2026");
  EXPECT_EQ(Cell(list, 2, 0), L"5.1.2026");
  EXPECT_EQ(Cell(list, 2, 1), L"1:2:3");
  EXPECT_EQ(Cell(list, 2, 2), L"PV1");
  EXPECT_EQ(Cell(list, 2, 3), L"1-ый");
  EXPECT_EQ(Cell(list, 2, 4), L"ош. связь");
  DestroyWindow(list);
}

// The VKD640's table has no channel column: the list shows the value in the fourth.
TEST(RegistrationHistory, AListWithoutTheChannelColumnShowsTheValueFourth) {
  HWND list = MakeHistoryList(4);
  ASSERT_NE(list, nullptr);
  // The last argument says that the table has no channel column, which moves the value from
  // subitem 4 to subitem 3; the sample's channel text is not shown.
  AppendHistoryRow(list, SampleWithDate("7.2.2027", "12.5"), kHistoryRowLimit, false);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(Cell(list, 0, 0), L"7.2.2027");
  EXPECT_EQ(Cell(list, 0, 2), L"PV1");
  EXPECT_EQ(Cell(list, 0, 3), L"12.5");
  DestroyWindow(list);
}

// The VKD640's list grows to one row past its bound, then takes each new row at the next
// position from its top, its bottom row making room.
TEST(RegistrationHistory, AWrappingListTakesItsRowsFromTheTopOncePastItsBound) {
  HWND list = MakeHistoryList(4);
  ASSERT_NE(list, nullptr);
  // With a bound of 3 the list grows to four rows. The fifth row then goes in at position 0 and
  // 4.1 drops off the bottom, the sixth at position 1 and 3.1 drops, the seventh at position 2 and
  // 2.1 drops.
  const struct {
    const char* date;
    std::vector<std::wstring> rows;  // the list afterwards, top down
  } steps[] = {
      {"1.1.2026", {L"1.1.2026"}},
      {"2.1.2026", {L"1.1.2026", L"2.1.2026"}},
      {"3.1.2026", {L"1.1.2026", L"2.1.2026", L"3.1.2026"}},
      {"4.1.2026", {L"1.1.2026", L"2.1.2026", L"3.1.2026", L"4.1.2026"}},
      {"5.1.2026", {L"5.1.2026", L"1.1.2026", L"2.1.2026", L"3.1.2026"}},
      {"6.1.2026", {L"5.1.2026", L"6.1.2026", L"1.1.2026", L"2.1.2026"}},
      {"7.1.2026", {L"5.1.2026", L"6.1.2026", L"7.1.2026", L"1.1.2026"}},
  };
  // The wrap state carries the insert position from one call to the next, so one object has to
  // live as long as the list; a fresh one for each step would lose the place.
  HistoryWrap wrap;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.date);
    WrapHistoryRow(list, SampleWithDate(step.date, "12.5"), wrap, 3, false);
    std::vector<std::wstring> rows;
    for (int row = 0; row < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++row) rows.push_back(Cell(list, row, 0));
    EXPECT_EQ(rows, step.rows);
  }
  EXPECT_EQ(Cell(list, 0, 3), L"12.5");
  DestroyWindow(list);
}

TEST(RegistrationFiles, ASplitRecordingNumbersItsFilesAfterTheFirst) {
  // The number goes in front of the extension and the folder is kept; an index of two digits is
  // written without padding.
  EXPECT_EQ(SplitRegistrationFile(L"VKD752.xls", 1), L"VKD752_1.xls");
  EXPECT_EQ(SplitRegistrationFile(L"VKD752.xls", 2), L"VKD752_2.xls");
  EXPECT_EQ(SplitRegistrationFile(L"C:\\data\\run.xls", 12), L"C:\\data\\run_12.xls");
}

TEST(RegistrationFiles, AFileTakesTheRemainingRowsUpToItsBudgetPlusTheHeaderRow) {
  // The expected budgets follow min(remaining, 32000) + 1 for the header row, less the rows
  // present, and not below zero. For 1024000 remaining and 100 present that is 32001 - 100 =
  // 31901; for 5 remaining and 40000 present it is 0 instead of a negative count.
  const struct {
    int remaining, present, budget;
  } cases[] = {
      {3, 0, 4}, {1, 0, 2}, {32000, 0, 32001}, {1024000, 0, 32001}, {1024000, 100, 31901}, {1, 2, 0}, {5, 40000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileRowBudget(c.remaining, c.present), c.budget) << c.remaining << " rows, " << c.present << " present";
}

TEST(RegistrationSampleText, OnlyANumberIsStoredAsAValue) {
  // Blanks before or after the number are accepted, but another trailing character, as in "1.5x",
  // refuses the whole text. The accepted values are exact in binary, so the float comparison below
  // can be an exact one.
  const struct {
    const char* text;
    bool number;
    float value;
  } cases[] = {
      {"12.5", true, 12.5f}, {"-3.5", true, -3.5f}, {"0", true, 0.0f}, {"  7.25", true, 7.25f}, {"40.0 ", true, 40.0f},
      {"", false, 0}, {"----", false, 0}, {"1.5x", false, 0}, {"\xEE\xF8. \xF1\xE2\xFF\xE7\xFC", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a number reported as accepted but not written to the output shows up
    // as a mismatch.
    float value = -1;
    EXPECT_EQ(SampleNumber(c.text, &value), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(RegistrationSampleText, DateAndTimeComeWithoutLeadingZeros) {
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 1;
  now.wDay = 5;
  now.wHour = 0;
  now.wMinute = 7;
  now.wSecond = 9;
  // The longest date, such as "31.12.2026", takes 10 characters and the terminator, which fits in
  // 16.
  char date[16], time[16];
  FormatSampleTime(now, date, time);
  EXPECT_STREQ(date, "5.1.2026");
  EXPECT_STREQ(time, "0:7:9");
}

// A table with and without the channel column, created and written through the driver: the
// row lands in the columns the table has, a failed value as an empty cell.
TEST(RegistrationConnection, TablesWithAndWithoutTheChannelColumnTakeTheirRows) {
  struct Case {
    const wchar_t* table;
    bool channelColumn;
    std::vector<std::wstring> columns;
  };
  const Case cases[] = {
      {L"VKD640_оперативные_параметры", false, {L"Дата", L"Время", L"Параметр", L"Значение"}},
      {L"VKD740_оперативные_параметры", true, {L"Дата", L"Время", L"Параметр", L"Канал", L"Значение"}},
  };
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  for (const Case& c : cases) {
    // The process id keeps test runs side by side from sharing a workbook. A leftover file is
    // deleted first, since its rows would upset the count of 2 expected below.
    const std::wstring path = std::wstring(temp) + c.table + std::to_wstring(GetCurrentProcessId()) + L".xls";
    DeleteFileW(path.c_str());
    {
      RegistrationConnection odbc;
      ASSERT_EQ(odbc.Connect(nullptr, path, c.table, c.channelColumn), SQL_SUCCESS);
      RegistrationSample sample = SampleWithDate("7.2.2027", "12.5");
      sample.hasValue = true;
      sample.number = 12.5f;
      EXPECT_EQ(odbc.Insert(nullptr, sample), SQL_SUCCESS);
      // The text "x" must not reach the value column: with hasValue false the row is still
      // inserted, its value cell empty and not 0.
      RegistrationSample failed = SampleWithDate("7.2.2027", "x");
      failed.hasValue = false;
      EXPECT_EQ(odbc.Insert(nullptr, failed), SQL_SUCCESS);
      EXPECT_EQ(odbc.CountRows(), 2);
      odbc.Disconnect(nullptr);
    }
    {  // read back by another connection, closed before the file goes
      vkdtest::WorkbookOdbc reader;
      ASSERT_TRUE(SQL_SUCCEEDED(reader.Connect(path)));
      SQLHSTMT stmt = reader.stmt();
      ASSERT_EQ(reader.Exec(std::wstring(L"SELECT * FROM [") + c.table + L"]"), SQL_SUCCESS);
      SQLSMALLINT count = 0;
      SQLNumResultCols(stmt, &count);
      std::vector<std::wstring> names;
      // ODBC numbers result columns from 1, so the last valid index equals the column count.
      for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[64] = {};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(stmt, i, name, 64, &length, &type, &size, &digits, &nullable);
        names.push_back(reinterpret_cast<wchar_t*>(name));
    }
    EXPECT_EQ(names, c.columns);
    SQLWCHAR parameter[32] = {};
    double value = 0;
    SQLLEN valueLength = 0;
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    // The parameter is column 3 in both tables, but the value is the last one, column 4 or 5, so
    // `count` serves as its index.
    SQLGetData(stmt, 3, SQL_C_WCHAR, parameter, sizeof(parameter), nullptr);
    SQLGetData(stmt, count, SQL_C_DOUBLE, &value, 0, &valueLength);
    EXPECT_STREQ(reinterpret_cast<wchar_t*>(parameter), L"PV1");
    EXPECT_DOUBLE_EQ(value, 12.5);
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    // For a NULL cell the driver leaves `value` alone, so it still holds 12.5 from the first row;
    // only the length indicator tells that the cell is empty.
    SQLGetData(stmt, count, SQL_C_DOUBLE, &value, 0, &valueLength);
    EXPECT_EQ(valueLength, SQL_NULL_DATA);
    }
    DeleteFileW(path.c_str());
  }
}

TEST(RegistrationConnection, ThePathIsQuotedByTheConnectionStringRules) {
  // Inside braces the semicolon, the equals sign and an opening brace stand as they are, and only
  // a closing brace is doubled: x}y{.xls becomes x}}y{.xls.
  EXPECT_EQ(RegistrationConnectionString(kSpreadsheetDriver, L"C:\\a;b=c\\x}y{.xls"),
            L"DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};ReadOnly=FALSE;DBQ={C:\\a;b=c\\x}}y{.xls}");
}

// Stopping a recording gives the port back in a run the network program started (it takes the
// port per transfer), and keeps it in an interactive run, which holds it from the start.
TEST(RegistrationStop, AnOptionDrivenRunGivesThePortBackWhenTheRecordingStops) {
  const struct {
    int parentLinkMode;
    bool released;
  } cases[] = {{3, true}, {0, false}};
  // Reg outlives this test and a critical section must not be initialised twice, so lockMade
  // records that it exists.
  if (!Reg.lockMade) {
    InitializeCriticalSection(&Reg.lock);
    Reg.lockMade = true;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parentLinkMode);
    ::Run.ParentLinkMode = c.parentLinkMode;
    ComPortHandle = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // stands for the open port
    PortClosed = 0;
    Reg.stop = false;
    // The thread returns at once without looking at Reg.stop, so the stop has a real handle to
    // deal with and no recording to wait out.
    Reg.thread = CreateThread(nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, &Reg.threadId);
    ASSERT_NE(Reg.thread, nullptr);
    StopRegistrationThread();
    EXPECT_EQ(Reg.thread, nullptr);
    // Mode 3 must leave a null handle and PortClosed at 1; mode 0 must leave the handle in place
    // and PortClosed at 0.
    EXPECT_EQ(ComPortHandle == nullptr, c.released);
    EXPECT_EQ(PortClosed, c.released ? 1 : 0);
    // In the mode that keeps the port the event is still open and belongs to the test. Clearing
    // the global afterwards keeps later tests from using a closed handle.
    if (ComPortHandle) CloseHandle(ComPortHandle);
    ComPortHandle = nullptr;
  }
  ::Run.ParentLinkMode = 0;
}

}  // namespace
