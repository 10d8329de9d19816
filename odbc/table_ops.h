// The statements carried out on a workbook file: a sheet is a table whose first row holds the
// column names; the rows below it are the table's rows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sql_statement.h"
#include "workbook_file.h"

namespace xls {

struct ResultSet {
  std::vector<std::string> columns;
  std::vector<Row> rows;  // each as wide as `columns`
};

// SqlError 42S01 when the sheet exists (the table is left as it is).
void CreateTable(WorkbookFile& file, const Statement& create);
ResultSet SelectAll(WorkbookFile& file, const std::string& table);
// `parameter(i)` gives the value of the statement's marker i (0-based); it is asked once the
// statement is found to fit the sheet.
void InsertRow(WorkbookFile& file, const Statement& insert, const std::function<Cell(size_t)>& parameter);

}  // namespace xls
