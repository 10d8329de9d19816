// The pixels of what is painted into a memory device context: a window drawing itself, or a part
// of the screen copied (what a user sees there). 32 bits a pixel, rows from the top.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vkdtest {

// `paint` (HDC) draws into a `width` × `height` bitmap; its pixels, row by row from the top.
template <class Paint>
std::vector<uint32_t> PaintedPixels(int width, int height, Paint paint) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  paint(memory);
  GdiFlush();
  if (bits) std::memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

inline COLORREF PixelColour(uint32_t pixel) { return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF); }

}  // namespace vkdtest
