// The rows of a PID regulator's run state and autotuning switch in the bulk writes, alike in
// every model that has them: r-S is read back after it is written, since the regulator may
// refuse to change state; At is never written (the writes do not start a tuning): they carry
// its edit attribute, read it back, and carry the manual output's attribute once they know the
// tuning is off. Read all reads both rows as every other row.
#pragma once

#include "shell/bulk/bulk_model.h"

// r-S: written, then read back silently (the rows after it follow the instrument).
extern const BulkRowHandlers RegulatorRunStateRow;
// At: its attribute and bar step, never its value; then the manual output's attribute.
extern const BulkRowHandlers RegulatorAutotuneRow;
