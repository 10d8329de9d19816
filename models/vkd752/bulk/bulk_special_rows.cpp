// The row of the VKD752 bulk sequence that the writes treat in their own way
// beside the regulator's (shell/bulk/bulk_regulator_rows.h): r.oUt only under remote
// control. Read all reads it as every other row.
#include <cstdlib>

#include "bulk_sequence.h"
#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_run.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool RemoteControlled() { return ValueOf(kRemoteControl) == 1 && DeviceConnected(); }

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

const BulkRowHandlers RemoteOutputRow{ReadRow, WriteRemoteOutput, WriteChangedRemoteOutput};

}  // namespace vkd752
