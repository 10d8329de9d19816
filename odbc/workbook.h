// A workbook as the driver sees it: sheets of cells holding a number or a text (UTF-8).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace xls {

struct Cell {
  enum Kind { kEmpty, kNumber, kText };
  Kind kind = kEmpty;
  double number = 0;
  std::string text;

  static Cell Number(double v) { Cell c; c.kind = kNumber; c.number = v; return c; }
  static Cell Text(std::string v) { Cell c; c.kind = kText; c.text = std::move(v); return c; }
};

using Row = std::vector<Cell>;

struct Sheet {
  std::string name;
  std::vector<Row> rows;  // trailing empty rows are never kept; rows are only ever appended

  // The cell records of the first `encodedRows` rows as last written: a new row then costs
  // its own records, not the whole sheet's again.
  mutable std::vector<uint8_t> encodedCells;
  mutable size_t encodedRows = 0;
};

struct Workbook {
  std::vector<Sheet> sheets;
  Sheet* Find(const std::string& name);
};

// The format's limits (BIFF8).
constexpr size_t kMaxRows = 65536;
constexpr size_t kMaxColumns = 256;
constexpr size_t kMaxSheetName = 31;
constexpr size_t kMaxCellText = 255;

// A file that is not a workbook of this format, or is damaged.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace xls
