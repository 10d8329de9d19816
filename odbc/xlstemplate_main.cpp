// Writes the empty workbook of a registration table: one sheet whose first row holds the
// column names.  xlstemplate OUT.xls SHEET COLUMN...
#include <cstdio>
#include <fstream>

#include "biff8.h"
#include "text.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s OUT.xls SHEET COLUMN...\n", argv[0]);
    return 2;
  }
  xls::Sheet sheet;
  sheet.name = argv[2];
  if (xls::Utf16FromUtf8(sheet.name).size() > xls::kMaxSheetName) {
    fprintf(stderr, "%s: sheet name longer than %zu characters\n", argv[0], xls::kMaxSheetName);
    return 2;
  }
  sheet.rows.emplace_back();
  for (int i = 3; i < argc; ++i) sheet.rows[0].push_back(xls::Cell::Text(argv[i]));
  xls::Workbook wb;
  wb.sheets.push_back(sheet);
  xls::Bytes bytes = xls::WriteWorkbookFile(wb);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
