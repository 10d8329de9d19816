// The workbook stream (BIFF8 records) and the file around it.
#pragma once
#include "compound_file.h"
#include "workbook.h"

namespace xls {

// Into `out` (its storage kept from write to write).
void WriteWorkbookStream(const Workbook& workbook, Bytes& out);
// Worksheets' cell values; other sheets and all formatting are not kept.
Workbook ReadWorkbookStream(const Bytes& stream);

Bytes WriteWorkbookFile(const Workbook& workbook);
Workbook ReadWorkbookFile(const Bytes& file);

}  // namespace xls
