#include "bulk_sequence.h"

#include <array>
#include <cstdlib>

#include "link/link_state.h"
#include "shell/transfer/worker_slot.h"
#include "vkd742_records.h"

namespace vkd742 {

SequenceKeys RunKeys;

namespace {

using S = BulkSection;
using Kind = RowKind;
using Role = RowRole;

constexpr int kRowCount = 70;

constexpr std::array<BulkSequenceRow, kRowCount> BuildSequence() {
  SequenceBuilder<kRowCount> sequence;
  const BulkSequenceRow head[] = {
      Channel(kSP, 0),
      Channel(kSP, 1),
      Remote(kRemoteControl, 0, Role::RemoteControl),
      Remote(kRemoteOutput, 0, Role::RemoteOutput),
      Remote(kRemoteControl, 1, Role::RemoteControl),
      Remote(kRemoteOutput, 1, Role::RemoteOutput),
      Common(kDisplayMode),
      Common(kReturnTime),
  };
  const BulkSequenceRow calibration[] = {
      Common(kCompensation, S::ReadOnly),
      Common(kCurrent1Low, S::ReadOnly, Kind::AnalogOutput, 0),
      Common(kCurrent1High, S::ReadOnly, Kind::AnalogOutput, 0),
      Common(kCurrent2Low, S::ReadOnly, Kind::AnalogOutput, 1),
      Common(kCurrent2High, S::ReadOnly, Kind::AnalogOutput, 1),
  };
  for (const BulkSequenceRow& row : head) sequence.Add(row);
  for (int channel = 0; channel < 2; ++channel) sequence.AddBlock(kInputBlock, channel);
  for (int channel = 0; channel < 2; ++channel) sequence.AddBlock(kOutputBlock, channel);
  sequence.AddNetworkRows();
  for (const BulkSequenceRow& row : calibration) sequence.Add(row);
  sequence.AddProtectionRows();
  return sequence.rows;
}

constexpr std::array<BulkSequenceRow, kRowCount> kSequence = BuildSequence();

}  // namespace

const BulkSequenceRow* const BulkSequence = kSequence.data();
const int BulkSequenceLength = kRowCount;

namespace {

// Runs when `holds`; otherwise one bar step when the key lies where the condition names the
// other case, none when the key is outside every value its list has.
RowVerdict Decide(bool holds, bool stepsOtherwise) { return {holds, !holds && stepsOtherwise ? 1 : 0}; }

int ChannelOf(const BulkSequenceRow& row) { return (row.condition & kKeyChannelBit) ? 1 : 0; }

int ChannelOfTag(const BulkSequenceRow& row) { return row.transfer.channelTag == kChannel2 ? 1 : 0; }

}  // namespace

void KeepDacMode(int channel, int mode) {
  RunKeys.dacMode[channel] = mode;
  KeyParamCache[channel ? kDacMode2 : kDacMode] = mode;
}

RowVerdict Evaluate(const BulkSequenceRow& row) {
  const int ch = ChannelOf(row);
  const ChannelKeys keys{RunKeys.inputType[ch], RunKeys.outputKind[ch], RunKeys.dacMode[ch]};
  const RowKind kind = static_cast<RowKind>(row.condition & ~kKeyChannelBit);
  const bool holds = RowExists(kind, keys);
  // A row that does not run takes its bar step when the key names the other case; a key
  // outside every value its list has (an input type of -1) makes it neither run nor step.
  switch (kind) {
    case Kind::Always: return {true, 0};
    case Kind::Sensor: return Decide(holds, SignalType(keys.inputType));
    case Kind::Signal: return Decide(holds, SensorType(keys.inputType));
    case Kind::KeyOutput: return Decide(holds, keys.outputKind == 0);
    case Kind::AnalogOutput:
      // Write all steps over the analog rows for every output but the analog one.
      return Decide(holds, RunKeys.operation == WriteAllOperation ? true : keys.outputKind == 1);
    case Kind::DacRegulator:
    case Kind::DacRetransmission: return Decide(holds, true);
  }
  return {false, 0};
}

void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation) {
  // Only read all follows what it reads: the writes keep the keys the pages left.
  if (!ran || operation != ReadAllOperation) return;
  const int ch = ChannelOfTag(row);
  const int value = std::atoi(WorkTable[row.transfer.record].value);
  switch (static_cast<RowFeeds>(row.refresh)) {
    case RowFeeds::InputType:
      RunKeys.inputType[ch] = value;
      KeyParamCache[row.transfer.record] = value;
      break;
    case RowFeeds::DacMode: KeepDacMode(ch, value); break;
    case RowFeeds::Nothing: break;
  }
}

void SeedKeys(int operation) {
  RunKeys.operation = operation;
  for (int ch = 0; ch < 2; ++ch) {
    const int offset = ch * kSecondBlockOffset;
    RunKeys.inputType[ch] = KeyParamCache[kInputType + offset];
    RunKeys.outputKind[ch] = KeyParamCache[kOutputKind + offset];
    RunKeys.dacMode[ch] = KeyParamCache[kDacMode + offset];
  }
}

}  // namespace vkd742
