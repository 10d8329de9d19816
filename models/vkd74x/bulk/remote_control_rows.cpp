// The rows of the VKD742 bulk sequence that the writes treat in their own way. Under remote
// control (r-L 1) a channel's output follows r.oUt, and an analog output in retransmission
// (dAC 0) cannot be put under it: write all takes the DAC mode first, writes r-L only where the
// instrument can take it, reads r-L back and writes r.oUt only under remote control. A dAC
// write that the link turns into a read leaves the run's kind as a write.
// Read all reads these rows as every other row.
#include <cstdlib>

#include "family_rows.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_run.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

int ChannelOf(const BulkRow& row) { return row.channelTag == kNextAddressTag ? 1 : 0; }
int RecordOf(int record, int channel) { return record + channel * kSecondBlockOffset; }
int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool UnderRemoteControl(int channel) {
  return ValueOf(RecordOf(kRemoteControl, channel)) == 1 && DeviceConnected();
}

// The DAC mode in the instrument is read, but the configuration's own stays: it becomes what
// the instrument last confirmed, and the run's key. The read is named as the remote control.
void TakeDacMode(int channel, const BulkRow& remoteControl) {
  const int record = RecordOf(kDacMode, channel);
  if (RunKeys.outputKind[channel] == 0) {
    char kept[sizeof WorkTable[record].value];
    CopyRecordText(kept, WorkTable[record].value);
    const BulkRow read{record, static_cast<uint16_t>(channel ? kChannel2 : kChannel1), remoteControl.label,
                       remoteControl.number};
    if (SilentReadLogged(read) == kStepStopped) return;  // the read keeps the field's colour
    CopyRecordText(WorkTable[record].value, kept);
    SetReferenceValue(record, kept);
  }
  KeepDacMode(channel, ValueOf(record));
}

bool WriteRemoteControl(const BulkSequenceRow& row, BulkWalk&) {
  const int channel = ChannelOf(row.transfer);
  TakeDacMode(channel, row.transfer);
  if (BulkRunStopped()) return true;
  const bool retransmitting = RunKeys.outputKind[channel] == 0 && RunKeys.dacMode[channel] == 0;
  WriteStepWhen(!(retransmitting && DeviceConnected()), row.transfer);
  SilentReadLogged(row.transfer);
  return true;
}

bool WriteChangedRemoteControl(const BulkSequenceRow& row, BulkWalk& walk) {
  const int channel = ChannelOf(row.transfer);
  const bool writable = RunKeys.outputKind[channel] != 0 || ValueOf(RecordOf(kDacMode, channel)) != 0 ||
                        !DeviceConnected();
  return writable && WriteChangedRow(row, walk);
}

bool WriteRemoteOutput(const BulkSequenceRow& row, BulkWalk&) {
  const bool remote = UnderRemoteControl(ChannelOf(row.transfer));
  WriteStepWhen(remote, row.transfer);
  return remote;
}

bool WriteChangedRemoteOutput(const BulkSequenceRow& row, BulkWalk& walk) {
  return UnderRemoteControl(ChannelOf(row.transfer)) && WriteChangedRow(row, walk);
}

bool WriteDacMode(const BulkSequenceRow& row, BulkWalk& walk) {
  const bool ran = WriteRow(row, walk);
  if (ran) Request.OperationKind = WriteOperation;
  return ran;
}

bool WriteChangedDacMode(const BulkSequenceRow& row, BulkWalk& walk) {
  const bool ran = WriteChangedRow(row, walk);
  if (ran) Request.OperationKind = WriteOperation;
  return ran;
}

}  // namespace

const BulkRowHandlers RemoteControlRow{ReadRow, WriteRemoteControl, WriteChangedRemoteControl};
const BulkRowHandlers RemoteOutputRow{ReadRow, WriteRemoteOutput, WriteChangedRemoteOutput};
const BulkRowHandlers DacModeRow{ReadRow, WriteDacMode, WriteChangedDacMode};

}  // namespace vkd742
