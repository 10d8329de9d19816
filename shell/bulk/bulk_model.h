// What a model gives the shell's bulk transfers (read all, write all, write
// changed): its sequence of rows in the instrument's order, how a row's
// condition is decided, the rows it treats in its own way, the records of its
// network settings, what write changed counts, and the page rules applied at
// the end of a run. The shell walks the rows, transfers, pauses, logs, adopts
// the network settings and closes the run (shell/bulk/bulk_walk.h).
//
// A capability a model lacks is an explicit empty entry: an empty rule list,
// BulkNever, BulkNothing, PlainBulkRow.
#pragma once

#include <cstdint>

#include "link/transaction.h"
#include "shell/network/network_address.h"
#include "shell/network/network_adoption.h"

// How a row names itself in the caption and the log lines.
enum class RowLabel : uint8_t {
  Unnumbered,  // "... параметра %s \n"  (mnemonic, blank, line break)
  Numbered,    // "... параметра %s N\n" with N the row's number (input or channel, graph point)
  Comm,        // "... параметра %s\n"   (network and secrecy rows)
};

// One row of a bulk sequence as far as the transfer goes.
struct BulkRow {
  int record;           // CurrentParamIndex and NameParamIndex
  uint16_t channelTag;  // the model's no-index mark, or the input / channel / point
  RowLabel label;
  uint8_t number = 0;   // Numbered rows: the N they show
};

// Blocks of rows that the runs place or leave out as a whole. Read all walks
// Main, Network, ReadOnly, PageBound; write all Main, PageBound (only while
// the model says their page is on show), Network; write changed Main, Network.
enum class BulkSection : uint8_t {
  Main,
  Network,    // network settings: 56 ms after each write, then adopted
  ReadOnly,   // read by read all only (secrecy settings)
  PageBound,  // read by read all; written only while their page is on show
};

struct BulkSequenceRow;
struct BulkWalk;

// How one run treats a row; returns whether the row ran (its keys follow it).
using BulkRowHandler = bool (*)(const BulkSequenceRow& row, BulkWalk& walk);
struct BulkRowHandlers {
  BulkRowHandler readAll;
  BulkRowHandler writeAll;
  BulkRowHandler writeChanged;
};
// The plain handling of each run; a model's own handlers may build on them.
bool ReadRow(const BulkSequenceRow& row, BulkWalk& walk);
bool WriteRow(const BulkSequenceRow& row, BulkWalk& walk);
bool WriteChangedRow(const BulkSequenceRow& row, BulkWalk& walk);
extern const BulkRowHandlers PlainBulkRow;

struct BulkSequenceRow {
  BulkRow transfer;
  bool attribute;   // the edit attribute travels with the value
  BulkSection section;
  bool slowWrite;   // write changed waits 960 ms after writing its value (input types)
  uint8_t condition;  // the model's own code, read only by its evaluate()
  uint8_t refresh;    // the model's own code, read only by its refreshKeys()
  const BulkRowHandlers* handlers;
};

// Whether a row runs, and how many bar steps it gives when it does not
// (write changed never steps for a row that does not run).
struct RowVerdict {
  bool runs;
  int skipSteps;
};

// What a run keeps while it walks.
struct BulkWalk {
  int operation;          // ReadAllOperation, WriteAllOperation, WriteChangedOperation
  int changedLeft;        // write changed: counted differences not yet written
  bool networkWritten;    // write changed: a Network row was written
  NetworkWrites network{};  // the writes: what became of the network rows
};

struct RecordSpan {
  int first, last;
};
struct RecordSpans {
  const RecordSpan* spans;
  int count;
};
constexpr RecordSpans kNoRecords{nullptr, 0};
template <int N>
constexpr RecordSpans SpansOf(const RecordSpan (&spans)[N]) {
  return {spans, N};
}

// What write changed counts for its bar before it writes: every record of
// the spans whose text differs from what the instrument last confirmed.
struct ChangeCounting {
  RecordSpans values;          // values, at any level
  RecordSpans edits;           // edit attributes, at user and factory level
  RecordSpans owners;          // owner attributes, at factory level
  RecordSpans valuesAndEdits;  // value and edit attribute, at any level
};

// Page rules run on the user-interface thread at the end of a run, in order.
using BulkRule = void (*)();
struct BulkRules {
  const BulkRule* rules;
  int count;
};
template <int N>
constexpr BulkRules RulesOf(const BulkRule (&rules)[N]) {
  return {rules, N};
}
constexpr BulkRules kNoBulkRules{nullptr, 0};

// The records the regulator rows of the writes use (shell/bulk/bulk_regulator_rows.h): the run
// state r-S, the autotuning switch At, the manual output o-Ed and the control mode CntL, whose
// KeyParamCache entries decide them. Zero for a model without a regulator.
struct RegulatorRecords {
  int runState;
  int autotune;
  int manualOutput;
  int controlMode;
};

struct BulkModel {
  const BulkSequenceRow* rows;
  int rowCount;

  // The keys of a run's conditions, seeded when its walk starts (a read that
  // decides rows before their own row is made here); the model keeps them.
  void (*seedKeys)(int operation);
  RowVerdict (*evaluate)(const BulkSequenceRow& row);
  // After each row, whether or not it ran: the keys follow the value it brought.
  void (*refreshKeys)(const BulkSequenceRow& row, bool ran, int operation);

  // The bar's range when the dialog opens: read all and write changed, write
  // all, write all with the PageBound rows on show.
  int readAllRange;
  int writeAllRange;
  int writeAllWithPageRange;
  bool (*pageBoundRowsOnShow)();

  NetworkRecords network;
  // True while the Comm page's group write runs: it sends APLY itself.
  bool (*commGroupWriteActive)();
  ChangeCounting changes;

  BulkRules readAllRules;
  BulkRules writeAllRules;
  BulkRules writeChangedRules;
  // After Cancel stopped a run: the flags a stopped page worker may have left.
  void (*resetPageWorkerFlags)();

  // A request whose frame cannot be built: logged, then sent as the buffer stands (the
  // transaction fails) or not sent at all (the step goes on with its caption and bar step).
  UnbuiltFrame unbuiltFrames = UnbuiltFrame::SentAnyway;
  RegulatorRecords regulator{0, 0, 0, 0};
  // Whether a step's caption has a blank after the mnemonic ("Чтение параметра %s "); none
  // when unset.
  bool (*captionBlank)(const BulkRow& row) = nullptr;
};

// The caption blank of the models whose plain unnumbered rows all have it.
bool UnnumberedRowsCaptionBlank(const BulkRow& row);

// True when the record's value text differs from what the instrument last confirmed.
bool RecordValueChanged(int record);

// Explicit empty entries.
bool BulkNever();
void BulkNothing();
// A model without bulk transfers yet: no rows, no rules (also the model until one is bound).
extern const BulkModel kNoBulkTransfers;

// Binds the model of the program's bulk transfers; once at start-up.
void SetBulkModel(const BulkModel& model);
const BulkModel& ActiveBulkModel();
