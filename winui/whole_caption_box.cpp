/*
 * Shows an ordinary message box and widens it from a hook while it is being set up. The entry
 * function stores the caption for the current thread, hooks that thread's messages and calls
 * MessageBoxW. The hook recognises the box by its caption, widens it once and clears the stored
 * caption, so later dialogs are left alone.
 */
#include "winui/whole_caption_box.h"

#include <string>

namespace {

// The caption of the box the current call waits for; null once it is widened.
thread_local const wchar_t* AwaitedCaption = nullptr;

// Measures in the font the system uses for captions. A result of 0 means the metrics could not be
// read.
int CaptionTextWidth(const wchar_t* caption) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ kept = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, caption, lstrlenW(caption), &size);
  // The font must leave the screen context before it can be deleted.
  SelectObject(screen, kept);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return size.cx;
}

void MoveChildrenRight(HWND box, int by) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    GetWindowRect(child, &place);
    // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
    // coordinates.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(child, nullptr, place.left + by, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The caption bar spans the client width; it needs the text, the close button and a margin
// of one caption height around the text.
void WidenForCaption(HWND box, const wchar_t* caption) {
  RECT outer{}, client{};
  GetWindowRect(box, &outer);
  GetClientRect(box, &client);
  const int needed = CaptionTextWidth(caption) + GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CYCAPTION);
  // With a client width of 200 and 301 needed, grow is 101: the children and the box's left edge
  // each shift by 50, and the width gains 101.
  const int grow = needed - (client.right - client.left);
  if (grow <= 0) return;
  MoveChildrenRight(box, grow / 2);

  const int width = outer.right - outer.left + grow;
  int left = outer.left - grow / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // The right edge is corrected first and the left last, so a box wider than the work area still
    // shows the start of its caption.
    if (left + width > monitor.rcWork.right) left = monitor.rcWork.right - width;
    if (left < monitor.rcWork.left) left = monitor.rcWork.left;
  }
  SetWindowPos(box, nullptr, left, outer.top, width, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// After the box's own WM_INITDIALOG the box is laid out and not yet shown.
LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && AwaitedCaption && sent->message == WM_INITDIALOG) {
    wchar_t text[256] = {};
    GetWindowTextW(sent->hwnd, text, 256);
    if (std::wstring(text) == AwaitedCaption) {
      WidenForCaption(sent->hwnd, AwaitedCaption);
      AwaitedCaption = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int MessageBoxWithWholeCaption(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // Kept and put back afterwards, so a call made while another is waiting does not lose the outer
  // caption.
  const wchar_t* outerAwaited = AwaitedCaption;
  AwaitedCaption = caption;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterWindowProc, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text, caption, type);
  if (hook) UnhookWindowsHookEx(hook);
  AwaitedCaption = outerAwaited;
  return answer;
}
