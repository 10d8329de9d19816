// The common base of every drawn part of the chart: its rectangle, colour, owner, visibility.
#pragma once

#include <windows.h>

class CChartCtrl;

class CChartObject {
 public:
  CChartObject(CChartCtrl* owner, COLORREF colour, bool visible)
      : colour(colour), owner(owner), visible(visible) {}
  virtual ~CChartObject() = default;
  // Draws nothing when hidden or without a device context.
  virtual void PaintObject(HDC dc) = 0;

  RECT rect{};
  COLORREF colour;
  CChartCtrl* owner;
  bool visible;

 protected:
  bool CanPaint(HDC dc) const { return visible && dc != nullptr; }
};
