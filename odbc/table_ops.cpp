/*
 * Carries out parsed statements on the sheets of a workbook file. Each operation loads the
 * workbook, checks the statement against it and throws a SqlError before anything is changed. The
 * two that write then save the whole workbook and keep the loaded one as it was if saving fails:
 * CreateTable works on a copy, InsertRow takes its row back. Header defines a table's width for
 * reading and inserting alike.
 */
#include "table_ops.h"

#include <cstdio>

#include "sql_error.h"
#include "text.h"

namespace xls {
namespace {

Sheet& FindTable(Workbook& wb, const std::string& table) {
  Sheet* sheet = wb.Find(table);
  if (!sheet) throw SqlError{"42S02", "The table '" + table + "' does not exist in the workbook"};
  return *sheet;
}

// Column names may be numeric cells: 2020 becomes the name "2020".
std::string CellText(const Cell& c) {
  if (c.kind == Cell::kText) return c.text;
  if (c.kind == Cell::kEmpty) return std::string();
  char buf[32];
  snprintf(buf, sizeof buf, "%.15g", c.number);
  return buf;
}

std::vector<std::string> Header(const Sheet& sheet) {
  std::vector<std::string> names;
  if (!sheet.rows.empty())
    for (const Cell& c : sheet.rows[0]) names.push_back(CellText(c));
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

void CheckSheetName(const std::string& name) {
  // The limit counts UTF-16 units, not bytes: a name of 20 Cyrillic letters has 40 bytes but
  // counts as 20.
  size_t chars = Utf16FromUtf8(name).size();
  if (chars == 0 || chars > kMaxSheetName || name.find_first_of("[]:*?/\\") != std::string::npos)
    throw SqlError{"42000", "'" + name + "' is not a valid sheet name"};
}

void CheckText(const Cell& c) {
  if (c.kind == Cell::kText && Utf16FromUtf8(c.text).size() > kMaxCellText)
    throw SqlError{"22001", "A text of more than 255 characters does not fit a cell"};
}

}  // namespace

void CreateTable(WorkbookFile& file, const Statement& create) {
  Workbook& wb = file.Load();
  CheckSheetName(create.table);
  if (wb.Find(create.table))
    throw SqlError{"42S01", "The table '" + create.table + "' already exists"};
  if (create.columns.size() > kMaxColumns) throw SqlError{"42000", "Too many columns"};
  Sheet sheet;
  sheet.name = create.table;
  Row header;
  for (const std::string& name : create.columns) {
    Cell c = Cell::Text(name);
    CheckText(c);
    header.push_back(std::move(c));
  }
  sheet.rows.push_back(std::move(header));
  // The new sheet goes into a copy, so a failed Save leaves the loaded workbook without it.
  Workbook changed = wb;
  changed.sheets.push_back(std::move(sheet));
  file.Save(changed);
}

ResultSet SelectAll(WorkbookFile& file, const std::string& table) {
  Sheet& sheet = FindTable(file.Load(), table);
  ResultSet rs;
  rs.columns = Header(sheet);
  // Starts at 1 because row 0 holds the column names.
  for (size_t r = 1; r < sheet.rows.size(); ++r) {
    Row row = sheet.rows[r];
    // Makes each row as wide as the header: with three columns, a row of two cells gets an empty
    // third and a row of five loses its last two.
    row.resize(rs.columns.size());
    rs.rows.push_back(std::move(row));
  }
  return rs;
}

void InsertRow(WorkbookFile& file, const Statement& insert, const std::function<Cell(size_t)>& parameter) {
  Workbook& wb = file.Load();
  Sheet& sheet = FindTable(wb, insert.table);
  std::vector<std::string> header = Header(sheet);
  if (header.empty()) throw SqlError{"42S02", "The sheet '" + insert.table + "' has no column names"};

  // target[k] is the sheet column that receives value k. For columns A, B, C and INSERT (C, A) it
  // is 2, 0.
  std::vector<size_t> target;
  if (insert.columns.empty()) {
    if (insert.values.size() != header.size())
      throw SqlError{"21S01", "The number of values does not match the number of columns"};
    for (size_t i = 0; i < header.size(); ++i) target.push_back(i);
  } else {
    for (const std::string& name : insert.columns) {
      size_t i = 0;
      while (i < header.size() && !SameName(header[i], name)) ++i;
      if (i == header.size()) throw SqlError{"42S22", "The column '" + name + "' does not exist"};
      target.push_back(i);
    }
  }
  // The header row counts towards the limit too.
  if (sheet.rows.size() >= kMaxRows) throw SqlError{"HY000", "The sheet is full"};

  // Starts with empty cells, so columns the statement does not name stay empty.
  Row row(header.size());
  for (size_t k = 0; k < insert.values.size(); ++k) {
    const ValueExpr& v = insert.values[k];
    // The row is still separate from the sheet, so an unbound parameter or an overlong text can
    // throw here without anything to undo.
    row[target[k]] = v.isParameter ? parameter(v.parameter) : v.literal;
    CheckText(row[target[k]]);
  }
  // Saved in place and taken back when the file cannot be written: no copy of the sheet per row.
  sheet.rows.push_back(std::move(row));
  try {
    file.Save(wb);
  } catch (...) {
    sheet.rows.pop_back();
    throw;
  }
}

}  // namespace xls
