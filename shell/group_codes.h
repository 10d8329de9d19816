// Group codes: the codes that open a group of pages (secrecy, calibration, ...). They are
// settings of the configurator, string values under its registry key; a group whose code is
// not set stays locked. What the user types is compared and forgotten: the field hides it and
// nothing logs it. Three wrong codes block the group until the program restarts.
#pragma once

#include <windows.h>

struct CodeGroup {
  const wchar_t* setting;  // value name under the configurator's registry key
  const wchar_t* prompt;   // the dialog's request for the code
};

// Asks for the group's code in dialog 266; true when the code typed is the setting's. False
// without asking when the setting is missing or empty, or the group is blocked.
bool AskGroupCode(HWND owner, const CodeGroup& group);

// Back to no failures (tests).
void ResetGroupCodeFailures();
