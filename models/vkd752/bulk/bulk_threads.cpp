// The three bulk runs of the VKD752. Each walks the rows of the bulk sequence in
// the order of its sections and asks the row's condition; the shell's bulk-run
// routines do the transfer, the log, the bar and the pauses of every step.
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "bulk_sequence.h"
#include "link/attribute_transfers.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "shell/bulk_run.h"
#include "shell/config_file.h"
#include "shell/config_names.h"
#include "shell/page_host.h"
#include "shell/worker_slot.h"
#include "vkd752_bulk.h"
#include "vkd752_records.h"

namespace vkd752 {

ClosingRuleSet ClosingRules;
bool (*CommGroupWriteActive)() = nullptr;

namespace {

constexpr int kSelfPageType = 9;
constexpr int kReadAllExitState = 2;  // a "/read" run
constexpr int kAddress = 43, kAddressLength = 44, kBaudRate = 45;
constexpr int kPowerEdit = 57;  // o-Ed: its edit attribute follows At in the writes

// bPS list index -> baud rate.
constexpr int32_t kBaudRates[] = {2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

constexpr BulkRow kPowerEditRow{kPowerEdit, kNoIndexTag, RowLabel::Unnumbered};

int Number(const char* text) { return std::atoi(text); }
int ValueOf(int record) { return Number(WorkTable[record].value); }
bool ValueChanged(int record) { return !ReferenceValueEquals(record, WorkTable[record].value); }
bool EditChanged(int record) { return !ReferenceEditEquals(record, WorkTable[record].edit); }
bool Connected() { return ::Run.DeviceDisconnected == 0; }

// Walks the rows of `sections`, section by section in the order given; stops
// walking as soon as the worker is asked to stop.
template <typename Handler>
void WalkRows(std::initializer_list<RowSection> sections, Handler&& handle) {
  for (RowSection section : sections)
    for (int i = 0; i < BulkSequenceLength; ++i) {
      if (BulkRunStopped()) return;
      if (BulkSequence[i].section == section) handle(BulkSequence[i]);
    }
}

void SkipRow(int steps) {
  if (steps > 0) StepBulkProgress(steps);
}

DWORD PauseAfter(const SequenceRow& row) {
  return row.section == RowSection::Comm ? kCommStepPause : kStepPause;
}

// The program takes a network parameter as its own only where the instrument
// lets the user change it.
bool Adoptable(int record) {
  return Number(WorkTable[record].edit) != 0 &&
         (Number(WorkTable[record].owner) != 0 || ::Run.CurrentAccessLevel == FactoryLevel);
}

// End of the writes while connected: the instrument applies its new network
// settings, the program follows them and reopens its port.
void ApplyNetworkSettings() {
  if (!(CommGroupWriteActive && CommGroupWriteActive())) {
    if (!BulkPause(kCommStepPause)) return;
    SendApplyCommand(CurrentPage);
  }
  if (BulkRunStopped()) return;
  NetworkSettings& net = Network();
  if (Adoptable(kAddress)) net.address = ValueOf(kAddress);
  if (Adoptable(kAddressLength)) net.addressLength = ValueOf(kAddressLength);
  if (Adoptable(kBaudRate)) {
    const int index = ValueOf(kBaudRate);
    if (index >= 0 && index < static_cast<int>(std::size(kBaudRates))) net.baudRate = kBaudRates[index];
  }
  ReopenComPort(CurrentPage);
}

void RunClosingRules(bool withInput1Type) {
  const ClosingRuleSet& r = ClosingRules;
  void (*const order[])() = {
      withInput1Type ? r.applyInput1TypeRules : nullptr,
      r.applyAlarmTypeRules, r.applyInP2Rules,      r.applyLoopBreakRules,
      r.applyOutputKindRules, r.applyRunStateRules, r.applyStructureRules,
      r.applyCalcRules,      r.applyGraphPointCount,
  };
  for (auto rule : order)
    if (rule) rule();
}

// --- read all ---------------------------------------------------------------

// inP2 and CALC decide rows before their own rows come; a failed read keeps the
// value in use.
void SilentKeyRead(int record, int& key) {
  if (SilentRead(record) == 0) key = ValueOf(record);
  KeyParamCache[record] = key;
}

void MarkEveryPageRead() {
  PageReadMask[0] = AttributeReadMask[0] = 0xFF;
  for (int page = 0; page < ActivePageCount; ++page) {
    SetPageFlags(PageReadMask, page);
    SetPageFlags(AttributeReadMask, page);
  }
}

void SaveIntoCallersFile() {
  if (::Run.ExitState == kReadAllExitState && !ConfigNames.CallerConfigPath.empty())
    SaveConfigFile(nullptr, ConfigNames.CallerConfigPath.c_str());
}

void ReadAllRows() {
  SequenceKeys keys = KeysFromCache();
  SilentKeyRead(kInput2Function, keys.inputFunction);
  SilentKeyRead(kFormula, keys.formula);
  const RefreshPolicy policy{true, true};
  WalkRows({RowSection::Main, RowSection::Comm, RowSection::Secrecy, RowSection::Self},
           [&](const SequenceRow& row) {
             const RowVerdict verdict = Evaluate(row, keys);
             if (verdict.runs) {
               TransferRowStep(row.transfer);
               if (row.attribute) TransferRowAttribute(row.transfer, ReadParamAttribute);
             } else {
               SkipRow(verdict.skipSteps);
             }
             RefreshKeysAfterRow(row, verdict.runs, policy, keys);
           });
}

// --- write all --------------------------------------------------------------

// At is the autotuning switch: the writes never start it; they carry its edit
// attribute, and that of o-Ed once they know autotuning is off.
void WriteAllRows() {
  SequenceKeys keys = KeysFromCache();
  const RefreshPolicy policy{false, true};
  auto writeRow = [&](const SequenceRow& row) {
    switch (row.role) {
      case RowRole::Autotune:
        StepBulkProgress();
        if (keys.runState == 1 && !BulkPause(kStepPause)) return;
        if (keys.runState == 1) TransferRowAttribute(row.transfer, WriteParamAttribute);
        if (SilentRead(kAutotune) == kStepStopped) return;
        KeyParamCache[kAutotune] = ValueOf(kAutotune);
        if (keys.controlMode == 0 && keys.runState == 1 && ValueOf(kAutotune) == 0)
          TransferRowAttribute(kPowerEditRow, WriteParamAttribute);
        return;
      case RowRole::RemoteOutput:
        if (ValueOf(kRemoteControl) == 1 && Connected()) {
          TransferRowStep(row.transfer);
        } else {
          StepBulkProgress();
          BulkPause(kStepPause);
        }
        return;
      default:
        break;
    }
    const RowVerdict verdict = Evaluate(row, keys);
    if (verdict.runs) {
      TransferRowStep(row.transfer, PauseAfter(row));
      if (row.attribute) TransferRowAttribute(row.transfer, WriteParamAttribute);
      // The regulator may refuse to change state: the rows after it follow the instrument.
      if (row.role == RowRole::RunState) SilentRead(row.transfer.record);
    } else {
      SkipRow(verdict.skipSteps);
    }
    RefreshKeysAfterRow(row, verdict.runs, policy, keys);
  };
  // The SELF results go before the Comm rows, and only while that page is on show.
  if (CurrentPageType == kSelfPageType)
    WalkRows({RowSection::Main, RowSection::Self, RowSection::Comm}, writeRow);
  else
    WalkRows({RowSection::Main, RowSection::Comm}, writeRow);
  if (!BulkRunStopped() && Connected()) ApplyNetworkSettings();
}

// --- write changed ----------------------------------------------------------

struct RecordSpan {
  int first, last;
};
constexpr RecordSpan kCountedValues[] = {{3, 46}, {108, 121}, {63, 68}, {75, 78}, {181, 200}};
constexpr RecordSpan kCountedEdits[] = {{3, 46}, {108, 121}, {63, 68}, {75, 78}, {181, 181}, {191, 191}};
constexpr int kCountedAtAnyLevel[] = {88, 86};  // ramP, Pv0: value and edit attribute

// The bar's range: the differences the run expects to write.
int CountChangedItems() {
  int count = 0;
  for (const RecordSpan& span : kCountedValues)
    for (int r = span.first; r <= span.last; ++r) count += ValueChanged(r);
  const int level = ::Run.CurrentAccessLevel;
  if (level == UserLevel || level == FactoryLevel)
    for (const RecordSpan& span : kCountedEdits)
      for (int r = span.first; r <= span.last; ++r) count += EditChanged(r);
  for (int r : kCountedAtAnyLevel) count += ValueChanged(r) + EditChanged(r);
  return count;
}

DWORD ChangedWritePause(const SequenceRow& row) {
  return row.role == RowRole::InputType ? kInputTypeWritePause : PauseAfter(row);
}

// Returns the changed items the run counted but did not write.
int WriteChangedRows() {
  int left = CountChangedItems();
  SetBulkProgressRange(left);
  SequenceKeys keys = KeysFromCache();
  keys.runState = ValueOf(kRunStop);
  const RefreshPolicy policy{false, false};
  bool networkWritten = false;
  WalkRows({RowSection::Main, RowSection::Comm}, [&](const SequenceRow& row) {
    if (row.role == RowRole::Autotune) {
      TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
      if (keys.runState == 1 && ValueChanged(kAutotune)) {
        StepBulkProgress();
        --left;
        if (!BulkPause(kStepPause)) return;
      }
      if (keys.controlMode == 0 && keys.runState == 1 && ValueOf(kAutotune) == 0)
        TransferRowAttribute(kPowerEditRow, WriteChangedParamAttribute);
      return;
    }
    if (row.role == RowRole::RemoteOutput && !(ValueOf(kRemoteControl) == 1 && Connected())) return;
    const bool runs = Evaluate(row, keys).runs;
    if (runs) {
      if (row.attribute) TransferRowAttribute(row.transfer, WriteChangedParamAttribute);
      if (!BulkRunStopped() && ValueChanged(row.transfer.record)) {
        TransferRowStep(row.transfer, ChangedWritePause(row));
        --left;
        networkWritten |= row.section == RowSection::Comm;
      }
    }
    RefreshKeysAfterRow(row, runs, policy, keys);
  });
  if (!BulkRunStopped() && Connected() && networkWritten) ApplyNetworkSettings();
  return left;
}

}  // namespace

DWORD WINAPI ReadAllThread(LPVOID) {
  BeginBulkRun(ReadAllOperation);
  if (!BulkRunStopped()) ReadAllRows();
  BulkClosingExtras extras;
  extras.afterPageLoad = MarkEveryPageRead;
  extras.afterBusFree = SaveIntoCallersFile;
  FinishBulkRun(ReadAllOperation, extras);
  return 0;
}

DWORD WINAPI WriteAllThread(LPVOID) {
  BeginBulkRun(WriteAllOperation);
  if (BulkRunStopped() || !CheckNetworkAddressBeforeWrites()) return 0;
  WriteAllRows();
  FinishBulkRun(WriteAllOperation);
  return 0;
}

DWORD WINAPI WriteChangedThread(LPVOID) {
  BeginBulkRun(WriteChangedOperation);
  SetBulkCaption(L"Запись измененных параметров");
  if (BulkRunStopped() || !CheckNetworkAddressBeforeWrites()) return 0;
  BulkClosingExtras extras;
  extras.changedItemsLeft = WriteChangedRows();
  FinishBulkRun(WriteChangedOperation, extras);
  return 0;
}

void InstallBulkTransfers() {
  BulkHooks.applyParameterRules = RunClosingRules;
  BulkHooks.readAll = ReadAllThread;
  BulkHooks.writeAll = WriteAllThread;
  BulkHooks.writeChanged = WriteChangedThread;
}

}  // namespace vkd752
