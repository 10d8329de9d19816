// The rows of the VKD752 bulk sequence that the writes treat in their own way:
// r-S is read back, At is never written, r.oUt only under remote control.
// Read all reads them as every other row.
#include <cstdlib>

#include "bulk_sequence.h"
#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/bulk_run.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int kPowerEdit = 57;  // o-Ed: its edit attribute follows At in the writes
constexpr BulkRow kPowerEditRow{kPowerEdit, kNoIndexTag, RowLabel::Unnumbered};

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool RemoteControlled() { return ValueOf(kRemoteControl) == 1 && DeviceConnected(); }

// o-Ed's attribute once the writes know autotuning is off.
bool PowerEditFollows() {
  return RunKeys.controlMode == 0 && RunKeys.runState == 1 && ValueOf(kAutotune) == 0;
}

// The regulator may refuse to change state: the rows after it follow the instrument.
bool WriteRunState(const BulkSequenceRow& row, BulkWalk& walk) {
  const bool ran = WriteRow(row, walk);
  if (ran) SilentRead(row.transfer);
  return ran;
}

// At is the autotuning switch: the writes never start it; they carry its edit
// attribute, and that of o-Ed once they know autotuning is off.
bool WriteAutotune(const BulkSequenceRow& row, BulkWalk&) {
  const bool running = RunKeys.runState == 1;
  StepBulkProgress();
  if (running && !BulkPause(kStepPause)) return true;
  if (running) TransferRowAttribute(row.transfer, WriteParamAttribute);
  if (SilentRead(kAutotune) == kStepStopped) return true;
  KeyParamCache[kAutotune] = ValueOf(kAutotune);
  if (PowerEditFollows()) TransferRowAttribute(kPowerEditRow, WriteParamAttribute);
  return true;
}

bool WriteChangedAutotune(const BulkSequenceRow& row, BulkWalk& walk) {
  TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
  if (RunKeys.runState == 1 && RecordValueChanged(kAutotune)) {
    StepBulkProgress();
    --walk.changedLeft;
    if (!BulkPause(kStepPause)) return true;
  }
  if (PowerEditFollows()) TransferRowAttribute(kPowerEditRow, WriteChangedParamAttribute);
  return true;
}

// Write all gives r.oUt its bar step and pause whether or not it is written.
bool WriteRemoteOutput(const BulkSequenceRow& row, BulkWalk&) {
  if (RemoteControlled()) {
    TransferRowStep(row.transfer);
    return true;
  }
  StepBulkProgress();
  BulkPause(kStepPause);
  return false;
}

bool WriteChangedRemoteOutput(const BulkSequenceRow& row, BulkWalk& walk) {
  return RemoteControlled() && WriteChangedRow(row, walk);
}

}  // namespace

const BulkRowHandlers RunStateRow{ReadRow, WriteRunState, WriteChangedRow};
const BulkRowHandlers AutotuneRow{ReadRow, WriteAutotune, WriteChangedAutotune};
const BulkRowHandlers RemoteOutputRow{ReadRow, WriteRemoteOutput, WriteChangedRemoteOutput};

}  // namespace vkd752
