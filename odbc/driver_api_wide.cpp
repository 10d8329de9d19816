// The wide (UTF-16) entry points: the same as the narrow ones with texts converted.
#include <cstring>

#include "driver_handles.h"
#include "text.h"

using namespace xls;

// C linkage keeps the plain ODBC names, and default visibility exports them even when the library
// is built with hidden symbols.
#define XLS_EXPORT extern "C" __attribute__((visibility("default")))

// Declared here because the four attribute functions at the end hand their arguments on to these
// unchanged.
extern "C" SQLRETURN SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER);
extern "C" SQLRETURN SQLGetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
extern "C" SQLRETURN SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
extern "C" SQLRETURN SQLGetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);

XLS_EXPORT SQLRETURN SQLDriverConnectW(SQLHDBC dbc, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength,
                                       SQLWCHAR* out, SQLSMALLINT outCapacity, SQLSMALLINT* outLength,
                                       SQLUSMALLINT) {
  return Guard<Dbc>(dbc, [&](Dbc& d) {
    std::string completed;
    SQLRETURN rc = DriverConnect(d, WideIn(in, inLength), false, completed);
    SQLLEN bytes = 0;
    // The capacity counts UTF-16 units but PutWide takes bytes, so room for 100 units is passed as
    // 200. A text cut short only turns the result into SQL_SUCCESS_WITH_INFO; the connection stays
    // open.
    if (out && PutWide(d, completed, out, SQLLEN(outCapacity) * sizeof(SQLWCHAR), &bytes) != SQL_SUCCESS)
      rc = SQL_SUCCESS_WITH_INFO;
    // The full length in units, stored even when the text was cut or no buffer was given.
    if (outLength) *outLength = SQLSMALLINT(Utf16FromUtf8(completed).size());
    return rc;
  });
}

XLS_EXPORT SQLRETURN SQLConnectW(SQLHDBC dbc, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT) {
  // None of the arguments is used: the throw makes Guard record IM008 and return SQL_ERROR.
  return Guard<Dbc>(dbc, [](Dbc&) -> SQLRETURN {
    throw SqlError{"IM008", "Connect with SQLDriverConnect and DBQ=<workbook path>"};
  });
}

XLS_EXPORT SQLRETURN SQLPrepareW(SQLHSTMT stmt, SQLWCHAR* sql, SQLINTEGER length) {
  return Guard<Stmt>(stmt, [&](Stmt& st) { return Prepare(st, WideIn(sql, length)); });
}

XLS_EXPORT SQLRETURN SQLExecDirectW(SQLHSTMT stmt, SQLWCHAR* sql, SQLINTEGER length) {
  return Guard<Stmt>(stmt, [&](Stmt& st) {
    // A syntax error throws here, so nothing is executed. Prepare also drops an open cursor, so
    // the open-cursor check in Execute cannot fail on this path.
    Prepare(st, WideIn(sql, length));
    return Execute(st);
  });
}

XLS_EXPORT SQLRETURN SQLDescribeColW(SQLHSTMT stmt, SQLUSMALLINT column, SQLWCHAR* name, SQLSMALLINT capacity,
                                     SQLSMALLINT* length, SQLSMALLINT* type, SQLULEN* size,
                                     SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  return Guard<Stmt>(stmt, [&](Stmt& st) {
    std::string text;
    // Throws before any output is written when there is no result set or the column number is out
    // of range.
    ColumnName(st, column, text, type, size, digits, nullable);
    SQLLEN bytes = 0;
    SQLRETURN rc = PutWide(st, text, name, SQLLEN(capacity) * sizeof(SQLWCHAR), &bytes);
    // PutWide reports bytes, this function units: a name of 4 units gives 8 bytes and is stored as
    // 4.
    if (length) *length = SQLSMALLINT(bytes / SQLLEN(sizeof(SQLWCHAR)));
    return rc;
  });
}

XLS_EXPORT SQLRETURN SQLGetInfoW(SQLHDBC dbc, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT capacity,
                                 SQLSMALLINT* length) {
  return Guard<Dbc>(dbc, [&](Dbc& d) -> SQLRETURN {
    SQLLEN bytes = 0;
    // Unlike the column name above, capacity and length are both in bytes here, so neither is
    // scaled.
    SQLRETURN rc = PutWide(d, InfoText(info), static_cast<SQLWCHAR*>(value), capacity, &bytes);
    if (length) *length = SQLSMALLINT(bytes);
    return rc;
  });
}

XLS_EXPORT SQLRETURN SQLGetDiagRecW(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLWCHAR* state,
                                    SQLINTEGER* native, SQLWCHAR* message, SQLSMALLINT capacity,
                                    SQLSMALLINT* length) {
  // Guard is not used because it clears the handle's diagnostics, the very records to be read
  // here.
  const Diagnostic* found;
  if (SQLRETURN rc = FindDiagnostic(type, handle, record, found)) return rc;
  const Diagnostic& d = *found;
  if (state)
    for (size_t i = 0; i < 6; ++i) state[i] = SQLWCHAR(i < 5 ? d.state[i] : 0);
  if (native) *native = 0;
  std::u16string text = Utf16FromUtf8(d.message);
  if (length) *length = SQLSMALLINT(text.size());
  if (message && capacity > 0) {
    // Capacity is in units. With room for 10 and a message of 12, 9 units and the terminator are
    // written, the length is 12 and the result is SQL_SUCCESS_WITH_INFO.
    size_t n = std::min(text.size(), size_t(capacity - 1));
    for (size_t i = 0; i < n; ++i) message[i] = SQLWCHAR(text[i]);
    message[n] = 0;
  }
  // Truncation is reported by the result alone; a call to Warn would add a record to the list
  // being read.
  return message && SQLSMALLINT(text.size()) >= capacity ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

XLS_EXPORT SQLRETURN SQLSetConnectAttrW(SQLHDBC dbc, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER length) {
  return SQLSetConnectAttr(dbc, attr, value, length);
}

XLS_EXPORT SQLRETURN SQLGetConnectAttrW(SQLHDBC dbc, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER capacity,
                                        SQLINTEGER* length) {
  return SQLGetConnectAttr(dbc, attr, value, capacity, length);
}

XLS_EXPORT SQLRETURN SQLSetStmtAttrW(SQLHSTMT stmt, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER length) {
  return SQLSetStmtAttr(stmt, attr, value, length);
}

XLS_EXPORT SQLRETURN SQLGetStmtAttrW(SQLHSTMT stmt, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER capacity,
                                     SQLINTEGER* length) {
  return SQLGetStmtAttr(stmt, attr, value, capacity, length);
}
