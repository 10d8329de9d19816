// A Windows program reaches the spreadsheet driver as the configurators do: through the
// emulator's odbc32 (wide entry points), the host's driver manager and the driver registered
// by the test bench under the connection string's driver name.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <string>

#include "utf8.h"
#include "workbook_odbc.h"

namespace {

const wchar_t kTable[] = L"[VKD752_оперативные_параметры]";

using Odbc = vkdtest::WorkbookOdbc;

TEST(XlsOdbcUnderWine, CreateCountInsertThroughTheWideEntryPoints) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Cyrillic letters and a space put the path's encoding to the test as well; the process id keeps
  // parallel runs apart.
  std::wstring dir = std::wstring(temp) + L"регистрация " + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  const std::wstring path = dir + L"\\VKD752.xls";

  // Declared before odbc and so destroyed after it: the connection goes first, then the file, then
  // the folder, which must be empty to be removed. It also runs when an ASSERT returns early.
  struct Cleanup {
    const std::wstring &dir, &path;
    ~Cleanup() {
      DeleteFileW(path.c_str());
      RemoveDirectoryW(dir.c_str());
    }
  } cleanup{dir, path};
  Odbc odbc;
  ASSERT_EQ(SQL_SUCCESS, odbc.Connect(path, SQL_DRIVER_COMPLETE)) << odbc.State(SQL_HANDLE_DBC, odbc.dbc());
  const std::wstring create = std::wstring(L"CREATE TABLE ") + kTable +
      L" ( Дата char(16), Время char(16), Параметр char(16), Канал char(16), Значение float )";
  ASSERT_EQ(SQL_SUCCESS, odbc.Exec(create)) << odbc.State(SQL_HANDLE_STMT, odbc.stmt());
  EXPECT_EQ(SQL_ERROR, odbc.Exec(create));
  // 42S01 is ODBC's state for a table that already exists; rfind from position 0 matches it only
  // as a prefix.
  EXPECT_EQ(0u, odbc.State(SQL_HANDLE_STMT, odbc.stmt()).rfind("42S01", 0));

  // Bound as the registration binds them: narrow texts in the program's code page (1251).
  char date[16] = "17.12.2026", time[16] = "10:20:30", param[16] = "PV2";
  char channel[16] = "2-\xEE\xE9";  // "2-ой"
  float value = 12.5f;
  // Parameters are bound by address, so these variables must live until the last SQLExecute. One
  // SQL_NTS serves all four zero-terminated texts.
  SQLLEN nts = SQL_NTS, valueInd = 0;
  std::wstring insert = std::wstring(L"INSERT INTO ") + kTable +
      L" ( Дата, Время, Параметр, Канал, Значение ) VALUES (?,?,?,?,?)";
  ASSERT_EQ(SQL_SUCCESS, SQLPrepareW(odbc.stmt(), (SQLWCHAR*)insert.c_str(), SQL_NTS));
  char* texts[4] = {date, time, param, channel};
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(odbc.stmt(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                            SQL_CHAR, 16, 0, texts[i], 0, &nts));
  ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(odbc.stmt(), 5, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_REAL, 7, 0,
                                          &value, 0, &valueInd));
  ASSERT_EQ(SQL_SUCCESS, SQLExecute(odbc.stmt())) << odbc.State(SQL_HANDLE_STMT, odbc.stmt());
  valueInd = SQL_NULL_DATA;  // a failed reading
  // The indicator is read at execution, so the same binding now inserts NULL, whatever value
  // holds.
  ASSERT_EQ(SQL_SUCCESS, SQLExecute(odbc.stmt())) << odbc.State(SQL_HANDLE_STMT, odbc.stmt());

  ASSERT_EQ(SQL_SUCCESS, odbc.Exec(std::wstring(L"SELECT * FROM ") + kTable));
  int rows = 0;
  // An error ends the loop just as the end of data does; the row count below catches a short
  // result.
  for (SQLRETURN rc; (rc = SQLFetch(odbc.stmt())) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;) {
    ++rows;
    SQLWCHAR text[32];
    SQLLEN ind;
    ASSERT_EQ(SQL_SUCCESS, SQLGetData(odbc.stmt(), 4, SQL_C_WCHAR, text, sizeof text, &ind));
    EXPECT_EQ(L"2-ой", std::wstring(reinterpret_cast<wchar_t*>(text)));
    double v;
    SQLGetData(odbc.stmt(), 5, SQL_C_DOUBLE, &v, 0, &ind);
    // The select has no ORDER BY: the rows are expected in the order inserted, 12.5 and then NULL.
    // For NULL only the indicator counts, as v is not filled.
    if (rows == 1) {
      EXPECT_EQ(12.5, v);
    } else {
      EXPECT_EQ(SQL_NULL_DATA, ind);
    }
  }
  EXPECT_EQ(2, rows);
  SQLCloseCursor(odbc.stmt());
  // Checked while odbc is still connected, so the workbook must be on disk before the disconnect.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
}

}  // namespace
