// The link's side effects on the user interface, behind one replaceable hook
// table: status-bar texts, control colours and contents, list selections
// and message boxes. The default table drives Win32 controls; the shell may
// replace entries, and tests observe them.
#pragma once

#include <windows.h>

#include <cstdint>

struct LinkUi {
  // Text of status-bar part 0 (mnemonic) or 1 (link state).
  void (*setStatusText)(int part, const wchar_t* text);
  // Background StatusColour of a value control.
  void (*paintControl)(HWND control, uint32_t colour);
  // Selects item `item` of a drop-down list.
  void (*selectListItem)(HWND list, int item);
  // Selects the list's current item again (a failed transfer keeps it).
  void (*reselectCurrentItem)(HWND list);
  // Replaces a control's text.
  void (*setControlText)(HWND control, const wchar_t* text);
  // Message box; the result as MessageBoxW gives it.
  int (*messageBox)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
  // Code 71 on autotuning: the autotuning list of the page goes back to its
  // first item before the explanation is shown.
  void (*resetAutotuneList)();
};

// The hooks in force; DefaultLinkUi() restores the Win32 ones.
extern LinkUi Ui;
LinkUi DefaultLinkUi();

// Status bar of the main window; null: status texts go nowhere.
extern HWND StatusBarWindow;

// Window property under which the default paintControl keeps a control's
// colour for its owner's WM_CTLCOLOR / paint handling.
extern const wchar_t kControlColourProperty[];
// The colour last painted on a control; false when none was.
bool GetControlColour(HWND control, uint32_t* colour);

// Puts back the list selection saved for `record` before its request.
void RestoreSavedSelection(HWND list, int record);
