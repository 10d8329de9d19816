/*
 * Moves a tabbed window from one page dialog to the next. HandlePageTabNotify remembers the tab
 * being left, turns the new tab index into a page type and asks the access hook. SwitchPage then
 * stops a busy worker, has the old page store its controls, destroys it, creates the new dialog
 * and may start its read thread. The globals here are the state these steps share, and the read
 * masks decide whether a page is still read automatically.
 */
#include "page_host.h"

#include <commctrl.h>

#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/transaction.h"
#include "link/window_utils.h"
#include "mode_flags.h"
#include "worker_slot.h"

const PageTableEntry* ActivePageTable = nullptr;
int ActivePageCount = 0;

HWND PageContainer = nullptr;
HWND TabControl = nullptr;
HWND CurrentPage = nullptr;
int CurrentPageType = 0;
int HighlightedTab = 0;
int Init2TabRemoved = 0;
int GrafTabPresent = 1;

uint8_t PageReadMask[3] = {};
uint8_t AttributeReadMask[3] = {};
HINSTANCE PageResourceInstance = nullptr;
int ResyncRecord = 51;
PageHostHooks HostHooks = {};

namespace {

constexpr int kInit2PageType = 2;
constexpr int kGrafPageType = 6;
constexpr int kAutoReadMenuItem = 271;

// Null when no table is set or the type lies outside it; callers then do nothing or answer false.
const PageTableEntry* EntryOf(int pageType) {
  if (!ActivePageTable || pageType < 0 || pageType >= ActivePageCount) return nullptr;
  return &ActivePageTable[pageType];
}

HINSTANCE Templates() { return PageResourceInstance ? PageResourceInstance : GetModuleHandleW(nullptr); }

// A write-group run switches auto-read off while it runs; the menu keeps the user's choice.
void RestoreAutoReadFromMenu() {
  HMENU menu = Run.MainWindow ? GetMenu(reinterpret_cast<HWND>(Run.MainWindow)) : nullptr;
  if (!menu) return;
  // GetMenuState gives -1 for an item the menu lacks, and AutoReadMode then keeps its value.
  const UINT state = GetMenuState(menu, kAutoReadMenuItem, MF_BYCOMMAND);
  if (state != static_cast<UINT>(-1)) AutoReadMode = (state & MF_CHECKED) ? 1 : 0;
}

// The stopped worker may have left the instrument mid-frame: one silent read
// of the instrument's name puts the link back in step. Nothing is shown.
void ResynchroniseLink() {
  Report.ErrorReportsEnabled = 0;
  if (TransferValue(CurrentPage, {ResyncRecord, Request.ChannelTag, ReadOperation, nullptr}).frame != FrameBuilt)
    ShowAsciiMessage(CurrentPage, L"Failed to form parcel to send.  ");
  Report.ErrorReportsEnabled = 1;
  Host().ShowStatus(0, L"");
}

// The worker is stopped before the bus is taken, and the bus is held just for the resynchronising
// read.
void StopWorkerForSwitch() {
  if (IsRegistrationRunning() && BusFreeEvent) SetEvent(BusFreeEvent);
  StopWorker();
  RestoreAutoReadFromMenu();
  if (HostHooks.afterWorkerStopped) HostHooks.afterWorkerStopped();
  TakeBus(kLongBusWait);
  ResynchroniseLink();
  GiveBackBus();
}

}  // namespace

void SetActivePageTable(const PageTableEntry* table, int count) {
  ActivePageTable = table;
  ActivePageCount = table ? count : 0;
}

// Every flag of the entry must be present: flags 0x03 against a mask byte of 0x01 give false.
bool PageFlagsSet(const uint8_t* mask, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (!entry || entry->readMaskByte < 0 || entry->readMaskByte > 2) return false;
  return (mask[entry->readMaskByte] & entry->readMaskFlags) == entry->readMaskFlags;
}

void SetPageFlags(uint8_t* mask, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (entry && entry->readMaskByte >= 0 && entry->readMaskByte <= 2) mask[entry->readMaskByte] |= entry->readMaskFlags;
}

// The second test works on the already shifted type. With Init2TabRemoved 1 and GrafTabPresent 0,
// tab 4 becomes 5 and stays there, while tab 5 becomes 6 and then 7.
int PageTypeOfTab(int tab) {
  int pageType = tab;
  if (pageType > 1) pageType += Init2TabRemoved;
  if (pageType > 5 && !GrafTabPresent) pageType += 1;
  return pageType;
}

void SwitchPage(HWND container, int pageType) {
  const PageTableEntry* entry = EntryOf(pageType);
  if (!entry) return;

  if (TabControl) {
    SendMessageW(TabControl, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(HighlightedTab), FALSE);
    const LRESULT selected = SendMessageW(TabControl, TCM_GETCURSEL, 0, 0);
    if (selected >= 0) SendMessageW(TabControl, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(selected), TRUE);
  }

  // This comes before the old page is destroyed, because the resynchronising read uses CurrentPage
  // as its window.
  if (WorkerSlotBusy()) StopWorkerForSwitch();

  if (CurrentPage) {
    // Sent while the controls still exist, so that the page can put its edits into WorkTable.
    SendMessageW(CurrentPage, StorePageMsg, 0, 0);
    DestroyWindow(CurrentPage);
    CurrentPage = nullptr;
    Run.CurrentPage = nullptr;
  }
  CurrentPageType = pageType;
  // The page's WM_INITDIALOG already counts as the page on show.
  CurrentPage = CreateDialogParamW(Templates(), MAKEINTRESOURCEW(entry->dialogTemplate), container,
                                   entry->dialogProc, 0);
  Run.CurrentPage = CurrentPage;
  if (container) {
    SetScrollPos(container, SB_VERT, 0, TRUE);
    SetScrollPos(container, SB_HORZ, 0, TRUE);
  }

  // Auto-read needs a connected device, the mode switched on, a read thread, and at least one of
  // the page's flags still missing.
  if (Run.DeviceDisconnected == 0 && AutoReadMode == 1 && entry->readThread &&
      !PageFlagsSet(PageReadMask, pageType)) {
    StartWorker(entry->readThread, PageReadOperation);
  }
  if (!WorkerSlotBusy()) {
    // A read thread applies the access level itself at its end.
    TakeBus(kShortBusWait);
    if (HostHooks.applyAccessLevel) HostHooks.applyAccessLevel();
    GiveBackBus();
  }
}

LRESULT HandlePageTabNotify(const NMHDR* header) {
  if (!header || header->hwndFrom != TabControl) return 0;
  if (header->code == TCN_SELCHANGING) {
    // During TCN_SELCHANGING the control still reports the old tab. It is kept to move the
    // highlight and to go back if access is refused.
    HighlightedTab = static_cast<int>(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0));
    return FALSE;  // the change may go on
  }
  if (header->code != TCN_SELCHANGE) return 0;

  const int previousType = CurrentPageType;
  CurrentPageType = PageTypeOfTab(static_cast<int>(SendMessageW(TabControl, TCM_GETCURSEL, 0, 0)));
  if (HostHooks.grantPageAccess && !HostHooks.grantPageAccess(CurrentPageType)) {
    // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so going back does not enter this
    // handler again.
    SendMessageW(TabControl, TCM_SETCURSEL, static_cast<WPARAM>(HighlightedTab), 0);
    CurrentPageType = previousType;
    return 0;
  }
  SwitchPage(PageContainer, CurrentPageType);
  return 0;
}
