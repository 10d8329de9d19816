// The page area of a configurator: the tab control, the container the page dialogs live in,
// the page on show and the switch between pages. The main window creates the tabs once and
// shows page 0; everything else about pages happens behind this interface.
#pragma once

#include <windows.h>

#include <cstdint>

// One page of a model: its tab, template, dialog procedure and threads. The model owns the
// table; the host reads it.
struct PageTableEntry {
  const wchar_t* tabCaption;
  int dialogTemplate;
  DLGPROC dialogProc;
  LPTHREAD_START_ROUTINE readThread;        // page read thread (worker operation 1)
  LPTHREAD_START_ROUTINE writeGroupThread;  // write-group thread (worker operation 2)
  int readMaskByte;                         // 0 byte A, 1 byte B, 2 byte C of PageReadMask
  uint8_t readMaskFlags;
};
extern const PageTableEntry* ActivePageTable;
extern int ActivePageCount;
void SetActivePageTable(const PageTableEntry* table, int count);

// Page messages: sent to a page dialog with both parameters 0; the page returns 1.
constexpr UINT LoadPageMsg = WM_GETICON;   // controls from WorkTable, painted by state
constexpr UINT StorePageMsg = WM_SETICON;  // editable controls into WorkTable

extern HWND PageContainer;   // static child of the main window, parent of every page
extern HWND TabControl;
extern HWND CurrentPage;     // the page dialog on show
extern int CurrentPageType;  // PageType of CurrentPage
extern int HighlightedTab;   // tab selected before the current selection began to change
extern int Init2TabRemoved;  // 1 while the second input's tab is absent
extern int GrafTabPresent;   // 1 while the graph tab is present

// Creates the tab control under the toolbar of `mainWindow` with the model's tabs.
// Null when the window or a tab cannot be made. Also makes the state brushes
// (value_fields.h) and installs the page colouring into the link.
HWND CreatePageTabs(HWND mainWindow);
// Stores the page on show, destroys it and creates page `pageType` in `container`.
void SwitchPage(HWND container, int pageType);
// Page type of tab index `tab`, counting the absent tabs.
int PageTypeOfTab(int tab);

// Flags of the pages read once: byte A one bit per page 0-5, 7, 8; byte B page 9;
// byte C page 6 (the flags of each page are its PageTableEntry's). Only grow.
extern uint8_t PageReadMask[3];
// Parallel flags: the page's edit attributes were read automatically.
extern uint8_t AttributeReadMask[3];
// True when every flag of page `pageType` is set in `mask`.
bool PageFlagsSet(const uint8_t* mask, int pageType);
void SetPageFlags(uint8_t* mask, int pageType);

// Module holding the page templates and tooltip strings (null: the program itself).
extern HINSTANCE PageResourceInstance;
// The record the host re-reads silently to resynchronise the link after it
// stopped a worker (the instrument's name, dev).
extern int ResyncRecord;

// What the host leaves to other parts of the program; null entries do nothing
// (access is granted).
struct PageHostHooks {
  // Asked at every tab change before the switch (the group password of the pages
  // that have one); false keeps the page on show.
  bool (*grantPageAccess)(int pageType);
  // Applies the access level to the page on show.
  void (*applyAccessLevel)();
  // After SwitchPage stopped a worker: the flags the write-group threads keep.
  void (*afterWorkerStopped)();
};
extern PageHostHooks HostHooks;

// The main window's WM_NOTIFY from TabControl (TCN_SELCHANGING, TCN_SELCHANGE).
// Returns what the window procedure returns; other notifications give 0.
LRESULT HandlePageTabNotify(const NMHDR* header);
