/*
 * Computes the main window size and places the page area between the tabs and the status bar. The
 * page area is a static control with its own window procedure, which scrolls the page as a child
 * window. LayOutPageArea resizes the area, the resulting WM_SIZE leads to FitPageAreaToPage, and
 * that sets the scroll ranges. Each scroll path moves the page by the change in bar position, so
 * bar and page stay in step.
 */
#include "shell/app/main_window_layout.h"

#include <commctrl.h>

#include "shell/app/main_window_state.h"
#include "shell/pages/page_host.h"
#include "shell/app/toolbar_status.h"

int BaseWindowWidth = 932;
int BaseWindowHeight = 672;

namespace {

// Width and height the base size loses to give the window size.
constexpr int kWidthMargin = 154;
constexpr int kHeightMargin = 38;
constexpr int kTabHeight = 31;

// Moves the page by the change of a bar's position, as the bar's own requests do.
void ScrollPageBy(HWND window, int bar, int before, int after) {
  if (before == after) return;
  // The page moves against the bar: from position 10 to 30 the delta is -20 and the page goes up
  // by 20 pixels. SW_SCROLLCHILDREN is what moves the page, since it is a child window.
  const int delta = before - after;
  ScrollWindowEx(window, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window);
}

// One scroll bar of the page area: moves by the request and scrolls the page by the change.
void ScrollPageArea(HWND window, int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  const int before = info.nPos;
  int position = info.nPos;
  switch (request) {
    // The horizontal requests have the same numeric values as the vertical ones, so these cases
    // serve both bars.
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    // Jumps to either end are carried out for the vertical bar alone.
    case SB_TOP: if (bar == SB_VERT) position = info.nMin; break;
    case SB_BOTTOM: if (bar == SB_VERT) position = info.nMax; break;
    default: break;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  // Windows limits the position to the range, so it is read back. With a range of 0 to 599 and a
  // page of 400, a page down from 150 asks for 550 and gets 200; the page moves by 50.
  GetScrollInfo(window, bar, &info);
  ScrollPageBy(window, bar, before, info.nPos);
}

// Window procedure of the page area: scrolls the page inside it.
LRESULT CALLBACK PageAreaSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      FitPageAreaToPage(window);
      return 0;
    case WM_ERASEBKGND: {
      // The class erases nothing: what a wider page left beside a narrower one would stay.
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_VSCROLL:
      ScrollPageArea(window, SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      ScrollPageArea(window, SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_COMMAND:
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // Unhandled messages go to the default procedure, not to that of the static class, whose
      // behaviour is therefore replaced as a whole.
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int MainWindowWidth() { return BaseWindowWidth - kWidthMargin; }
int MainWindowHeight() { return BaseWindowHeight - kHeightMargin; }

// The additions stack and change the globals, so a second call would enlarge the window again.
// Version 6 at 120 dpi without win9x gives 932+6+252 = 1190 by 672+6+110+13 = 801, hence a window
// of 1036 by 763. If just one axis is at 120, no resolution adjustment applies.
void AdjustBaseWindowSize(int majorVersion, bool win9x, int dpiX, int dpiY) {
  const bool both120 = dpiX == 120 && dpiY == 120;
  const bool neither120 = dpiX != 120 && dpiY != 120;
  if (majorVersion > 5) BaseWindowWidth += 6, BaseWindowHeight += 6;
  if (both120) BaseWindowWidth += 252, BaseWindowHeight += 110;
  if (!win9x && both120) BaseWindowHeight += 13;
  if (win9x && both120) BaseWindowWidth += 252, BaseWindowHeight += 156;
  if (win9x && neither120) BaseWindowWidth += 252, BaseWindowHeight += 104;
}

void CreatePageArea(HWND mainWindow) {
  PageContainer = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, 0, 0, mainWindow, nullptr, AppInstance, nullptr);
  if (PageContainer)
    SetWindowLongPtrW(PageContainer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageAreaSubclassProc));
}

void FitPageAreaToPage(HWND area) {
  static bool fitting = false;  // showing or hiding a bar resizes the area, which calls back here
  if (!area || fitting) return;
  fitting = true;
  RECT page{};
  // Without a page inside this area the extent stays zero and there is nothing to scroll.
  if (CurrentPage && GetParent(CurrentPage) == area) GetWindowRect(CurrentPage, &page);
  const int extent[] = {page.right - page.left, page.bottom - page.top};
  // A bar that appears narrows the area the other way: the second pass sees that.
  for (int pass = 0; pass < 2; ++pass) {
    for (int bar : {SB_HORZ, SB_VERT}) {
      RECT client{};
      GetClientRect(area, &client);
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_POS;
      GetScrollInfo(area, bar, &info);
      const int before = info.nPos;
      info.fMask = SIF_RANGE | SIF_PAGE;
      info.nMin = 0;
      // The range is inclusive, so a page 600 pixels high gives 0 to 599. A client height of 600
      // covers it and hides the bar; at 400 the bar appears and reaches position 200.
      info.nMax = (bar == SB_HORZ ? extent[0] : extent[1]) - 1;
      info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom);
      SetScrollInfo(area, bar, &info, TRUE);
      info.fMask = SIF_POS;
      // A larger area can force the position back. Reading it again lets the page follow by the
      // same amount.
      GetScrollInfo(area, bar, &info);
      ScrollPageBy(area, bar, before, info.nPos);
    }
  }
  fitting = false;
}

void LayOutPageArea(HWND window) {
  // The toolbar adjusts its height first, because the measurements below depend on it.
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_AUTOSIZE, 0, 0);
  RECT client{}, bar{};
  GetClientRect(window, &client);
  // A missing bar counts as height 0, so the layout also works before all the controls exist.
  auto heightOf = [&bar](HWND child) {
    if (!child || !GetWindowRect(child, &bar)) return 0;
    return static_cast<int>(bar.bottom - bar.top);
  };
  const int toolbarHeight = heightOf(ToolbarWindow);
  const int tabHeight = heightOf(TabControl);
  const int statusHeight = heightOf(StatusBar);
  // Leaves 2 pixels on each side: a client width of 800 gives 796.
  const int width = client.right - 4;
  if (TabControl) MoveWindow(TabControl, 2, toolbarHeight + 2, width, kTabHeight, TRUE);
  if (PageContainer)
    MoveWindow(PageContainer, 2, toolbarHeight + tabHeight, width,
               client.bottom - statusHeight - toolbarHeight - tabHeight, TRUE);
  // The status bar places itself at the bottom of its parent on WM_SIZE, so no coordinates are
  // needed.
  if (StatusBar) SendMessageW(StatusBar, WM_SIZE, 0, 0);
  if (PageContainer) {
    // After the resize the page is scrolled back by one page in each direction; the bar limits
    // this at its start.
    SendMessageW(PageContainer, WM_VSCROLL, SB_PAGEUP, 0);
    SendMessageW(PageContainer, WM_HSCROLL, SB_PAGELEFT, 0);
  }
}
