// The program's working modes the user switches from the menu. The connection state itself
// (`DeviceDisconnected`) lives in the link's Run state.
// Defined in mode_flags.cpp (library vkdshell).
#pragma once

#include <cstdint>

extern uint8_t AutoReadMode;   // 1: a page is read from the instrument when first shown
extern uint8_t AutoWriteMode;  // 1: a value field is written as soon as it loses the focus
extern int HintsEnabled;       // 1: the field tooltips are active

// A group write switches auto-read off while it runs (no re-read may take its worker slot);
// menu item 271 keeps the user's choice, from which the run's final step takes it back however
// the run ends (page_steps.h); the page switch and the progress dialog's Cancel take it too.
void SuspendAutoReadForRun();
void TakeAutoReadFromMenu();
