// Autotuning started from a regulator's working page: its At list and the write of At = 1.
// The page opens the autotuning dialog over itself once the instrument has taken the start
// (or at once when "rUn" is chosen while connected: the dialog starts the tuning itself).
#pragma once

#include <windows.h>

struct AutotuneStart {
  int record;  // At
  int listId;  // the At list of the page
  // The run state rule the page applies whenever At or r-S may have changed.
  void (*applyRunStateRules)();
  // Opens the autotuning dialog modally over the page.
  void (*openDialog)(HWND page);
};

// The At list's choice: refused (ErrorColour, "StoP" again, "EACC" box captioned with the
// model's name) while the instrument forbids editing At; "rUn" while connected opens the
// dialog. true: the page goes on with the auto-write of the choice.
bool AutotuneListChosen(HWND page, const AutotuneStart& start);

// After a transfer of the page (command 117 or 118): a read applies the run state rule once
// the page of `pageType` has been read since connecting; a write applies it, takes the At key
// from WorkTable and opens the dialog when the instrument confirmed At = 1 (marking the start
// as the page's own).
void AfterWorkingPageTransfer(HWND page, const AutotuneStart& start, int pageType, int record, int command);
