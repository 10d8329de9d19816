// The VKD742 bulk sequence: every parameter of both channels that read all, write all and
// write changed transfer, in the instrument's order, with the condition under which a row
// exists in the channel's present structure. The rows of the remote control and the DAC mode
// have handlers of their own (remote_control_rows.cpp).
#pragma once

#include <cstdint>

#include "shell/bulk_model.h"

namespace vkd742 {

// The values the conditions read, per channel (0, 1). Seeded from KeyParamCache when a run
// starts; read all follows the input types and DAC modes it reads, write all the DAC modes it
// takes from WorkTable before the remote control.
struct SequenceKeys {
  int operation = 0;
  int inputType[2] = {16, 16};  // in.t: 0..20 sensors, 21..25 signals
  int outputKind[2] = {1, 1};   // toU: 1 key output, 0 analog output
  int dacMode[2] = {1, 1};      // dAC: 1 regulator, 0 retransmission
};
// The keys of the run in hand (one bulk worker runs at a time).
extern SequenceKeys RunKeys;

// Stores a channel's DAC mode into the run's keys and KeyParamCache.
void KeepDacMode(int channel, int mode);

// Rows with a role of their own in the writes.
extern const BulkRowHandlers RemoteControlRow;  // r-L: DAC mode taken first, read back after
extern const BulkRowHandlers RemoteOutputRow;   // r.oUt: only under remote control while connected
extern const BulkRowHandlers DacModeRow;        // dAC: the writes stay writes after it

extern const BulkSequenceRow* const BulkSequence;
extern const int BulkSequenceLength;

void SeedKeys(int operation);
RowVerdict Evaluate(const BulkSequenceRow& row);
void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation);

}  // namespace vkd742
