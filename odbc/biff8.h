// The workbook stream (BIFF8 records) and the file around it.
#pragma once
#include "compound_file.h"
#include "workbook.h"

namespace xls {

Bytes WriteWorkbookStream(const Workbook& workbook);
// Worksheets' cell values; other sheets and all formatting are not kept.
Workbook ReadWorkbookStream(const Bytes& stream);

Bytes WriteWorkbookFile(const Workbook& workbook);
Workbook ReadWorkbookFile(const Bytes& file);

}  // namespace xls
