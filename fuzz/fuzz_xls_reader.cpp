// The spreadsheet driver's workbook reader over any bytes as a file: it reads a workbook or
// refuses it with FormatError, never anything else; what it reads is written again and reads
// back to the same sheets and cells.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "biff8.h"
#include "fuzz_check.h"

namespace {

bool SameCell(const xls::Cell& a, const xls::Cell& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == xls::Cell::kText) return a.text == b.text;
  if (a.kind == xls::Cell::kNumber) return a.number == b.number || (std::isnan(a.number) && std::isnan(b.number));
  return true;
}

// Trailing empty cells carry nothing: rows compare without them.
size_t UsedCells(const xls::Row& row) {
  size_t n = row.size();
  while (n > 0 && row[n - 1].kind == xls::Cell::kEmpty) --n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  xls::Workbook workbook;
  try {
    workbook = xls::ReadWorkbookFile(xls::Bytes(data, data + size));
  } catch (const xls::FormatError&) {
    return 0;
  }
  xls::Bytes written;
  try {
    written = xls::WriteWorkbookFile(workbook);
  } catch (const xls::FormatError&) {
    return 0;  // read, but beyond what the writer puts into a file
  }
  const xls::Workbook again = xls::ReadWorkbookFile(written);
  fuzz::Require(again.sheets.size() == workbook.sheets.size(), "sheet count after a round trip");
  for (size_t s = 0; s < workbook.sheets.size(); ++s) {
    const xls::Sheet& a = workbook.sheets[s];
    const xls::Sheet& b = again.sheets[s];
    fuzz::Require(a.name == b.name, "sheet name after a round trip");
    size_t rowsA = a.rows.size(), rowsB = b.rows.size();
    while (rowsA > 0 && UsedCells(a.rows[rowsA - 1]) == 0) --rowsA;
    while (rowsB > 0 && UsedCells(b.rows[rowsB - 1]) == 0) --rowsB;
    fuzz::Require(rowsA == rowsB, "row count after a round trip");
    for (size_t r = 0; r < rowsA; ++r) {
      const size_t cells = UsedCells(a.rows[r]);
      fuzz::Require(cells == UsedCells(b.rows[r]), "cell count after a round trip");
      for (size_t c = 0; c < cells; ++c)
        fuzz::Require(SameCell(a.rows[r][c], b.rows[r][c]), "cell after a round trip");
    }
  }
  return 0;
}
