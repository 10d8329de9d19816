// Group codes: the codes that open a group of pages (secrecy, calibration, ...) or a level of
// access. They are settings of the configurator: a string value under its registry key, or,
// where the install wrote none, the line of the same name in section [Codes] of the settings
// file beside the program (program_settings.h). A group or level whose code is set nowhere
// stays locked, and a box says where the code belongs. What the user types is compared and
// forgotten: the field hides it and nothing logs it. Three wrong codes block the code until the
// program restarts.
#pragma once

#include <windows.h>

#include <string>

struct CodeGroup {
  const wchar_t* setting;  // the setting's name
  const wchar_t* prompt;   // the dialog's request for the code
};

// Asks for the group's code in dialog 266; true when the code typed is the setting's. False
// without asking when the group is blocked, or when the setting is missing or empty (a box
// then names the file and the registry value where it can be set).
bool AskGroupCode(HWND owner, const CodeGroup& group);

// Back to no failures (tests).
void ResetGroupCodeFailures();

// What the code dialogs share. The setting's text; empty when it is missing or unreadable.
std::wstring ReadCodeSetting(const wchar_t* setting);
// A code set nowhere opens nothing and costs no try: the box starts with `notSet` and names the
// line of the settings file and the registry value where the code belongs.
void ShowCodeNotSet(HWND owner, const wchar_t* setting, const wchar_t* notSet);
// Three wrong codes of this setting in this run.
bool CodeBlocked(const wchar_t* setting);
void ShowCodeBlocked(HWND owner);
enum class CodeVerdict { Accepted, TryAgain, Blocked };

// The code field of a dialog.
struct CodeField {
  int id;
  HBRUSH brush = nullptr;
};
// WM_INITDIALOG: the field takes at most 4 characters, gets its colour and the focus.
void PrepareCodeField(HWND dialog, CodeField& field);
// What the code dialogs answer alike: the field's colour, Cancel (the field emptied first) and
// the end of the field's brush. True when handled; `result` is then the procedure's answer.
bool HandleCodeFieldMessage(HWND dialog, CodeField& field, UINT message, WPARAM wParam, LPARAM lParam,
                            INT_PTR& result);
// Takes the code typed into `field` (and empties it), compares it with `expected` and counts:
// a wrong code is told in a box; the third in a row blocks the setting and is told too.
CodeVerdict CheckTypedCode(HWND field, const wchar_t* setting, const std::wstring& expected);
