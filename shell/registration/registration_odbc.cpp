/*
 * Holds one ODBC session to a spreadsheet file and writes measurement rows into it as SQL. Connect
 * builds the handles from the outside in, environment, connection, then statement, and runs the
 * CREATE TABLE. CountRows and Insert prepare their own text on that same statement, so they cannot
 * overlap, and a caller with several threads has to hold a lock around them. A null handle means
 * "not there", and both methods test for it before they work. Disconnect releases the handles from
 * the inside out and nulls them, which readies the object for the next file.
 */
#include "shell/registration/registration_odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <string>

const wchar_t kSpreadsheetDriver[] = L"MICROSOFT EXCEL DRIVER (*.XLS)";
const wchar_t kSpreadsheetDriver64[] = L"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)";

namespace {

// Matches the char(16) columns of the CREATE TABLE and the 16-byte arrays of the sample, so a text
// has at most 15 characters and its terminator.
constexpr SQLULEN kTextColumnSize = 16;
// Decimal digits of precision given for a SQL_REAL parameter, about what a float can hold.
constexpr SQLULEN kRealColumnSize = 7;

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

void ShowFailure(const wchar_t* text) {
  MessageBoxW(nullptr, text, ProgramPath().c_str(), MB_OK | MB_ICONERROR);
}

// Resolves a relative name against the process's current directory before it goes into DBQ.
// GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too short; in
// both cases the path goes on unchanged.
std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(full) : path;
}

// The five-character state of the first diagnostic record. It is empty when there is no record,
// which differs from "IM002" and so ends the driver search in Connect.
std::wstring SqlState(SQLSMALLINT type, SQLHANDLE handle) {
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, nullptr, 0, &length))) return L"";
  return reinterpret_cast<const wchar_t*>(state);
}

}  // namespace

std::wstring RegistrationConnectionString(const wchar_t* driver, const std::wstring& path) {
  std::wstring quoted;
  for (wchar_t c : path) {
    quoted += c;
    if (c == L'}') quoted += L'}';
  }
  return std::wstring(L"DRIVER={") + driver + L"};ReadOnly=FALSE;DBQ={" + quoted + L"}";
}

// Has to run before the failing handle is freed, because the diagnostics live in the handle. If no
// handle has a record, the box still appears, with an empty message and state and zeros for the
// numbers. Without a caption the program's path is the title.
int RegistrationConnection::ShowError(const wchar_t* caption, HWND owner) {
  // The first diagnostic of the innermost handle that has one.
  const struct {
    SQLSMALLINT type;
    SQLHANDLE handle;
  } handles[] = {{SQL_HANDLE_STMT, statement_}, {SQL_HANDLE_DBC, connection_}, {SQL_HANDLE_ENV, environment_}};
  SQLWCHAR state[6] = {};
  SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (const auto& h : handles) {
    if (h.handle && SQL_SUCCEEDED(SQLGetDiagRecW(h.type, h.handle, 1, state, &native, message,
                                                 SQL_MAX_MESSAGE_LENGTH, &length)))
      break;
  }
  // The extra 128 characters hold the labels, the five-character state and two numbers of up to
  // eight hex digits.
  wchar_t text[SQL_MAX_MESSAGE_LENGTH + 128];
  swprintf(text, sizeof(text) / sizeof(text[0]), L"%ls\n\nchSqlState: %ls\niSqlNativeError: 0x%X\nsiSqlTextLength: 0x%X",
           reinterpret_cast<const wchar_t*>(message), reinterpret_cast<const wchar_t*>(state),
           static_cast<unsigned>(native), static_cast<unsigned>(length));
  const std::wstring path = ProgramPath();
  return MessageBoxW(owner, text, caption ? caption : path.c_str(), MB_OK | MB_ICONWARNING);
}

// Expects a disconnected object, since the handle fields are overwritten here. A failure up to the
// driver connection releases everything again. After that the connection stays open even when a
// later step fails, so a result other than 0 does not mean Connected() is false.
short RegistrationConnection::Connect(HWND dialog, const std::wstring& path, const std::wstring& table,
                                      bool channelColumn) {
  table_ = table;
  channelColumn_ = channelColumn;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_);
  if (rc != SQL_SUCCESS) {
    environment_ = nullptr;
    ShowFailure(L"Environment handle allocation failed");
    return rc;
  }
  // ODBC wants the version set before a connection handle can be allocated from the environment.
  rc = SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (rc != SQL_SUCCESS) {
    ShowFailure(L"Cannot set desired ODBC version");
    Disconnect(nullptr);
    return rc;
  }
  rc = SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
  if (rc != SQL_SUCCESS) {
    connection_ = nullptr;
    ShowFailure(L"Connection handle allocation failed");
    Disconnect(nullptr);
    return rc;
  }
  const std::wstring full = FullPath(path);
  // Only state IM002, no driver of that name, leads to the second name. Any other failure, such as
  // a file the driver cannot open, ends the loop and is the one reported.
  for (const wchar_t* driver : {kSpreadsheetDriver, kSpreadsheetDriver64}) {
    std::wstring text = RegistrationConnectionString(driver, full);
    SQLWCHAR completed[1024] = {};
    SQLSMALLINT completedLength = 0;
    rc = SQLDriverConnectW(connection_, dialog, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS, completed, 1024,
                           &completedLength, SQL_DRIVER_COMPLETE);
    // A 64-bit program on Windows finds only the newer driver under its own name.
    if (SQL_SUCCEEDED(rc) || SqlState(SQL_HANDLE_DBC, connection_) != L"IM002") break;
  }
  if (!SQL_SUCCEEDED(rc)) {
    ShowError(L"Connection attempt failed", dialog);
    // Freed here because Disconnect would first call SQLDisconnect on a connection that was never
    // opened, and that error would bring up a second box.
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    connection_ = nullptr;
    Disconnect(nullptr);
    return rc;
  }
  rc = SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement_);
  if (rc != SQL_SUCCESS) {
    statement_ = nullptr;
    ShowFailure(L"Statement handle allocation failed");
    return rc;
  }
  // Insert names these same columns in the same order; a change here has to be made there too.
  std::wstring create = L"CREATE TABLE [" + table_ + L"] ( Дата char(16), Время char(16), Параметр char(16), " +
                        (channelColumn_ ? L"Канал char(16), " : L"") + L"Значение float )";
  rc = SQLPrepareW(statement_, reinterpret_cast<SQLWCHAR*>(create.data()), SQL_NTS);
  if (rc != SQL_SUCCESS) {
    ShowError(L"SQLPrepare Create", dialog);
    return rc;
  }
  // The table usually exists already (the empty workbook has it): not an error to show.
  return SQLExecute(statement_);
}

// Walks the whole result set and counts the fetches. Without a statement, or when the query fails,
// the count is 0, the same as for an empty table.
int RegistrationConnection::CountRows() {
  if (!statement_) return 0;
  std::wstring count = L"SELECT * FROM [" + table_ + L"]";
  int rows = 0;
  if (SQLPrepareW(statement_, reinterpret_cast<SQLWCHAR*>(count.data()), SQL_NTS) == SQL_SUCCESS &&
      SQL_SUCCEEDED(SQLExecute(statement_))) {
    for (SQLRETURN rc; (rc = SQLFetch(statement_)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;) ++rows;
  }
  // The cursor must be closed before the statement is used again; with it open, the next
  // SQLPrepare fails with an invalid cursor state.
  SQLFreeStmt(statement_, SQL_CLOSE);
  return rows;
}

short RegistrationConnection::Insert(HWND owner, const RegistrationSample& sample) {
  if (!connection_) return SQL_INVALID_HANDLE;
  // A failed prepare below frees the statement, so the next row starts with a new one on the same
  // connection.
  if (!statement_ && SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement_) != SQL_SUCCESS) {
    statement_ = nullptr;
    return SQL_ERROR;
  }
  std::wstring insert = L"INSERT INTO [" + table_ + L"] ( Дата, Время, Параметр, " +
                        (channelColumn_ ? L"Канал, Значение ) VALUES (?,?,?,?,?)" : L"Значение ) VALUES (?,?,?,?)");
  SQLRETURN rc = SQLPrepareW(statement_, reinterpret_cast<SQLWCHAR*>(insert.data()), SQL_NTS);
  if (rc != SQL_SUCCESS) {
    SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    statement_ = nullptr;
    ShowFailure(L"SQLPrepare failed");
    return rc;
  }
  // Bound buffers must outlive SQLExecute: locals of this call.
  RegistrationSample row = sample;
  // Tells the driver to find each text's length by its terminator. The driver reads this variable
  // at SQLExecute, not at the bind.
  SQLLEN textLength = SQL_NTS;
  // SQL_NULL_DATA makes the cell NULL whatever number holds. For a fixed-size float the 0 is
  // ignored.
  SQLLEN valueLength = row.hasValue ? 0 : SQL_NULL_DATA;
  // In the order of the column list. Without the channel column the loop stops after three texts,
  // and the value becomes parameter 4 instead of 5.
  char* texts[] = {row.date, row.time, row.parameter, row.channel};
  const SQLUSMALLINT textCount = channelColumn_ ? 4 : 3;
  for (SQLUSMALLINT i = 0; i < textCount && rc == SQL_SUCCESS; ++i)
    rc = SQLBindParameter(statement_, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, kTextColumnSize, 0, texts[i], 0,
                          &textLength);
  if (rc == SQL_SUCCESS)
    rc = SQLBindParameter(statement_, textCount + 1, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_REAL, kRealColumnSize, 0, &row.number, 0,
                          &valueLength);
  if (rc != SQL_SUCCESS) {
    ShowError(L"SQLBindParameter", owner);
    return rc;
  }
  rc = SQLExecute(statement_);
  // Drops the bindings to this call's locals, whose addresses end with it, and keeps the statement
  // for the next row.
  SQLFreeStmt(statement_, SQL_RESET_PARAMS);
  return rc;
}

// Children go before parents, as ODBC refuses to free a handle that still has some. Each field is
// nulled only after its error box, since ShowError reads the fields. With all of them null a
// further call does nothing, which the destructor relies on.
void RegistrationConnection::Disconnect(HWND owner) {
  if (statement_ && SQLFreeHandle(SQL_HANDLE_STMT, statement_) != SQL_SUCCESS)
    ShowError(L"SQLFreeHandle SQL_HANDLE_STMT", owner);
  statement_ = nullptr;
  if (connection_) {
    if (SQLDisconnect(connection_) != SQL_SUCCESS) ShowError(L"SQLDisconnect hConn", owner);
    if (SQLFreeHandle(SQL_HANDLE_DBC, connection_) != SQL_SUCCESS) ShowError(L"SQLFreeHandle SQL_HANDLE_DBC", owner);
  }
  connection_ = nullptr;
  if (environment_ && SQLFreeHandle(SQL_HANDLE_ENV, environment_) != SQL_SUCCESS)
    ShowError(L"SQLFreeHandle SQL_HANDLE_ENV", owner);
  environment_ = nullptr;
}
