// Access levels: operator (279), user (280) and factory (281), numerically the commands that
// ask for them. The dialog that changes the level (the factory level behind its code, a
// setting like the group codes), the menu that shows it, and ApplyAccessLevel, which takes the
// level from the instrument's protection setting and shows the page on show's attribute lists
// as the level allows. What a model adds is its page view (PageSet::rules.applyAccessLevel),
// mostly built from the tables below.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/pages/page_form.h"

// The level the last command asked for (read by the dialog).
extern int RequestedAccessLevel;

// Commands 279, 280, 281: the dialog for `level`; the factory level is not asked for again
// while it is in force, nor while its dialog is open (the key that asks for it repeats).
void RequestAccessLevel(HWND mainWindow, int level);
// The modal level dialog for RequestedAccessLevel; the level in force afterwards.
int ShowAccessLevelDialog(HWND owner);

// The level from the instrument's protection setting (PageSet::accessLevelRecord: 0 operator,
// 1 user, anything else keeps the level), the menu, then the model's view of the page on show.
// Result 1.
int ApplyAccessLevel();
// The items of the three levels: the level's checked and greyed, the other two usable.
void ShowAccessLevelInMenu(HMENU menu);

// ---------------------------------------------------------------------------
// A model's page views, for PageSet::rules.applyAccessLevel.

// A parameter of the user-level walk: its edit attributes are read once per page (auto-read
// on) and its owner attribute decides its edit-attribute list. `applies` may refresh a key of
// the later conditions first.
struct LevelParam {
  int record;
  bool (*applies)();
};
bool AlwaysApplies();

struct PageAccessView {
  int pageType;
  uint16_t channelTag;            // the index mark of the page's attribute requests
  TableRef<LevelParam> userWalk;  // in the instrument's order
  void (*operatorRules)();        // the page's rules after its lists were hidden
  void (*userRules)();            // the page's rules after the walk
  // Edit-attribute lists the user level hides before its walk (each while `applies`): those of
  // parameters the walk may leave out.
  TableRef<LevelParam> hiddenFirst = {};
};

// The view of the page on show, by the level in force: operator, every attribute list and
// the heading hidden; user, the heading shown, the owner lists hidden, the walk; factory,
// every list shown (the rules then hide those of parameters that do not exist). A page with
// an empty walk never shows its lists.
void ApplyPageAccessView(TableRef<PageAccessView> views);
