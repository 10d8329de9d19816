// The colour of one pixel of a window's client area as the window draws itself into a bitmap
// (what a screenshot shows, whatever lies over the window on the display). `x` and `y` are
// client coordinates; negative ones count from the right and bottom edges.
#pragma once

#include <windows.h>

namespace vkdtest {

inline COLORREF PrintedClientPixel(HWND window, int x, int y) {
  RECT area{};
  GetClientRect(window, &area);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PrintWindow(window, memory, PW_CLIENTONLY);
  const COLORREF colour = GetPixel(memory, x < 0 ? area.right + x : x, y < 0 ? area.bottom + y : y);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return colour;
}

}  // namespace vkdtest
