/*
 * Keeps one page dialog of the bound page set alive and the tab control in step with it. A tab
 * chosen by the user passes HandlePageTabNotify, which asks for access, and then SwitchPage, which
 * ends a running worker, stores and destroys the old page, creates the new one and may start its
 * read thread. Tab indexes and page types differ once a tab is absent, so TabIndexOf and
 * PageTypeOfTab convert between them. BindPageSet must come first: without a table no page type
 * has an entry and a switch does nothing.
 */
#include "shell/pages/page_host.h"

#include <commctrl.h>

#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/transaction.h"
#include "link/window_utils.h"
#include "shell/app/access_levels.h"
#include "shell/app/main_window_layout.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_template.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"

namespace {
// Gives ActivePageSet callable rules from the start, so the host can call them without a null
// test.
constexpr PageSet kNoPages{nullptr, 0, 0, {GrantEveryPage, NoPageHostAction, NoPageHostAction}, nullptr, 0};
constexpr int kMaxPageTypes = 64;
// Stored as absence so that zero initialisation means every tab is present.
bool TabAbsent[kMaxPageTypes] = {};
}  // namespace

const PageSet* ActivePageSet = &kNoPages;
const PageTableEntry* ActivePageTable = nullptr;
int ActivePageCount = 0;

HWND PageContainer = nullptr;
HWND TabControl = nullptr;
HWND CurrentPage = nullptr;
int CurrentPageType = 0;
int HighlightedTab = 0;

uint8_t PageReadMask[kPageFlagBytes] = {};
uint8_t AttributeReadMask[kPageFlagBytes] = {};
HINSTANCE PageResourceInstance = nullptr;

bool GrantEveryPage(int) { return true; }
void NoPageHostAction() {}
void NoKeyRule(int) {}

namespace {

const PageTableEntry* EntryOf(int pageType) {
  if (!ActivePageTable || pageType < 0 || pageType >= ActivePageCount) return nullptr;
  return &ActivePageTable[pageType];
}

HINSTANCE Templates() { return PageResourceInstance ? PageResourceInstance : GetModuleHandleW(nullptr); }

// The stopped worker may have left the instrument mid-frame: one silent read
// of the instrument's name puts the link back in step. Nothing is shown. It is read as the
// identification reads it (no index, the base address), not with the stopped run's tag.
void ResynchroniseLink() {
  // Reports are off for this one read, because a link left mid-frame may well fail it.
  Report.ErrorReportsEnabled = 0;
  if (TransferValue(CurrentPage, {ActivePageSet->resyncRecord, Model().noIndexTag, ReadOperation, nullptr}).frame !=
      FrameBuilt)
    ShowAsciiMessage(CurrentPage, L"Failed to form parcel to send.  ");
  Report.ErrorReportsEnabled = 1;
  Host().ShowStatus(0, L"");
}

void StopWorkerForSwitch() {
  // Signalled before StopWorker so that a worker waiting on this event can wake and end.
  if (IsRegistrationRunning() && BusFreeEvent) SetEvent(BusFreeEvent);
  StopWorker();
  TakeAutoReadFromMenu();
  ActivePageSet->rules.afterWorkerStopped();
  TakeBus(kLongBusWait);
  ResynchroniseLink();
  GiveBackBus();
}

}  // namespace

// Only the address is kept, so the set must outlive its use. A set without a table gets count 0,
// which keeps the loops over pages from reading it.
void BindPageSet(const PageSet& set) {
  ActivePageSet = &set;
  ActivePageTable = set.pages;
  ActivePageCount = set.pages ? set.count : 0;
  SetTooltipSwapTable(set.tooltipSwaps, set.tooltipSwapCount);
}

// Types outside the array count as present; EntryOf is what rejects types that have no page.
bool PageTabPresent(int pageType) { return pageType < 0 || pageType >= kMaxPageTypes || !TabAbsent[pageType]; }

namespace {

constexpr UINT kTabRetryMs = 50;
int RemovalRefuge[kMaxPageTypes];
bool RemovalWaits[kMaxPageTypes] = {};
UINT_PTR RetryTimer = 0;

// Index in the tab control of the tab of `pageType`: the present tabs before it.
int TabIndexOf(int pageType) {
  // With type 1 absent, type 3 has index 2. The type itself is not counted, so the result is also
  // the place to insert a missing tab.
  int index = 0;
  for (int type = 0; type < pageType && type < ActivePageCount; ++type)
    if (PageTabPresent(type)) ++index;
  return index;
}

// TCM_SETCURSEL sends no selection notifications, so this does not start another page switch.
void SelectTabOfPageOnShow() {
  if (TabControl && PageTabPresent(CurrentPageType))
    SendMessageW(TabControl, TCM_SETCURSEL, static_cast<WPARAM>(TabIndexOf(CurrentPageType)), 0);
}

void CALLBACK RetryTabRemovals(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, RetryTimer);
  // The timer and each waiting flag are cleared before the removal is tried again, so a worker
  // that is still busy can queue the same removal anew.
  RetryTimer = 0;
  for (int type = 0; type < kMaxPageTypes; ++type) {
    if (!RemovalWaits[type]) continue;
    RemovalWaits[type] = false;
    SetPageTabPresent(type, false, RemovalRefuge[type]);
  }
}

void RemoveTabLater(int pageType, int refugePageType) {
  RemovalWaits[pageType] = true;
  RemovalRefuge[pageType] = refugePageType;
  // One timer serves all waiting types. It has no window, so it needs the message loop of the
  // calling thread.
  if (!RetryTimer) RetryTimer = SetTimer(nullptr, 0, kTabRetryMs, RetryTabRemovals);
}

void InsertTab(int pageType) {
  TabAbsent[pageType] = false;
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.iImage = -1;
  item.pszText = const_cast<wchar_t*>(ActivePageTable[pageType].tabCaption);
  if (SendMessageW(TabControl, TCM_INSERTITEMW, static_cast<WPARAM>(TabIndexOf(pageType)),
                   reinterpret_cast<LPARAM>(&item)) < 0) {
    DestroyWindow(TabControl);
    TabControl = nullptr;
  }
}

}  // namespace

void SetPageTabPresent(int pageType, bool present, int refugePageType) {
  if (pageType < 0 || pageType >= kMaxPageTypes) return;
  // Must precede the comparison below: a tab whose removal waits still counts as present, and the
  // early return would leave that removal pending.
  if (present) RemovalWaits[pageType] = false;
  if (PageTabPresent(pageType) == present) return;
  if (!TabControl || !EntryOf(pageType)) {
    TabAbsent[pageType] = !present;
    return;
  }
  if (present) {
    InsertTab(pageType);
    SelectTabOfPageOnShow();
    return;
  }
  if (CurrentPage && CurrentPageType == pageType) {
    if (WorkerSlotBusy()) {  // the worker may be the one waiting for this rule
      RemoveTabLater(pageType, refugePageType);
      return;
    }
    // Changed before the switch, so a nested call for the same type skips this branch and removes
    // the tab itself. The selection is moved first too, because SwitchPage highlights the selected
    // tab.
    CurrentPageType = refugePageType;
    SendMessageW(TabControl, TCM_SETCURSEL, static_cast<WPARAM>(TabIndexOf(refugePageType)), 0);
    SwitchPage(PageContainer, refugePageType);
    // A second deletion would hit the wrong tab: once this one is gone, its index belongs to the
    // next present tab.
    if (!PageTabPresent(pageType) || !TabControl) return;  // the new page's rules took it out
  }
  SendMessageW(TabControl, TCM_DELETEITEM, static_cast<WPARAM>(TabIndexOf(pageType)), 0);
  TabAbsent[pageType] = true;
  SelectTabOfPageOnShow();
}

bool PageFlagsSet(const uint8_t* mask, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (!entry || entry->readMaskByte < 0 || entry->readMaskByte >= kPageFlagBytes) return false;
  // All bits are needed: with flags 6, a mask byte of 2 gives 2 and the answer is false.
  return (mask[entry->readMaskByte] & entry->readMaskFlags) == entry->readMaskFlags;
}

void SetPageFlags(uint8_t* mask, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (entry && entry->readMaskByte >= 0 && entry->readMaskByte < kPageFlagBytes) mask[entry->readMaskByte] |= entry->readMaskFlags;
}

// The tab-th page whose tab is present.
int PageTypeOfTab(int tab) {
  int pageType = 0;
  // With type 1 absent, tab 1 is type 2. If no tab matches, the index itself comes back, so -1
  // stays -1 and SwitchPage ignores it.
  for (int present = -1; pageType < ActivePageCount; ++pageType)
    if (PageTabPresent(pageType) && ++present == tab) return pageType;
  return tab;
}

void SwitchPage(HWND container, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (!entry) return;

  if (TabControl) {
    SendMessageW(TabControl, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(HighlightedTab), FALSE);
    const LRESULT selected = SendMessageW(TabControl, TCM_GETCURSEL, 0, 0);
    if (selected >= 0) SendMessageW(TabControl, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(selected), TRUE);
  }

  // The worker ends while the old page still exists, since resynchronising the link uses that
  // page's window.
  if (WorkerSlotBusy()) StopWorkerForSwitch();

  if (CurrentPage) {
    // Edits live only in the controls until this message stores them, so it must come before the
    // destruction.
    SendMessageW(CurrentPage, StorePageMsg, 0, 0);
    DestroyWindow(CurrentPage);
    CurrentPage = nullptr;
    Run.CurrentPage = nullptr;
  }
  CurrentPageType = pageType;
  // The page's WM_INITDIALOG already counts as the page on show.
  CurrentPage = CreatePageDialog(Templates(), entry->dialogTemplate, container, entry->dialogProc);
  Run.CurrentPage = CurrentPage;
  if (container) {
    SetScrollPos(container, SB_VERT, 0, TRUE);
    SetScrollPos(container, SB_HORZ, 0, TRUE);
    FitPageAreaToPage(container);
  }

  // Reads a page automatically only until all its flags are set; later visits show what the tables
  // hold.
  if (Run.DeviceDisconnected == 0 && AutoReadMode == 1 && entry->readThread &&
      !PageFlagsSet(PageReadMask, pageType)) {
    StartWorker(entry->readThread, PageReadOperation);
  }
  // Asked again rather than joined to the test above, so a page whose read thread did not start
  // still gets its access level.
  if (!WorkerSlotBusy()) {
    // A read thread applies the access level itself at its end.
    TakeBus(kShortBusWait);
    ApplyAccessLevel();
    GiveBackBus();
  }
}

LRESULT HandlePageTabNotify(const NMHDR* header) {
  if (!header || header->hwndFrom != TabControl) return 0;
  if (header->code == TCN_SELCHANGING) {
    // During TCN_SELCHANGING the control still reports the old tab; SwitchPage later removes the
    // highlight from it.
    HighlightedTab = static_cast<int>(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0));
    return FALSE;  // the change may go on
  }
  if (header->code != TCN_SELCHANGE) return 0;

  // The page on show stays CurrentPageType while the group's code is asked for: the steps of a
  // running worker that arrive meanwhile still find their own page.
  const int chosenType = PageTypeOfTab(static_cast<int>(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0)));
  // The control has already moved its selection by now, so a refusal has to put it back.
  if (!ActivePageSet->rules.grantPageAccess(chosenType)) {
    SelectTabOfPageOnShow();
    return 0;
  }
  SwitchPage(PageContainer, chosenType);
  return 0;
}
