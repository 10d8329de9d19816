/*
 * Holds the link's shared tables and per-thread buffers, and guards access by record number.
 * Setters ignore a number outside the tables, and getters answer 0 or false for it. Reference
 * texts are paired with confirmation bits: a setter stores the text and then sets its bit, and a
 * comparison needs both to agree. ResetLinkState clears the tables first and selects the active
 * model again at the end.
 */
#include "link_state.h"

#include "link_model.h"

#include <cstring>

ParamTable ParamInfoTable{};
ParamTable WorkTable{};
ParamTable ReferenceTable{};
std::array<ParamStatusRow, kRecordCount> ParamStatusTable{};
KeyParamValues KeyParamCache{};

thread_local RequestContext Request;
thread_local ReplyState Reply;
thread_local ValueState Values;
thread_local ReportState Report;
RunState Run;

namespace {

NetworkSettings DefaultNetworkSettings;

// Which ReferenceTable texts the instrument has confirmed. Kept beside the
// table so that its records stay byte images of ParamRecord.
enum ConfirmedText : uint8_t { ValueConfirmed = 1, EditConfirmed = 2, OwnerConfirmed = 4 };
// One bit set per record: a confirmed value and owner give 1 | 4 = 5, while the edit text still
// compares unequal to everything.
std::array<uint8_t, kRecordCount> ReferenceConfirmed{};

bool ValidRecord(int record) { return record >= 0 && record < kRecordCount; }

template <size_t N>
bool ConfirmedEquals(int record, uint8_t flag, const char (&field)[N], const char* text) {
  // The bit is tested before the text, because a cleared field would otherwise match an empty text
  // the instrument never confirmed.
  if (!ValidRecord(record) || !(ReferenceConfirmed[record] & flag)) return false;
  // A null text compares as an empty one. A text of N or more characters cannot match, as the
  // field keeps at most N - 1 and its NUL.
  return std::strncmp(field, text ? text : "", N) == 0 && std::strlen(text ? text : "") < N;
}

}  // namespace

// Must point to a live object whenever Network() is called, which dereferences it without a test.
NetworkSettings* ActiveNetworkSettings = &DefaultNetworkSettings;

NetworkSettings& Network() { return *ActiveNetworkSettings; }

int32_t SavedSelection(int record) {
  if (!ValidRecord(record)) return 0;
  int32_t selection;
  // The selection shares the 16-byte value field with its text, so such a text may use only bytes
  // 0..11. CopyRecordText on this field would zero the selection, as it clears up to the field's
  // end.
  std::memcpy(&selection, ParamInfoTable[record].value + 12, sizeof selection);
  return selection;
}

void SetSavedSelection(int record, int32_t selection) {
  if (!ValidRecord(record)) return;
  std::memcpy(ParamInfoTable[record].value + 12, &selection, sizeof selection);
}

namespace {
std::array<int32_t, kRecordCount> AttributeSelections{};
}

int32_t SavedAttributeSelection(int record) {
  return ValidRecord(record) ? AttributeSelections[static_cast<size_t>(record)] : 0;
}

void SetSavedAttributeSelection(int record, int32_t selection) {
  if (ValidRecord(record)) AttributeSelections[static_cast<size_t>(record)] = selection;
}

void ForgetReferenceTable() {
  ReferenceTable = ParamTable{};
  // Cleared together with the texts; a bit left set would confirm an empty text.
  ReferenceConfirmed.fill(0);
}

void SetReferenceValue(int record, const char* text) {
  if (!ValidRecord(record)) return;
  CopyRecordText(ReferenceTable[record].value, text);
  // Only this text's bit is added, so the record's edit and owner confirmations stay as they were.
  ReferenceConfirmed[record] |= ValueConfirmed;
}

void SetReferenceEdit(int record, const char* text) {
  if (!ValidRecord(record)) return;
  CopyRecordText(ReferenceTable[record].edit, text);
  ReferenceConfirmed[record] |= EditConfirmed;
}

void SetReferenceOwner(int record, const char* text) {
  if (!ValidRecord(record)) return;
  CopyRecordText(ReferenceTable[record].owner, text);
  ReferenceConfirmed[record] |= OwnerConfirmed;
}

bool ReferenceValueEquals(int record, const char* text) {
  // Record 0 merely gives the reference something valid to bind to; ConfirmedEquals still gets the
  // original number and answers false for it.
  return ConfirmedEquals(record, ValueConfirmed, ReferenceTable[ValidRecord(record) ? record : 0].value, text);
}

bool ReferenceEditEquals(int record, const char* text) {
  return ConfirmedEquals(record, EditConfirmed, ReferenceTable[ValidRecord(record) ? record : 0].edit, text);
}

bool ReferenceOwnerEquals(int record, const char* text) {
  return ConfirmedEquals(record, OwnerConfirmed, ReferenceTable[ValidRecord(record) ? record : 0].owner, text);
}

bool IsWorkerRunning() { return Run.workerRunningQuery && Run.workerRunningQuery(); }

bool IsRegistrationRunning() { return Run.registrationRunningQuery && Run.registrationRunningQuery(); }

void ResetLinkState() {
  ParamInfoTable = ParamTable{};
  WorkTable = ParamTable{};
  ForgetReferenceTable();
  ParamStatusTable = {};
  AttributeSelections.fill(0);
  KeyParamCache = KeyParamValues{};
  DefaultNetworkSettings = NetworkSettings{};
  // Settings the pointer named before are left unchanged; the link just stops using them.
  ActiveNetworkSettings = &DefaultNetworkSettings;
  Request = RequestContext{};
  Reply = ReplyState{};
  Values = ValueState{};
  Report = ReportState{};
  // This also drops the two query hooks, so both running checks answer false until they are set
  // again.
  Run = RunState{};
  // Done last, so that nothing set up by selecting the model is wiped by the clearing above.
  if (ActiveLinkModel) SetActiveLinkModel(ActiveLinkModel);
}
