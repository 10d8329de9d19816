// What the narrow and wide entry points share: connecting, preparing and executing.
#include <odbcinst.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "connection_string.h"
#include "driver_handles.h"
#include "text.h"

namespace xls {
namespace {

// The charset of a registered driver's narrow texts (its "AnsiCharset" entry): the code page
// of the programs that call it, e.g. CP1251 for programs of a Russian Windows.
std::string DriverCharset(const std::string& driver) {
  // An empty result means UTF-8: the conversion functions pass such texts through unchanged.
  if (driver.empty()) return std::string();
  char buf[64] = "";
  // The default is empty too, so a driver without the entry is treated like one that was not
  // named.
  SQLGetPrivateProfileString(driver.c_str(), "AnsiCharset", "", buf, sizeof buf, "ODBCINST.INI");
  return buf;
}

bool IsCharacterType(SQLSMALLINT t) {
  switch (t) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
    case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
      return true;
    default:
      return false;
  }
}

// A 4-byte float as the decimal it was meant to be: the shortest text that gives it back.
double FromFloat(float f) {
  char buf[32];
  // Six digits are tried first, and nine are enough to restore any finite 4-byte float. 0.1f stops
  // at "0.1" and becomes the double 0.1, where a plain cast would give 0.100000001490116. A NaN
  // never compares equal, runs through the loop and is refused by ParameterValue.
  for (int digits = 6; digits <= 9; ++digits) {
    snprintf(buf, sizeof buf, "%.*g", digits, double(f));
    if (strtof(buf, nullptr) == f) break;
  }
  return strtod(buf, nullptr);
}

// Length of a text parameter in units of `unit` bytes, without the terminator.
size_t TextLength(const Parameter& p, size_t unit) {
  // The indicator counts bytes: 10 with two-byte units gives 5. Negative values other than SQL_NTS
  // give 0.
  if (p.indicator && *p.indicator != SQL_NTS) return size_t(std::max<SQLLEN>(*p.indicator, 0)) / unit;
  // Without an explicit length the terminator ends the text, but the scan stops at the end of the
  // bound buffer if its size is known. A size of 0 or less sets no bound.
  size_t max = p.bufferLength > 0 ? size_t(p.bufferLength) / unit : SIZE_MAX;
  size_t n = 0;
  if (unit == 1) {
    const char* s = static_cast<const char*>(p.value);
    while (n < max && s[n]) ++n;
  } else {
    const SQLWCHAR* s = static_cast<const SQLWCHAR*>(p.value);
    while (n < max && s[n]) ++n;
  }
  return n;
}

// Works in two steps: the C type decides how the caller's memory is read, then the SQL type
// decides whether the cell becomes text or a number. `number` counts from 1 and serves the
// messages only.
Cell ParameterValue(const Dbc& dbc, const Parameter& p, size_t number) {
  // NULL is checked before the value pointer, because a NULL parameter may be bound without a
  // buffer.
  if (p.indicator && *p.indicator == SQL_NULL_DATA) return Cell();
  if (!p.value) throw SqlError{"07002", "Parameter " + std::to_string(number) + " has no value"};
  Cell in;
  switch (p.cType) {
    case SQL_C_CHAR:
      in = Cell::Text(Utf8FromCharset(std::string(static_cast<const char*>(p.value), TextLength(p, 1)),
                                      dbc.narrowCharset));
      break;
    case SQL_C_WCHAR:
      in = Cell::Text(WideIn(static_cast<const SQLWCHAR*>(p.value), SQLINTEGER(TextLength(p, sizeof(SQLWCHAR)))));
      break;
    case SQL_C_FLOAT: in = Cell::Number(FromFloat(*static_cast<const float*>(p.value))); break;
    case SQL_C_DOUBLE: in = Cell::Number(*static_cast<const double*>(p.value)); break;
    case SQL_C_SLONG: case SQL_C_LONG: in = Cell::Number(*static_cast<const SQLINTEGER*>(p.value)); break;
    case SQL_C_ULONG: in = Cell::Number(*static_cast<const SQLUINTEGER*>(p.value)); break;
    case SQL_C_SSHORT: case SQL_C_SHORT: in = Cell::Number(*static_cast<const SQLSMALLINT*>(p.value)); break;
    case SQL_C_USHORT: in = Cell::Number(*static_cast<const SQLUSMALLINT*>(p.value)); break;
    default:
      throw SqlError{"HYC00", "Parameter " + std::to_string(number) + ": unsupported C type"};
  }
  // Catches infinities and NaN from the float and double cases before either conversion below sees
  // them.
  if (in.kind == Cell::kNumber && !std::isfinite(in.number))
    throw SqlError{"22003", "Parameter " + std::to_string(number) + " is not a finite number"};
  if (IsCharacterType(p.sqlType)) {
    if (in.kind == Cell::kNumber) {
      char buf[32];
      // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3", not
      // "0.30000000000000004".
      snprintf(buf, sizeof buf, "%.15g", in.number);
      return Cell::Text(buf);
    }
    return in;
  }
  if (in.kind == Cell::kText) {
    const char* s = in.text.c_str();
    char* end;
    double v = strtod(s, &end);
    while (*end == ' ') ++end;
    // The whole text must be a number, with only trailing spaces allowed: "12.5 " gives 12.5,
    // while "12x" and an empty text are refused.
    if (end == s || *end || !std::isfinite(v))
      throw SqlError{"22018", "Parameter " + std::to_string(number) + ": '" + in.text + "' is not a number"};
    return Cell::Number(v);
  }
  return in;
}

}  // namespace

// The connection is changed only after the workbook has loaded, so a failed attempt leaves it
// closed and a new one can follow.
SQLRETURN DriverConnect(Dbc& dbc, const std::string& given, bool narrow, std::string& completed) {
  if (dbc.file) throw SqlError{"08002", "The connection is already open"};
  auto attrs = ParseConnectionString(given);
  auto dbq = attrs.find("DBQ");
  if (dbq == attrs.end() || dbq->second.empty())
    throw SqlError{"08001", "The connection string names no workbook (DBQ)"};
  // The charset depends on the DRIVER entry, so the string has to be parsed once before it can be
  // decoded.
  std::string charset = DriverCharset(attrs.count("DRIVER") ? attrs["DRIVER"] : std::string());
  // A narrow string came in as bytes: its keys are ASCII, its path in the driver's charset.
  const std::string in = narrow ? Utf8FromCharset(given, charset) : given;
  // The second parse replaces the raw values with decoded ones. The assignment invalidates the old
  // iterator, so DBQ must be looked up again.
  if (narrow && !charset.empty()) {
    attrs = ParseConnectionString(in);
    dbq = attrs.find("DBQ");
  }
  // Held locally until Load succeeds: dbc.file being set is what marks the connection as open.
  auto file = std::make_unique<WorkbookFile>(HostPath(dbq->second));
  file->Load();  // a damaged or foreign file is refused here already
  // Read-only unless told otherwise: only "0" or "FALSE" in any case allows changes, so "no" still
  // leaves the workbook read-only.
  std::string readOnly = attrs.count("READONLY") ? attrs["READONLY"] : "1";
  dbc.readOnly = !(readOnly == "0" || strcasecmp(readOnly.c_str(), "FALSE") == 0);
  dbc.narrowCharset = charset;
  dbc.file = std::move(file);
  completed = given;
  return SQL_SUCCESS;
}

SQLRETURN Prepare(Stmt& st, const std::string& sql) {
  // Both are cleared before parsing, so after a syntax error no older statement is left for
  // Execute to run by mistake.
  st.result.reset();
  st.prepared.reset();
  st.prepared = ParseStatement(sql);
  return SQL_SUCCESS;
}

SQLRETURN Execute(Stmt& st) {
  // All checks come before any state changes. An open cursor has to be closed, or the statement
  // prepared again, before the next execution.
  if (!st.prepared) throw SqlError{"HY010", "No statement is prepared"};
  if (st.result) throw SqlError{"24000", "A cursor is open"};
  if (!st.dbc->file) throw SqlError{"08003", "The connection is not open"};
  const Statement& s = *st.prepared;
  WorkbookFile& file = *st.dbc->file;
  if (s.kind != Statement::kSelect && st.dbc->readOnly)
    throw SqlError{"HY000", "The workbook is open read-only (ReadOnly=FALSE allows changes)"};
  // Stays at -1 if the statement below throws, so no count from an earlier execution remains.
  st.rowCount = -1;
  switch (s.kind) {
    case Statement::kCreate:
      CreateTable(file, s);
      st.rowCount = 0;
      break;
    case Statement::kSelect:
      // The result is a copy of the rows, so later inserts into the sheet do not change an open
      // cursor.
      st.result = SelectAll(file, s.table);
      st.cursor = 0;
      st.rowCount = SQLLEN(st.result->rows.size());
      break;
    case Statement::kInsert:
      // InsertRow calls this for each marker with a number from 0, while messages count from 1. A
      // cType of 0 marks a gap, such as when parameter 2 is bound but parameter 1 is not.
      InsertRow(file, s, [&](size_t i) {
        if (i >= st.parameters.size() || st.parameters[i].cType == 0)
          throw SqlError{"07002", "Parameter " + std::to_string(i + 1) + " is not bound"};
        return ParameterValue(*st.dbc, st.parameters[i], i + 1);
      });
      st.rowCount = 1;
      break;
  }
  return SQL_SUCCESS;
}

SQLRETURN ColumnName(Stmt& st, SQLUSMALLINT column, std::string& name, SQLSMALLINT* type,
                     SQLULEN* size, SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  if (!st.result) throw SqlError{"07005", "The statement has no result set"};
  // Columns count from 1, so 0 is refused as well.
  if (column < 1 || column > st.result->columns.size()) throw SqlError{"07009", "Invalid column number"};
  name = st.result->columns[column - 1];
  // The sheet has no types: a column all of numbers is a number column.
  bool numbers = !st.result->rows.empty();
  // Empty cells do not speak against numbers: 1, empty, 2 is a number column, and so is one with
  // only empty cells. Without any rows the column is reported as text.
  for (const Row& r : st.result->rows)
    numbers = numbers && r[column - 1].kind != Cell::kText;
  if (type) *type = numbers ? SQL_DOUBLE : SQL_VARCHAR;
  if (size) *size = numbers ? 15 : 255;
  if (digits) *digits = 0;
  if (nullable) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}

std::string InfoText(SQLUSMALLINT info) {
  switch (info) {
    case SQL_DRIVER_NAME: return "libxlsodbc.so";
    case SQL_DRIVER_VER: return "01.00.0000";
    case SQL_DRIVER_ODBC_VER: return "03.00";
    case SQL_DBMS_NAME: return "EXCEL";
    case SQL_DBMS_VER: return "08.00.0000";
    case SQL_IDENTIFIER_QUOTE_CHAR: return "`";
    case SQL_DATA_SOURCE_READ_ONLY: return "N";
    case SQL_SEARCH_PATTERN_ESCAPE: return "";
    default: throw SqlError{"HYC00", "Information type not supported"};
  }
}

// Leaves the handle's records as they are, so the same one can be read again. `found` is set only
// on SQL_SUCCESS and points into the handle's list, so it is valid only until that list changes.
SQLRETURN FindDiagnostic(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, const Diagnostic*& found) {
  Handle* h = static_cast<Handle*>(handle);
  if (!h || h->type != type) return SQL_INVALID_HANDLE;
  if (record < 1) return SQL_ERROR;
  // Lets a caller read records 1, 2, 3 and so on until SQL_NO_DATA.
  if (size_t(record) > h->diagnostics.size()) return SQL_NO_DATA;
  found = &h->diagnostics[size_t(record) - 1];
  return SQL_SUCCESS;
}

}  // namespace xls
