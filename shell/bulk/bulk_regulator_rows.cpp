/*
 * Handles the r-S and At rows of the bulk writes, where the regulator's state decides which
 * requests go out. The run state is taken from KeyParamCache and the tuning state from WorkTable,
 * so r-S must be transferred and its key refreshed before the At row.
 */
#include "shell/bulk/bulk_regulator_rows.h"

#include <cstdlib>

#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_run.h"

namespace {

const RegulatorRecords& Records() { return ActiveBulkModel().regulator; }

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool Running() { return KeyParamCache[Records().runState] == 1; }

// The manual output exists while a PID regulator runs without tuning.
bool ManualOutputFollows() {
  const RegulatorRecords& r = Records();
  // With CntL 0 and r-S 1, an At text of "0" lets the o-Ed attribute go out and "1" holds it back.
  return KeyParamCache[r.controlMode] == 0 && Running() && ValueOf(r.autotune) == 0;
}

BulkRow ManualOutputRow(const BulkSequenceRow& autotuneRow) {
  return {Records().manualOutput, autotuneRow.transfer.channelTag, RowLabel::Unnumbered};
}

bool WriteRunState(const BulkSequenceRow& row, BulkWalk& walk) {
  const bool ran = WriteRow(row, walk);
  if (ran) SilentRead(row.transfer);
  return ran;
}

bool WriteAutotune(const BulkSequenceRow& row, BulkWalk&) {
  const bool running = Running();
  StepBulkProgress();
  if (running && !BulkPause(kStepPause)) return true;
  if (running) TransferRowAttribute(row.transfer, WriteParamAttribute);
  // Only a stop ends the row here; after a failed read it goes on with the At text WorkTable then
  // holds.
  if (SilentRead(row.transfer) == kStepStopped) return true;
  KeyParamCache[row.transfer.record] = ValueOf(row.transfer.record);
  if (ManualOutputFollows()) TransferRowAttribute(ManualOutputRow(row), WriteParamAttribute);
  return true;
}

bool WriteChangedAutotune(const BulkSequenceRow& row, BulkWalk& walk) {
  TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
  // While running, a differing At is taken off changedLeft as if written, 3 becoming 2, though its
  // value is not sent.
  if (Running() && RecordValueChanged(row.transfer.record)) {
    StepBulkProgress();
    --walk.changedLeft;
    if (!BulkPause(kStepPause)) return true;
  }
  if (ManualOutputFollows()) TransferRowAttribute(ManualOutputRow(row), WriteChangedParamAttribute);
  return true;
}

}  // namespace

const BulkRowHandlers RegulatorRunStateRow{ReadRow, WriteRunState, WriteChangedRow};
const BulkRowHandlers RegulatorAutotuneRow{ReadRow, WriteAutotune, WriteChangedAutotune};
