// What the Init 1 and Init 2 pages share: they are twins that differ only in their controls,
// their records (input 2's are input 1's + kSecondBlockOffset), their channel tag and their
// threads. Each twin gives an InputPage and passes its form's rules through to these routines.
#pragma once

#include <windows.h>

#include "shell/pages/input_types.h"
#include "shell/pages/page_form.h"

namespace vkd752 {

// The square-root list of both pages.
extern const wchar_t* const kSquareRootItems[2];

struct InputPage {
  int input;         // 0 or 1
  int recordOffset;  // 0 or kSecondBlockOffset
  const PageForm& form;
  int typeList;
  LPTHREAD_START_ROUTINE decimalPointReread;
  LPTHREAD_START_ROUTINE typeReread;
  // Input 1 resets its setpoint limits with its type; input 2 has none.
  bool resetsSetpointLimits;
  // The records reformatted when the decimal point changes without the instrument.
  TableRef<int> reformattedRecords;
};

// dPt on for a sensor (0..20), dP, in.L, in.H, Sqr on for a signal (21..25); the cached type
// taken from the list while the page is on show.
void ApplyInputTypeRules(const InputPage& input);
void LoadInputTypeDefaults(const InputPage& input);
void RefreshInputDependentValues(const InputPage& input);

void InputAfterTransfer(const InputPage& input, HWND page, const PageParam* param, int record, int command);
bool InputAfterListChange(const InputPage& input, HWND page, const PageParam& param);
bool InputRefuseWrite(const InputPage& input, HWND page, const PageParam& param);
// The decimal point as it is typed: 0..3, else a warning and the stored text back.
void InputFieldKeyUp(const InputPage& input, HWND field, const PageParam& param);

}  // namespace vkd752
