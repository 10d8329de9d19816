// The driver's handles and their diagnostics.
#pragma once
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sql_error.h"
#include "sql_statement.h"
#include "table_ops.h"
#include "workbook_file.h"

namespace xls {

struct Diagnostic {
  std::string state;
  std::string message;
};

struct Handle {
  explicit Handle(SQLSMALLINT t) : type(t) {}
  virtual ~Handle() = default;
  const SQLSMALLINT type;
  std::vector<Diagnostic> diagnostics;
  SQLRETURN Fail(const SqlError& e) {
    diagnostics.push_back({e.state, e.message});
    return SQL_ERROR;
  }
  SQLRETURN Warn(const char* state, std::string message) {
    diagnostics.push_back({state, std::move(message)});
    return SQL_SUCCESS_WITH_INFO;
  }
};

struct Env : Handle {
  Env() : Handle(SQL_HANDLE_ENV) {}
};

struct Dbc : Handle {
  explicit Dbc(Env* e) : Handle(SQL_HANDLE_DBC), env(e) {}
  Env* env;
  std::unique_ptr<WorkbookFile> file;  // set while connected
  bool readOnly = true;
  std::string narrowCharset;  // of the narrow entry points' texts and SQL_C_CHAR data; empty = UTF-8
};

struct Parameter {
  SQLSMALLINT cType = 0, sqlType = 0;
  SQLPOINTER value = nullptr;
  SQLLEN bufferLength = 0;
  SQLLEN* indicator = nullptr;
};

struct Stmt : Handle {
  explicit Stmt(Dbc* d) : Handle(SQL_HANDLE_STMT), dbc(d) {}
  Dbc* dbc;
  std::optional<Statement> prepared;
  std::vector<Parameter> parameters;  // by marker number - 1
  std::optional<ResultSet> result;    // an open cursor
  size_t cursor = 0;                  // rows fetched so far
  SQLLEN rowCount = -1;
};

// The entry points' common frame: clears the handle's diagnostics, turns exceptions into
// diagnostics (never lets one reach the caller) and returns the result.
template <class H, class F>
SQLRETURN Guard(SQLHANDLE handle, F&& body) {
  if (!handle) return SQL_INVALID_HANDLE;
  H* h = static_cast<H*>(static_cast<Handle*>(handle));
  h->diagnostics.clear();
  try {
    return body(*h);
  } catch (const SqlError& e) {
    return h->Fail(e);
  } catch (const std::bad_alloc&) {
    return h->Fail({"HY001", "Out of memory"});
  } catch (const std::exception& e) {
    return h->Fail({"HY000", e.what()});
  }
}

// Copies `text` into an application buffer of `capacity` bytes (NUL-terminated, truncated to
// fit) and stores its full length; a warning 01004 when it did not fit.
SQLRETURN PutNarrow(Handle& h, const std::string& text, SQLCHAR* out, SQLLEN capacity, SQLLEN* length);
SQLRETURN PutWide(Handle& h, const std::string& text, SQLWCHAR* out, SQLLEN capacityBytes, SQLLEN* lengthBytes);
std::string NarrowIn(const Dbc* dbc, const SQLCHAR* text, SQLINTEGER length);
std::string WideIn(const SQLWCHAR* text, SQLINTEGER length);

// Shared by the narrow and wide entry points.
// `narrow`: `given` holds the caller's bytes, decoded here once the driver's charset is known.
SQLRETURN DriverConnect(Dbc& dbc, const std::string& given, bool narrow, std::string& completed);
SQLRETURN Prepare(Stmt& st, const std::string& sql);
SQLRETURN Execute(Stmt& st);
SQLRETURN ColumnName(Stmt& st, SQLUSMALLINT column, std::string& name, SQLSMALLINT* type,
                     SQLULEN* size, SQLSMALLINT* digits, SQLSMALLINT* nullable);
// SQLGetInfo's texts; SqlError for the rest.
std::string InfoText(SQLUSMALLINT info);
// Diagnostic record `record` (from 1) of a handle of `type`: SQL_SUCCESS with `found` set, or
// the result to return.
SQLRETURN FindDiagnostic(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, const Diagnostic*& found);

}  // namespace xls
