/*
 * Carries out read all, write all and write changed by walking the active model's rows and calling
 * the handler each row names for that operation. A worker routine begins the run, seeds the
 * model's keys, walks its sections and hands over to the closing sequence. The BulkWalk passed
 * along the rows gathers what the end of the run needs: the results of the network writes, whether
 * a network row was written, and how many counted differences are left. The writes use it to bring
 * the program's own network settings in line before they close the run.
 */
#include "shell/bulk/bulk_walk.h"

#include <cstdlib>
#include <initializer_list>

#include "link/attribute_transfers.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "shell/bulk/bulk_model.h"
#include "shell/bulk/bulk_run.h"
#include "shell/network/network_adoption.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/worker_slot.h"

namespace {

using Section = BulkSection;

bool EditChanged(int record) { return !ReferenceEditEquals(record, WorkTable[record].edit); }
bool OwnerChanged(int record) { return !ReferenceOwnerEquals(record, WorkTable[record].owner); }

// Walks the model's rows of `sections`, section by section in the order
// given, each by the run's handler, its keys refreshed after it; stops
// walking as soon as the worker is asked to stop.
void WalkRows(std::initializer_list<Section> sections, BulkRowHandler BulkRowHandlers::*handler,
              BulkWalk& walk) {
  // The whole table is scanned once per section, so rows of one section keep their model order
  // even when sections are interleaved in the table.
  const BulkModel& model = ActiveBulkModel();
  for (Section section : sections)
    for (int i = 0; i < model.rowCount; ++i) {
      // Asked before each row, not once per section, so a stop during a row keeps the next handler
      // from starting.
      if (BulkRunStopped()) return;
      const BulkSequenceRow& row = model.rows[i];
      if (row.section != section) continue;
      const bool ran = (row.handlers->*handler)(row, walk);
      // Called for skipped rows too, with `ran` false, so the model learns of every row of the
      // section.
      model.refreshKeys(row, ran, walk.operation);
    }
}

void SkipRow(int steps) {
  if (steps > 0) StepBulkProgress(steps);
}

// Network rows get 56 ms after the write, other rows 14 ms.
DWORD WritePause(const BulkSequenceRow& row) {
  return row.section == Section::Network ? kCommStepPause : kStepPause;
}

// Both ends of a span are included: a span 10 to 12 tests three records, and adds 2 if two of them
// differ.
int CountIn(const RecordSpans& list, bool (*changed)(int)) {
  int count = 0;
  for (int i = 0; i < list.count; ++i)
    for (int r = list.spans[i].first; r <= list.spans[i].last; ++r) count += changed(r);
  return count;
}

// The bar's range of write changed: the differences the run expects to write.
int CountChangedItems() {
  // Edits count only from user level up to factory level as tested here, owners at factory level
  // alone. A record of `valuesAndEdits` whose value and edit both differ adds 2, whatever the
  // level.
  const ChangeCounting& counted = ActiveBulkModel().changes;
  const int level = Run.CurrentAccessLevel;
  int count = CountIn(counted.values, RecordValueChanged);
  if (level == UserLevel || level == FactoryLevel) count += CountIn(counted.edits, EditChanged);
  if (level == FactoryLevel) count += CountIn(counted.owners, OwnerChanged);
  count += CountIn(counted.valuesAndEdits, RecordValueChanged) + CountIn(counted.valuesAndEdits, EditChanged);
  return count;
}

}  // namespace

bool RecordValueChanged(int record) { return !ReferenceValueEquals(record, WorkTable[record].value); }

// A skipped row still moves the bar by the verdict's `skipSteps`, because the range was fixed for
// the model before the run. False tells WalkRows that the row did not run; a failed transaction
// still counts as run.
bool ReadRow(const BulkSequenceRow& row, BulkWalk&) {
  const RowVerdict verdict = ActiveBulkModel().evaluate(row);
  if (!verdict.runs) {
    SkipRow(verdict.skipSteps);
    return false;
  }
  TransferRowStep(row.transfer);
  if (row.attribute) TransferRowAttribute(row.transfer, ReadParamAttribute);
  return true;
}

bool WriteRow(const BulkSequenceRow& row, BulkWalk& walk) {
  const RowVerdict verdict = ActiveBulkModel().evaluate(row);
  if (!verdict.runs) {
    SkipRow(verdict.skipSteps);
    return false;
  }
  const int result = TransferRowStep(row.transfer, WritePause(row));
  // The result is kept per record because adoption later leaves out the settings whose write was
  // refused.
  if (row.section == Section::Network) walk.network.Note(row.transfer.record, result);
  if (row.attribute) TransferRowAttribute(row.transfer, WriteParamAttribute);
  return true;
}

// Returns true for a row that applies even when its value is unchanged and nothing was sent for
// it. A row that does not apply moves no bar, since the range here holds differences, not rows.
bool WriteChangedRow(const BulkSequenceRow& row, BulkWalk& walk) {
  if (!ActiveBulkModel().evaluate(row).runs) return false;
  // The attribute goes first, whether or not the value changed.
  if (row.attribute) TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
  // The stop is asked again because the attribute step may have taken long; otherwise a write that
  // was never sent would lower `changedLeft`.
  if (!BulkRunStopped() && RecordValueChanged(row.transfer.record)) {
    // `slowWrite` outranks the section: such a row waits 960 ms, any other network row 56 ms and
    // the rest 14 ms.
    const int result = TransferRowStep(row.transfer, row.slowWrite ? kInputTypeWritePause : WritePause(row));
    // Counts writes tried, not writes that succeeded.
    --walk.changedLeft;
    walk.networkWritten |= row.section == Section::Network;
    if (row.section == Section::Network) walk.network.Note(row.transfer.record, result);
  }
  return true;
}

// Runs on the worker after the last row. The pause and the apply command come before adoption,
// because adoption reopens the port with the new settings; a stop at either point leaves the
// program's settings as they were.
void AdoptWrittenNetworkSettings(const NetworkWrites& writes, bool unwrittenToo) {
  const BulkModel& model = ActiveBulkModel();
  if (!model.commGroupWriteActive()) {
    if (!BulkPause(kCommStepPause)) return;
    SendApplyCommand(CurrentPage);
  }
  if (BulkRunStopped()) return;
  AdoptNetworkSettings(CurrentPage, writes, unwrittenToo);
}

DWORD WINAPI ReadAllThread(LPVOID) {
  BeginBulkRun(ReadAllOperation);
  if (!BulkRunStopped()) {
    BulkWalk walk{ReadAllOperation, 0, false};
    ActiveBulkModel().seedKeys(ReadAllOperation);
    WalkRows({Section::Main, Section::Network, Section::ReadOnly, Section::PageBound}, &BulkRowHandlers::readAll,
             walk);
  }
  // Reached after a stop as well, where the closing sequence does nothing.
  FinishBulkRun(ReadAllOperation);
  return 0;
}

DWORD WINAPI WriteAllThread(LPVOID) {
  BeginBulkRun(WriteAllOperation);
  // Leaving here skips the closing sequence: a stopped run has none, and a refused address has
  // already given back the bus and stopped this worker.
  if (BulkRunStopped() || !CheckNetworkAddressBeforeWrites()) return 0;
  const BulkModel& model = ActiveBulkModel();
  BulkWalk walk{WriteAllOperation, 0, false};
  model.seedKeys(WriteAllOperation);
  // The PageBound rows go before the network rows, and only while their page is on show.
  if (model.pageBoundRowsOnShow())
    WalkRows({Section::Main, Section::PageBound, Section::Network}, &BulkRowHandlers::writeAll, walk);
  else
    WalkRows({Section::Main, Section::Network}, &BulkRowHandlers::writeAll, walk);
  // Write all sends every network row of the model: one the model lacks is what the instrument
  // holds already.
  if (!BulkRunStopped() && DeviceConnected()) AdoptWrittenNetworkSettings(walk.network, true);
  FinishBulkRun(WriteAllOperation);
  return 0;
}

DWORD WINAPI WriteChangedThread(LPVOID) {
  BeginBulkRun(WriteChangedOperation);
  SetBulkCaption(L"Запись измененных параметров");
  if (BulkRunStopped() || !CheckNetworkAddressBeforeWrites()) return 0;
  // Counted before the first write, while the tables still show what differs from the reference.
  // The result replaces the range the dialog started with, which for this operation is that of
  // read all.
  BulkWalk walk{WriteChangedOperation, CountChangedItems(), false};
  SetBulkProgressRange(walk.changedLeft);
  ActiveBulkModel().seedKeys(WriteChangedOperation);
  WalkRows({Section::Main, Section::Network}, &BulkRowHandlers::writeChanged, walk);
  // As write all: the unchanged rows are what the instrument holds already.
  if (!BulkRunStopped() && DeviceConnected() && walk.networkWritten)
    AdoptWrittenNetworkSettings(walk.network, true);
  // Whatever is left of the count, such as differences no row wrote, lets the closing sequence
  // fill the bar.
  FinishBulkRun(WriteChangedOperation, walk.changedLeft);
  return 0;
}

LPTHREAD_START_ROUTINE BulkRunWorker(int operation) {
  switch (operation) {
    case ReadAllOperation: return ReadAllThread;
    case WriteAllOperation: return WriteAllThread;
    case WriteChangedOperation: return WriteChangedThread;
    default: return nullptr;
  }
}
