// Another program's connection to a registration workbook, through the same ODBC entry points
// and driver name as the configurators: to write rows before a run or read back what it wrote.
#pragma once

#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "utf8.h"

namespace vkdtest {

class WorkbookOdbc {
 public:
  WorkbookOdbc() {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
  }
  ~WorkbookOdbc() {
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  WorkbookOdbc(const WorkbookOdbc&) = delete;
  WorkbookOdbc& operator=(const WorkbookOdbc&) = delete;

  // SQL_DRIVER_COMPLETE as the registration connects; no window, so nothing is ever asked.
  SQLRETURN Connect(const std::wstring& path, SQLUSMALLINT completion = SQL_DRIVER_NOPROMPT) {
    std::wstring cs = L"DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};ReadOnly=FALSE;DBQ={" + path + L"}";
    SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, reinterpret_cast<SQLWCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                     nullptr, completion);
    if (SQL_SUCCEEDED(rc)) SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_);
    return rc;
  }
  SQLRETURN Exec(const std::wstring& sql) {
    SQLRETURN rc = SQLPrepareW(stmt_, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.c_str())), SQL_NTS);
    return rc == SQL_SUCCESS ? SQLExecute(stmt_) : rc;
  }
  // "STATE message" of the handle's first diagnostic record.
  std::string State(SQLSMALLINT type, SQLHANDLE h) const {
    SQLWCHAR state[6] = {}, text[256] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRecW(type, h, 1, state, &native, text, 256, &length);
    return WideToUtf8(reinterpret_cast<wchar_t*>(state)) + " " + WideToUtf8(reinterpret_cast<wchar_t*>(text));
  }
  SQLHDBC dbc() const { return dbc_; }
  SQLHSTMT stmt() const { return stmt_; }

 private:
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  SQLHSTMT stmt_ = nullptr;
};

}  // namespace vkdtest
