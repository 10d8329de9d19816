// The VKD640 bulk sequence (also the VKD750's): every parameter that read all, write all and
// write changed transfer, in the instrument's order, with the condition under which a row
// exists under the instrument's present settings. The three runs walk the same rows
// (shell/bulk/bulk_walk.h); the conditions read KeyParamCache as it stands when a row is reached,
// and the rows that feed a key refresh it as they pass.
#pragma once

#include <cstdint>

#include "shell/bulk/bulk_model.h"

namespace vkd640 {

// When a row exists. Each names the keys it reads; Evaluate() holds the predicates and how
// many bar steps a row gives when it does not run.
enum class RowCondition : uint8_t {
  Always,
  WritesOnly,         // Ev-1 goes second in the writes
  ReadAllOnly,        // ... and after An-H in read all
  RegulatorRunning,   // r-S = 1
  ManualOutput,       // CntL = 0, r-S = 1, At = 0
  Sensor,             // in-t 0..20
  Signal,             // in-t 21..25
  Output1Analog,      // toU1 = 1
  Output2Analog,      // toU2 = 1
  AlarmSet,           // ALt != 0
  RegulatorStopped,   // r-S = 0
  OnOff,              // CntL = 1
  Pid,                // CntL = 0
  LoopBreakBand,      // CntL = 0, LBA >= 1
};

// Which key a row's value feeds once it has run, and in which runs.
enum class KeyRefresh : uint8_t {
  None,
  AllRuns,        // r-S, LBA
  ReadAllOnly,    // in-t
  NotChanged,     // ALt: read all and write all
  WritesOnly,     // At: write all takes its read-back, write changed its table text
};

extern const BulkSequenceRow BulkSequence[];
extern const int BulkSequenceLength;

// The run in hand (Ev-1 takes its place by it).
void SeedKeys(int operation);
// The main rows' captions have the blank after the mnemonic, but for write all's r-S; the
// SELF rows' only when written; the read-only rows' and the network rows' never.
bool CaptionBlank(const BulkRow& row);
RowVerdict Evaluate(const BulkSequenceRow& row);
void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation);

}  // namespace vkd640
