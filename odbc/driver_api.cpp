// The ODBC entry points the driver manager calls: handles, attributes, diagnostics, the
// narrow texts and data.
#include <cstring>

#include "driver_handles.h"
#include "text.h"

using namespace xls;

// C linkage keeps the plain ODBC names, and default visibility keeps them exported even in a build
// that hides symbols, so the driver manager can look them up.
#define XLS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Turns an application's handle back into a Handle and checks its kind; null or a different kind
// gives null. The cast from void* is right only because SQLAllocHandle hands out Handle pointers,
// not pointers to the derived types.
Handle* DiagHandle(SQLSMALLINT type, SQLHANDLE h) {
  if (!h) return nullptr;
  Handle* handle = static_cast<Handle*>(h);
  return handle->type == type ? handle : nullptr;
}

// Column data as the application asks for it; NULL cells set the indicator only.
SQLRETURN GetData(Stmt& st, SQLUSMALLINT column, SQLSMALLINT target, SQLPOINTER out,
                  SQLLEN capacity, SQLLEN* indicator) {
  // The cursor is the 1-based number of the current row: 0 means before the first fetch, and
  // SQLFetch sets it to one past the row count at the end.
  if (!st.result || st.cursor == 0 || st.cursor > st.result->rows.size())
    throw SqlError{"24000", "No row is fetched"};
  if (column < 1 || column > st.result->columns.size()) throw SqlError{"07009", "Invalid column number"};
  // Only the column list is checked above, so each result row must hold a cell for each column.
  const Cell& cell = st.result->rows[st.cursor - 1][column - 1];
  if (cell.kind == Cell::kEmpty) {
    if (!indicator) throw SqlError{"22002", "NULL value without an indicator"};
    *indicator = SQL_NULL_DATA;
    return SQL_SUCCESS;
  }
  std::string text = cell.text;
  if (cell.kind == Cell::kNumber) {
    char buf[32];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, and 3 prints
    // without a decimal point.
    snprintf(buf, sizeof buf, "%.15g", cell.number);
    text = buf;
  }
  // Text cells convert only when strtod uses the whole text: "12.5" works, while "12abc" and an
  // empty text raise 22018. It is a lambda so that character targets never run the conversion.
  auto number = [&]() {
    if (cell.kind == Cell::kNumber) return cell.number;
    char* end;
    double v = strtod(cell.text.c_str(), &end);
    if (end == cell.text.c_str() || *end) throw SqlError{"22018", "'" + cell.text + "' is not a number"};
    return v;
  };
  switch (target) {
    // The default type is read as characters for number cells too. The text is put into the
    // connection's character set before PutNarrow sees the capacity.
    case SQL_C_CHAR: case SQL_C_DEFAULT:
      return PutNarrow(st, CharsetFromUtf8(text, st.dbc->narrowCharset), static_cast<SQLCHAR*>(out), capacity, indicator);
    case SQL_C_WCHAR:
      return PutWide(st, text, static_cast<SQLWCHAR*>(out), capacity, indicator);
    case SQL_C_DOUBLE:
      *static_cast<double*>(out) = number();
      if (indicator) *indicator = sizeof(double);
      return SQL_SUCCESS;
    case SQL_C_FLOAT:
      *static_cast<float*>(out) = float(number());
      if (indicator) *indicator = sizeof(float);
      return SQL_SUCCESS;
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    case SQL_C_SLONG: case SQL_C_LONG:
      *static_cast<SQLINTEGER*>(out) = SQLINTEGER(number());
      if (indicator) *indicator = sizeof(SQLINTEGER);
      return SQL_SUCCESS;
    default:
      throw SqlError{"HYC00", "Unsupported target type"};
  }
}

}  // namespace

XLS_EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  if (!output) return SQL_ERROR;
  *output = SQL_NULL_HANDLE;
  // An exception must not cross the C interface, so a failed allocation becomes a return code. The
  // output was set to null beforehand and stays so on failure.
  try {
    switch (type) {
      // Each new object is converted to Handle* before it is stored as void*, because DiagHandle
      // casts back to exactly that type.
      case SQL_HANDLE_ENV:
        *output = static_cast<Handle*>(new Env);
        return SQL_SUCCESS;
      case SQL_HANDLE_DBC:
        if (!DiagHandle(SQL_HANDLE_ENV, input)) return SQL_INVALID_HANDLE;
        *output = static_cast<Handle*>(new Dbc(static_cast<Env*>(static_cast<Handle*>(input))));
        return SQL_SUCCESS;
      case SQL_HANDLE_STMT: {
        Handle* dbc = DiagHandle(SQL_HANDLE_DBC, input);
        if (!dbc) return SQL_INVALID_HANDLE;
        // A statement needs an open workbook. The error goes to the connection, as there is no
        // statement yet to carry it.
        if (!static_cast<Dbc*>(dbc)->file) return dbc->Fail({"08003", "The connection is not open"});
        *output = static_cast<Handle*>(new Stmt(static_cast<Dbc*>(dbc)));
        return SQL_SUCCESS;
      }
      default:
        return SQL_ERROR;
    }
  } catch (const std::bad_alloc&) {
    return SQL_ERROR;
  }
}

XLS_EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
  Handle* h = DiagHandle(type, handle);
  if (!h) return SQL_INVALID_HANDLE;
  // Deletes through the base type, so Handle needs a virtual destructor for the derived part to be
  // destroyed.
  delete h;
  return SQL_SUCCESS;
}

// Accepts any attribute and value without storing it; only a null handle is refused.
XLS_EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV env, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
  return env ? SQL_SUCCESS : SQL_INVALID_HANDLE;
}

// Drops the connection's hold on the workbook but keeps the handle, so it can connect again. Until
// then SQLAllocHandle refuses new statements with 08003.
XLS_EXPORT SQLRETURN SQLDisconnect(SQLHDBC dbc) {
  return Guard<Dbc>(dbc, [](Dbc& d) {
    d.file.reset();
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLDriverConnect(SQLHDBC dbc, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength,
                                      SQLCHAR* out, SQLSMALLINT outCapacity, SQLSMALLINT* outLength,
                                      SQLUSMALLINT) {
  return Guard<Dbc>(dbc, [&](Dbc& d) {
    const char* s = reinterpret_cast<const char*>(in);
    // SQL_NTS means a null-terminated string; any other negative length counts as 0, and a null
    // pointer as an empty string.
    std::string given = !s ? "" : inLength == SQL_NTS ? std::string(s) : std::string(s, size_t(std::max<SQLSMALLINT>(inLength, 0)));
    std::string completed;
    SQLRETURN rc = DriverConnect(d, given, true, completed);
    SQLLEN length = 0;
    // A completed string that does not fit turns the result into SQL_SUCCESS_WITH_INFO, but the
    // connection stays open. The length reported below is that of the full string, so the caller
    // can tell how much was cut.
    if (out && PutNarrow(d, completed, out, outCapacity, &length) != SQL_SUCCESS) rc = SQL_SUCCESS_WITH_INFO;
    if (outLength) *outLength = SQLSMALLINT(completed.size());
    return rc;
  });
}

// Fails for any arguments and names the call to use instead, since the workbook path comes in
// through DBQ.
XLS_EXPORT SQLRETURN SQLConnect(SQLHDBC dbc, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return Guard<Dbc>(dbc, [](Dbc&) -> SQLRETURN {
    throw SqlError{"IM008", "Connect with SQLDriverConnect and DBQ=<workbook path>"};
  });
}

XLS_EXPORT SQLRETURN SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  return Guard<Dbc>(dbc, [&](Dbc&) -> SQLRETURN {
    switch (attr) {
      case SQL_ATTR_AUTOCOMMIT:
        // Integer attributes arrive in the pointer itself, so the value is converted and never
        // dereferenced.
        if (reinterpret_cast<SQLULEN>(value) != SQL_AUTOCOMMIT_ON)
          throw SqlError{"HYC00", "Every change is written at once: no transactions"};
        return SQL_SUCCESS;
      // Accepted without effect, so that applications which set them routinely can still connect.
      case SQL_ATTR_LOGIN_TIMEOUT: case SQL_ATTR_CONNECTION_TIMEOUT: case SQL_ATTR_QUIET_MODE:
        return SQL_SUCCESS;
      default:
        throw SqlError{"HYC00", "Connection attribute not supported"};
    }
  });
}

XLS_EXPORT SQLRETURN SQLGetConnectAttr(SQLHDBC dbc, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  return Guard<Dbc>(dbc, [&](Dbc&) -> SQLRETURN {
    // A null value pointer falls through to the same error as an unknown attribute.
    if (attr == SQL_ATTR_AUTOCOMMIT && value) {
      *static_cast<SQLUINTEGER*>(value) = SQL_AUTOCOMMIT_ON;
      return SQL_SUCCESS;
    }
    throw SqlError{"HYC00", "Connection attribute not supported"};
  });
}

// Commit and rollback both succeed without doing anything: changes are already written, and
// SQLSetConnectAttr refuses to turn autocommit off.
XLS_EXPORT SQLRETURN SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

XLS_EXPORT SQLRETURN SQLSetStmtAttr(SQLHSTMT stmt, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  return Guard<Stmt>(stmt, [&](Stmt&) -> SQLRETURN {
    SQLULEN v = reinterpret_cast<SQLULEN>(value);
    // Settings are accepted only where they ask for what the driver does anyway: forward-only,
    // read-only, one row per fetch, no row limit. Any other value leaves the switch and is
    // refused, so the application is not misled.
    switch (attr) {
      case SQL_ATTR_QUERY_TIMEOUT: case SQL_ATTR_NOSCAN:
        return SQL_SUCCESS;
      case SQL_ATTR_CURSOR_TYPE: if (v == SQL_CURSOR_FORWARD_ONLY) return SQL_SUCCESS; break;
      case SQL_ATTR_CONCURRENCY: if (v == SQL_CONCUR_READ_ONLY) return SQL_SUCCESS; break;
      case SQL_ATTR_ROW_ARRAY_SIZE: case SQL_ATTR_PARAMSET_SIZE: if (v == 1) return SQL_SUCCESS; break;
      case SQL_ATTR_MAX_ROWS: if (v == 0) return SQL_SUCCESS; break;
    }
    throw SqlError{"HYC00", "Statement attribute not supported"};
  });
}

XLS_EXPORT SQLRETURN SQLGetStmtAttr(SQLHSTMT stmt, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*) {
  return Guard<Stmt>(stmt, [](Stmt&) -> SQLRETURN { throw SqlError{"HYC00", "Statement attribute not supported"}; });
}

XLS_EXPORT SQLRETURN SQLPrepare(SQLHSTMT stmt, SQLCHAR* sql, SQLINTEGER length) {
  return Guard<Stmt>(stmt, [&](Stmt& st) { return Prepare(st, NarrowIn(st.dbc, sql, length)); });
}

XLS_EXPORT SQLRETURN SQLExecute(SQLHSTMT stmt) {
  return Guard<Stmt>(stmt, [](Stmt& st) { return Execute(st); });
}

XLS_EXPORT SQLRETURN SQLExecDirect(SQLHSTMT stmt, SQLCHAR* sql, SQLINTEGER length) {
  // Both steps run under one Guard, so an exception from Prepare skips Execute.
  return Guard<Stmt>(stmt, [&](Stmt& st) {
    Prepare(st, NarrowIn(st.dbc, sql, length));
    return Execute(st);
  });
}

XLS_EXPORT SQLRETURN SQLBindParameter(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT io, SQLSMALLINT cType,
                                      SQLSMALLINT sqlType, SQLULEN, SQLSMALLINT, SQLPOINTER value,
                                      SQLLEN bufferLength, SQLLEN* indicator) {
  return Guard<Stmt>(stmt, [&](Stmt& st) -> SQLRETURN {
    if (number < 1) throw SqlError{"07009", "Invalid parameter number"};
    if (io != SQL_PARAM_INPUT) throw SqlError{"HYC00", "Only input parameters are supported"};
    // Parameters may be bound in any order: binding number 3 first makes room for three and leaves
    // 1 and 2 as default entries. Binding a number again replaces its entry.
    if (st.parameters.size() < number) st.parameters.resize(number);
    // Keeps the application's pointers, not the data behind them, so the buffers must stay valid
    // until the statement has run.
    st.parameters[number - 1] = Parameter{cType, sqlType, value, bufferLength, indicator};
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLNumParams(SQLHSTMT stmt, SQLSMALLINT* count) {
  return Guard<Stmt>(stmt, [&](Stmt& st) -> SQLRETURN {
    if (!st.prepared) throw SqlError{"HY010", "No statement is prepared"};
    if (count) *count = SQLSMALLINT(st.prepared->parameterCount);
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count) {
  return Guard<Stmt>(stmt, [&](Stmt& st) -> SQLRETURN {
    // Zero columns tells the application that there is no result set to fetch.
    if (count) *count = st.result ? SQLSMALLINT(st.result->columns.size()) : 0;
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT capacity,
                                    SQLSMALLINT* length, SQLSMALLINT* type, SQLULEN* size,
                                    SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  return Guard<Stmt>(stmt, [&](Stmt& st) {
    std::string text;
    ColumnName(st, column, text, type, size, digits, nullable);
    SQLLEN n = 0;
    // The name is converted before it is measured, so the length is in bytes of the connection's
    // character set.
    SQLRETURN rc = PutNarrow(st, CharsetFromUtf8(text, st.dbc->narrowCharset), name, capacity, &n);
    if (length) *length = SQLSMALLINT(n);
    return rc;
  });
}

XLS_EXPORT SQLRETURN SQLFetch(SQLHSTMT stmt) {
  return Guard<Stmt>(stmt, [](Stmt& st) -> SQLRETURN {
    if (!st.result) throw SqlError{"24000", "No cursor is open"};
    // With 3 rows, the fourth fetch sets the cursor to 4, which GetData rejects as no row; later
    // fetches leave it at 4 and return SQL_NO_DATA again.
    if (st.cursor >= st.result->rows.size()) {
      st.cursor = st.result->rows.size() + 1;
      return SQL_NO_DATA;
    }
    ++st.cursor;
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT target, SQLPOINTER out,
                                SQLLEN capacity, SQLLEN* indicator) {
  return Guard<Stmt>(stmt, [&](Stmt& st) { return GetData(st, column, target, out, capacity, indicator); });
}

XLS_EXPORT SQLRETURN SQLRowCount(SQLHSTMT stmt, SQLLEN* count) {
  return Guard<Stmt>(stmt, [&](Stmt& st) -> SQLRETURN {
    if (count) *count = st.rowCount;
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLCloseCursor(SQLHSTMT stmt) {
  return Guard<Stmt>(stmt, [](Stmt& st) -> SQLRETURN {
    // Closing without an open result is an error here, whereas SQLFreeStmt with SQL_CLOSE lets it
    // pass.
    if (!st.result) throw SqlError{"24000", "No cursor is open"};
    st.result.reset();
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) {
  // Handled before Guard is entered, because this deletes the statement that Guard would still be
  // working on.
  if (option == SQL_DROP) return SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return Guard<Stmt>(stmt, [&](Stmt& st) -> SQLRETURN {
    // Closing keeps the prepared statement and the bound parameters. Options other than these two
    // succeed without effect.
    if (option == SQL_CLOSE) st.result.reset();
    if (option == SQL_RESET_PARAMS) st.parameters.clear();
    return SQL_SUCCESS;
  });
}

XLS_EXPORT SQLRETURN SQLCancel(SQLHSTMT stmt) { return stmt ? SQL_SUCCESS : SQL_INVALID_HANDLE; }

XLS_EXPORT SQLRETURN SQLGetInfo(SQLHDBC dbc, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT capacity,
                                SQLSMALLINT* length) {
  return Guard<Dbc>(dbc, [&](Dbc& d) -> SQLRETURN {
    SQLLEN n = 0;
    SQLRETURN rc = PutNarrow(d, InfoText(info), static_cast<SQLCHAR*>(value), capacity, &n);
    if (length) *length = SQLSMALLINT(n);
    return rc;
  });
}

XLS_EXPORT SQLRETURN SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                                   SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT capacity,
                                   SQLSMALLINT* length) {
  const Diagnostic* found;
  // SQL_SUCCESS is 0, so any other code returns at once, and found is read only after a success.
  if (SQLRETURN rc = FindDiagnostic(type, handle, record, found)) return rc;
  const Diagnostic& d = *found;
  // Five characters and the terminator: each stored state must be exactly five characters long.
  if (state) memcpy(state, d.state.c_str(), 6);
  if (native) *native = 0;
  Handle* h = static_cast<Handle*>(handle);
  // The character set belongs to the connection: a statement reaches it through its dbc, and an
  // environment has none.
  const Dbc* dbc = type == SQL_HANDLE_DBC ? static_cast<Dbc*>(h) : type == SQL_HANDLE_STMT ? static_cast<Stmt*>(h)->dbc : nullptr;
  std::string text = CharsetFromUtf8(d.message, dbc ? dbc->narrowCharset : std::string());
  // The full length, set before any cutting, so the caller can retry with a larger buffer.
  if (length) *length = SQLSMALLINT(text.size());
  if (message && capacity > 0) {
    // One byte is kept for the terminator: with capacity 10, a 20-byte text is cut to 9 bytes.
    size_t n = std::min(text.size(), size_t(capacity - 1));
    memcpy(message, text.data(), n);
    message[n] = 0;
  }
  // Equal sizes count as cut, since the terminator needs a byte too: 9 bytes fit a capacity of 10,
  // but 10 do not.
  return message && SQLSMALLINT(text.size()) >= capacity ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

XLS_EXPORT SQLRETURN SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                     SQLPOINTER value, SQLSMALLINT capacity, SQLSMALLINT* length) {
  Handle* h = DiagHandle(type, handle);
  if (!h) return SQL_INVALID_HANDLE;
  // Record 0 is the header, with fields about the whole list. The return code is not stored but
  // derived: any diagnostic at all reads as SQL_ERROR.
  if (record == 0) {
    if (field == SQL_DIAG_NUMBER) { *static_cast<SQLINTEGER*>(value) = SQLINTEGER(h->diagnostics.size()); return SQL_SUCCESS; }
    if (field == SQL_DIAG_RETURNCODE) { *static_cast<SQLRETURN*>(value) = h->diagnostics.empty() ? SQL_SUCCESS : SQL_ERROR; return SQL_SUCCESS; }
    return SQL_ERROR;
  }
  // A negative record number becomes huge as size_t, so it also ends here as SQL_NO_DATA.
  if (size_t(record) > h->diagnostics.size()) return SQL_NO_DATA;
  const Diagnostic& d = h->diagnostics[size_t(record) - 1];
  SQLLEN n = 0;
  SQLRETURN rc;
  switch (field) {
    case SQL_DIAG_SQLSTATE: rc = PutNarrow(*h, d.state, static_cast<SQLCHAR*>(value), capacity, &n); break;
    case SQL_DIAG_MESSAGE_TEXT: rc = PutNarrow(*h, d.message, static_cast<SQLCHAR*>(value), capacity, &n); break;
    case SQL_DIAG_CLASS_ORIGIN: case SQL_DIAG_SUBCLASS_ORIGIN:
      // The state's first two characters decide: HY010 and IM008 give "ODBC 3.0", while 24000
      // gives "ISO 9075".
      rc = PutNarrow(*h, d.state.compare(0, 2, "IM") == 0 || d.state.compare(0, 2, "HY") == 0 ? "ODBC 3.0" : "ISO 9075",
                     static_cast<SQLCHAR*>(value), capacity, &n);
      break;
    case SQL_DIAG_CONNECTION_NAME: case SQL_DIAG_SERVER_NAME:
      rc = PutNarrow(*h, "", static_cast<SQLCHAR*>(value), capacity, &n);
      break;
    // An integer field, so it returns before the text length is written.
    case SQL_DIAG_NATIVE: *static_cast<SQLINTEGER*>(value) = 0; return SQL_SUCCESS;
    default: return SQL_ERROR;
  }
  if (length) *length = SQLSMALLINT(n);
  return rc;
}
