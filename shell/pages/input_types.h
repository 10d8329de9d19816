// The sensor or signal type of a measuring input, as every configurator of the family shows it:
// the list of types (item index = WorkTable value; the instrument numbers them from 1) and the
// rule that makes usable what the type has: the display precision of a sensor, the decimal
// point, limits and square root of a signal.
#pragma once

#include <windows.h>

#include "shell/pages/page_form.h"

constexpr int kInputTypeCount = 26;
constexpr int kLastSensorType = 20;  // 0..20 sensors, 21..25 current and voltage signals
constexpr int kLastInputType = kInputTypeCount - 1;
extern const wchar_t* const kInputTypeItems[kInputTypeCount];

// An input page's rows that follow its type.
struct InputTypeRows {
  int typeList;
  int typeRecord;          // in.t; its KeyParamCache entry is the cached type
  int precisionRecord;     // dPt
  int signalRecords[4];    // dP, in.L, in.H, Sqr
};
// Takes the type from the list while `form`'s page exists, else the cached one; a type outside
// the list changes nothing.
void ApplyInputTypeRule(const PageForm& form, const InputTypeRows& rows);

// The decimal point as it is typed into its field (`name` as the messages say it, "dP1"):
// 0..3 pass; anything else is answered with a warning and the stored text back in the field
// (a stored text outside 0..3 becomes "0" first). An empty field counts as 0.
void CheckTypedDecimalPoint(HWND field, int record, const wchar_t* name);
