#include "shell/app/mode_flags.h"

#include <windows.h>

#include "link/link_state.h"

uint8_t AutoReadMode = 1;
uint8_t AutoWriteMode = 0;
int HintsEnabled = 1;

namespace {
constexpr int kAutoReadMenuItem = 271;
// The choice before the first of the runs that switched auto-read off, for a program without
// the menu (a page hosted alone).
uint8_t AutoReadBeforeRuns = 1;
bool SuspendedByRun = false;
}  // namespace

void SuspendAutoReadForRun() {
  if (!SuspendedByRun) AutoReadBeforeRuns = AutoReadMode;
  SuspendedByRun = true;
  AutoReadMode = 0;
}

void TakeAutoReadFromMenu() {
  HMENU menu = Run.MainWindow ? GetMenu(reinterpret_cast<HWND>(Run.MainWindow)) : nullptr;
  const UINT state = menu ? GetMenuState(menu, kAutoReadMenuItem, MF_BYCOMMAND) : static_cast<UINT>(-1);
  if (state != static_cast<UINT>(-1))
    AutoReadMode = (state & MF_CHECKED) ? 1 : 0;
  else if (SuspendedByRun)
    AutoReadMode = AutoReadBeforeRuns;
  SuspendedByRun = false;
}
