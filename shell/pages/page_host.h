// The page area of a configurator: the tab control, the container the page dialogs live in,
// the page on show and the switch between pages. The main window creates the tabs once and
// shows page 0; everything else about pages happens behind this interface.
#pragma once

#include <windows.h>

#include <cstdint>

struct TooltipSwap;

// One page of a model: its tab, template, dialog procedure and threads. The model owns the
// table; the host reads it.
struct PageTableEntry {
  const wchar_t* tabCaption;
  int dialogTemplate;
  DLGPROC dialogProc;
  LPTHREAD_START_ROUTINE readThread;        // page read thread (worker operation 1)
  LPTHREAD_START_ROUTINE writeGroupThread;  // write-group thread (worker operation 2)
  int readMaskByte;                         // the byte of PageReadMask holding the page's flags
  uint8_t readMaskFlags;
};

bool GrantEveryPage(int pageType);
void NoPageHostAction();
void NoKeyRule(int record);

// What the host leaves to other parts of the program. A model without access levels gives
// GrantEveryPage and NoPageHostAction.
struct PageHostRules {
  // Asked at every tab change before the switch (the group password of the pages
  // that have one); false keeps the page on show.
  bool (*grantPageAccess)(int pageType);
  // Applies the access level to the page on show.
  void (*applyAccessLevel)();
  // After SwitchPage stopped a worker: the flags the write-group threads keep.
  void (*afterWorkerStopped)();
  // After New and Open replaced the tables: the rules that follow the instrument's structure.
  void (*afterTablesReplaced)() = NoPageHostAction;
  // After the connected start read a key setting (KeyParamCache[record]): the rule that follows it.
  void (*afterKeyRead)(int record) = NoKeyRule;
};

// A model's pages: the part of the model descriptor the page host works from.
struct PageSet {
  const PageTableEntry* pages;  // in PageType order; the tabs follow it, less the absent ones
  int count;
  // The record the host re-reads silently to resynchronise the link after it stopped a
  // worker (the instrument's name).
  int resyncRecord;
  PageHostRules rules;
  // Controls whose tooltip names the values the output kind allows.
  const TooltipSwap* tooltipSwaps;
  int tooltipSwapCount;
  // The instrument's protection setting, which decides between the operator and the user
  // level (0: none).
  int accessLevelRecord = 0;
};
// The page set in force; an empty one until BindPageSet.
extern const PageSet* ActivePageSet;
extern const PageTableEntry* ActivePageTable;
extern int ActivePageCount;
void BindPageSet(const PageSet& set);

// Page messages: sent to a page dialog with both parameters 0; the page returns 1.
constexpr UINT LoadPageMsg = WM_GETICON;   // controls from WorkTable, painted by state
constexpr UINT StorePageMsg = WM_SETICON;  // editable controls into WorkTable

extern HWND PageContainer;   // static child of the main window, parent of every page
extern HWND TabControl;
extern HWND CurrentPage;     // the page dialog on show
extern int CurrentPageType;  // PageType of CurrentPage
extern int HighlightedTab;   // tab selected before the current selection began to change

// Whether the tab of `pageType` is in the tab control (the model's rules take some out while
// the instrument has no use for them). Every tab is present at start.
bool PageTabPresent(int pageType);
// Inserts or removes the tab of `pageType` in its place (user-interface thread). When the page
// on show loses its tab, page `refugePageType` is shown first; while a worker runs that switch,
// and the removal with it, wait until the worker has ended. A tab that cannot be inserted
// destroys the tab control (the flag is set all the same).
void SetPageTabPresent(int pageType, bool present, int refugePageType = 0);

// Creates the tab control under the toolbar of `mainWindow` with the model's tabs.
// Null when the window or a tab cannot be made. Also makes the state brushes
// (value_fields.h) and installs the page colouring into the link.
HWND CreatePageTabs(HWND mainWindow);
// Stores the page on show, destroys it and creates page `pageType` in `container`.
void SwitchPage(HWND container, int pageType);
// Page type of tab index `tab`, counting the absent tabs.
int PageTypeOfTab(int tab);

// Flags of the pages read once, laid out by the model (each page's byte and bits are its
// PageTableEntry's). Only grow.
constexpr int kPageFlagBytes = 4;
extern uint8_t PageReadMask[kPageFlagBytes];
// Parallel flags: the page's edit attributes were read automatically.
extern uint8_t AttributeReadMask[kPageFlagBytes];
// True when every flag of page `pageType` is set in `mask`.
bool PageFlagsSet(const uint8_t* mask, int pageType);
void SetPageFlags(uint8_t* mask, int pageType);

// Module holding the page templates and tooltip strings (null: the program itself).
extern HINSTANCE PageResourceInstance;

// The main window's WM_NOTIFY from TabControl (TCN_SELCHANGING, TCN_SELCHANGE): the one path of
// a tab the user chose, by keyboard or mouse. The model's grantPageAccess decides first; a
// refusal selects the tab of the page on show again and changes nothing else.
// Returns what the window procedure returns; other notifications give 0.
LRESULT HandlePageTabNotify(const NMHDR* header);
