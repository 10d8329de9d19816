/*
 * Derives the main window's size from an adjustable base size and arranges its child windows:
 * toolbar, tabs, scrollable page area, status bar. CreatePageArea makes the container and routes
 * its messages to PageAreaSubclassProc; LayOutPageArea then sizes it, and the WM_SIZE that follows
 * sets the scroll ranges from the same base size. The base size must therefore be adjusted before
 * the first layout.
 */
#include "shell/main_window_layout.h"

#include <commctrl.h>

#include "shell/main_window_state.h"
#include "shell/page_host.h"
#include "shell/toolbar_status.h"

int BaseWindowWidth = 932;
int BaseWindowHeight = 672;

namespace {

// Width and height the base size loses to give the window size.
constexpr int kWidthMargin = 154;
constexpr int kHeightMargin = 38;
constexpr int kTabHeight = 31;

// One scroll bar of the page area: moves by the request and scrolls the page by the change.
void ScrollPageArea(HWND window, int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  const int before = info.nPos;
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    // nTrackPos carries the full 32-bit position, while the message itself has room for only 16
    // bits.
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    case SB_TOP: if (bar == SB_VERT) position = info.nMin; break;
    case SB_BOTTOM: if (bar == SB_VERT) position = info.nMax; break;
    default: break;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  // Windows clamps the position to nMax - nPage + 1, so it is read back before the distance is
  // computed. With nMax 470 and nPage 300 the limit is 171: a page down from 100 asks for 400,
  // gets 171, and the page moves up by 71.
  GetScrollInfo(window, bar, &info);
  if (info.nPos == before) return;
  const int delta = before - info.nPos;
  ScrollWindowEx(window, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window);
}

// Window procedure of the page area: scrolls the page inside it.
LRESULT CALLBACK PageAreaSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      // The zeroed nMin is part of the range. Windows hides a bar whose nPage covers the whole
      // range.
      info.fMask = SIF_RANGE | SIF_PAGE;
      info.nMax = BaseWindowHeight - 202;
      info.nPage = HIWORD(lParam);
      SetScrollInfo(window, SB_VERT, &info, TRUE);
      info.nMax = BaseWindowWidth - 180;
      info.nPage = LOWORD(lParam);
      SetScrollInfo(window, SB_HORZ, &info, TRUE);
      return 0;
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
      // The STATIC procedure is replaced, not chained, so default handling comes from
      // DefWindowProcW.
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int MainWindowWidth() { return BaseWindowWidth - kWidthMargin; }
int MainWindowHeight() { return BaseWindowHeight - kHeightMargin; }

// The amounts accumulate in the globals, so a second call would enlarge the window again. Version
// 6 at 120 dpi, not win9x: 932 + 6 + 252 = 1190 wide and 672 + 6 + 110 + 13 = 801 high, a window
// of 1036 x 763.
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
  PageContainer = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 0,
                                  0, 0, 0, mainWindow, nullptr, AppInstance, nullptr);
  if (PageContainer)
    SetWindowLongPtrW(PageContainer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageAreaSubclassProc));
}

void LayOutPageArea(HWND window) {
  // The toolbar settles its own height first, because everything below is placed from it.
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_AUTOSIZE, 0, 0);
  RECT client{}, bar{};
  GetClientRect(window, &client);
  auto heightOf = [&bar](HWND child) {
    // A missing child counts as height 0, so the others close the gap.
    if (!child || !GetWindowRect(child, &bar)) return 0;
    return static_cast<int>(bar.bottom - bar.top);
  };
  const int toolbarHeight = heightOf(ToolbarWindow);
  const int tabHeight = heightOf(TabControl);
  const int statusHeight = heightOf(StatusBar);
  const int width = client.right - 4;
  if (TabControl) MoveWindow(TabControl, 2, toolbarHeight + 2, width, kTabHeight, TRUE);
  if (PageContainer)
    MoveWindow(PageContainer, 2, toolbarHeight + tabHeight, width,
               client.bottom - statusHeight - toolbarHeight - tabHeight, TRUE);
  if (StatusBar) SendMessageW(StatusBar, WM_SIZE, 0, 0);
  if (PageContainer) {
    SendMessageW(PageContainer, WM_VSCROLL, SB_PAGEUP, 0);
    SendMessageW(PageContainer, WM_HSCROLL, SB_PAGELEFT, 0);
  }
}
