/*
 * Carries the behaviour both Init pages share, with an InputPage telling it which records,
 * controls and re-read threads to use. A new sensor type, chosen or written, passes through the
 * type rules and then the defaults. These end in a re-read from the instrument or, without
 * auto-read or a connection, in local reformatting. The group-write flags hold back parts of this
 * path, so that a run of writes is not disturbed by its own first step.
 */
#include "input_page.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "factory_defaults.h"
#include "page_runs.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "link/text_codepage.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"
#include "vkd752_records.h"

namespace vkd752 {

const wchar_t* const kSquareRootItems[2] = {L"oFF", L"on"};

namespace {

constexpr int kLargestDecimalPoint = 3;

int InputRecord(const InputPage& input, int recordOfInput1) { return recordOfInput1 + input.recordOffset; }

// The value control of `record` while the page is on show, else null.
HWND ValueControlOf(const InputPage& input, int record) {
  const PageParam* param = FindParamByRecord(input.form.protocol, record);
  return param ? FormControl(input.form, param->controlId) : nullptr;
}

// The table is updated whether or not the page is on show; the control is touched only if it
// exists.
void SetPlainValue(const InputPage& input, int record, const char* text) {
  CopyRecordText(WorkTable[record].value, text);
  ParamInfoTable[record].valueColour = PlainColour;
  if (HWND field = ValueControlOf(input, record)) {
    SetWindowTextW(field, Cp1251ToWide(text).c_str());
    PaintStatusColour(field, PlainColour);
  }
}

}  // namespace

// Passes dPt apart from dP, the limits and the square root, the same split between sensor and
// signal that the Init runs make.
void ApplyInputTypeRules(const InputPage& input) {
  ApplyInputTypeRule(input.form, {input.typeList, InputRecord(input, kInputType), InputRecord(input, kDisplayPrecision),
                                  {InputRecord(input, kDecimalPoint), InputRecord(input, kLowLimit),
                                   InputRecord(input, kHighLimit), InputRecord(input, kSquareRoot)}});
}

void LoadInputTypeDefaults(const InputPage& input) {
  const int typeRecord = InputRecord(input, kInputType);
  const int type = KeyParamCache[typeRecord];
  // While a group write, auto-write or a write request is under way, the type's own text and
  // colour are left alone.
  if (GroupWriteIdle == 1 && !AutoWriteMode && Request.OperationKind != WriteOperation) {
    CopyRecordText(WorkTable[typeRecord].value, FactoryValue(kInputType, type));
    ParamInfoTable[typeRecord].valueColour = PlainColour;
  }
  for (int record : {kDecimalPoint, kLowLimit, kHighLimit})
    SetPlainValue(input, InputRecord(input, record), FactoryValue(record, type));
  if (input.resetsSetpointLimits)
    for (int record : {kSetpointLow, kSetpointHigh}) SetPlainValue(input, record, FactoryValue(record, type));
  // Comes after the defaults, because local reformatting reads the decimal point just loaded.
  RefreshInputDependentValues(input);
}

void RefreshInputDependentValues(const InputPage& input) {
  if (AutoReadMode && DeviceConnected()) {
    StartWorker(input.typeReread, ReadAllOperation);
    return;
  }
  const int decimalPoint = std::atoi(WorkTable[InputRecord(input, kDecimalPoint)].value);
  // A decimal point outside 0-3 leaves all texts as they are.
  if (decimalPoint < 0 || decimalPoint > kLargestDecimalPoint) return;
  for (int record : input.reformattedRecords) {
    char text[32];
    // Rounds the stored text itself: with dP 1, "1.26" becomes "1.3", and a later dP 2 gives
    // "1.30", not the old digits.
    std::snprintf(text, sizeof text, "%.*f", decimalPoint, std::atof(WorkTable[record].value));
    CopyRecordText(WorkTable[record].value, text);
    if (HWND field = ValueControlOf(input, record)) SetWindowTextW(field, Cp1251ToWide(text).c_str());
  }
}

void InputAfterTransfer(const InputPage& input, HWND, const PageParam*, int record, int command) {
  const int typeRecord = InputRecord(input, kInputType);
  if (command == ReadParamCommand) {
    if (record == typeRecord) ApplyInputTypeRules(input);
    return;
  }
  if (command != WriteParamCommand) return;
  // The colour is the sign that the write succeeded, so it must be set before this handler runs.
  if (record == typeRecord && ParamInfoTable[typeRecord].valueColour == WrittenColour) {
    InputTypeWritten = 1;
    ApplyInputTypeRules(input);
    if (SkipTypeDefaults == 0) LoadInputTypeDefaults(input);
  }
  // A group write has AutoReadMode at 0, so its dP step starts no worker here.
  if (record == InputRecord(input, kDecimalPoint) && AutoReadMode == 1 && DeviceConnected())
    StartWorker(input.decimalPointReread, ReadAllOperation);
  // Any write handled here clears the flag, not just one of in.t. In an Init group in.t comes
  // first, so its defaults are skipped before the flag drops.
  SkipTypeDefaults = 0;
}

bool InputAfterListChange(const InputPage& input, HWND page, const PageParam& param) {
  if (param.record != InputRecord(input, kInputType)) return true;
  // SendMessageW returns only once the page has handled the store, so it is done before the type
  // is read from KeyParamCache below.
  SendMessageW(page, StorePageMsg, 0, 0);
  if (!(IsRegistrationRunning() && AutoWriteMode)) {
    ApplyInputTypeRules(input);
    LoadInputTypeDefaults(input);
  }
  // The defaults paint the type plain: the choice is compared again after them.
  MarkChangedControl(GetDlgItem(page, param.controlId), param.record, ListCompare);
  return true;
}

// dPt, dP and inF are whole numbers whatever the decimal point.
bool InputRefuseWrite(const InputPage& input, HWND, const PageParam& param) {
  // The base numbers are shifted to this input before comparing, so the other input's records
  // never match.
  for (int record : {kDisplayPrecision, kDecimalPoint, kFilter})
    if (param.record == InputRecord(input, record)) return RejectNonIntegerValue() != 0;
  return false;
}

void InputFieldKeyUp(const InputPage& input, HWND field, const PageParam& param) {
  const int record = InputRecord(input, kDecimalPoint);
  if (param.record != record) return;
  // The index counts from 0 and the name from 1: input 0 gives "dP1".
  const std::wstring name = L"dP" + std::to_wstring(input.input + 1);
  CheckTypedDecimalPoint(field, record, name.c_str());
}

}  // namespace vkd752
