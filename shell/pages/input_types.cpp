/*
 * Holds the captions of the input types and two rules for an input page. One switches the records
 * that depend on the chosen type, using KeyParamCache as the type's store; the other checks a
 * decimal point against 0..3 and restores the field when it fails.
 */
#include "shell/pages/input_types.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/text_codepage.h"

const wchar_t* const kInputTypeItems[kInputTypeCount] = {
    L"  50П 1.385", L"100П 1.385",  L"  50П 1.391", L"100П 1.391",  L"ТСП гр.21",    L"  50М 1.426", L"100М 1.426",
    L"ТСМ гр.23",   L"  50М 1.428", L"100М 1.428",  L"ТВР  ( А-1 )", L"ТВР  ( А-2 )", L"ТВР  ( А-3 )", L"ТПР  ( B )",
    L"ТЖК ( J )",   L"ТХА  ( K )",  L"ТХК  ( L )",  L"ТНН  ( N )",  L"ТПП  ( R )",   L"ТПП  ( S )",  L"ТМК  ( T )",
    L"0 ... 5 мА",  L"0 ... 20 мА", L"4 ... 20 мА", L"-50 ... +50 мВ", L"0 ... 1 В"};

void ApplyInputTypeRule(const PageForm& form, const InputTypeRows& rows) {
  if (HWND list = FormControl(form, rows.typeList))
    KeyParamCache[rows.typeRecord] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  // As unsigned, a selection of -1 becomes a huge number, so this one comparison rejects both ends
  // of the range.
  const unsigned type = static_cast<unsigned>(KeyParamCache[rows.typeRecord]);
  if (type > kLastInputType) return;
  // Type 20 turns the precision record on and the four signal records off; type 21 does the
  // reverse.
  const bool signal = type > kLastSensorType;
  SwitchDependentRecord(form, rows.precisionRecord, !signal);
  for (int record : rows.signalRecords) SwitchDependentRecord(form, record, signal);
}

void CheckTypedDecimalPoint(HWND field, int record, const wchar_t* name) {
  constexpr long kLargestDecimalPoint = 3;
  wchar_t typed[9] = L"";
  GetWindowTextW(field, typed, 9);
  const long value = std::wcstol(typed, nullptr, 10);
  if (value >= 0 && value <= kLargestDecimalPoint) return;
  const std::wstring text = std::wstring(L"Параметр ") + name + L" может принимать значения только 0, 1, 2, 3  ";
  const std::wstring caption = Utf8ToWide(Model().name) + L"  Параметр " + name + L" - недопустимое значение";
  Host().ShowBox(field, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  const long stored = std::strtol(WorkTable[record].value, nullptr, 10);
  // The stored text is put right first because the next line shows it in the field.
  if (stored < 0 || stored > kLargestDecimalPoint) CopyRecordText(WorkTable[record].value, "0");
  SetWindowTextW(field, Cp1251ToWide(WorkTable[record].value).c_str());
}
