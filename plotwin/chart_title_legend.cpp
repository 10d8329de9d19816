/*
 * Measures and draws two GDI text blocks for a chart, the title lines and the framed list of
 * series names. Measuring and painting are separate steps that agree because both build the same
 * font and use the same 4-pixel start and 2-pixel gap after a line. Painting works inside the
 * object's rectangle; measuring the title also moves that rectangle's bottom, while measuring the
 * legend changes nothing.
 */
#include "chart_title_legend.h"

#include "chart_ctrl.h"
#include "chart_series.h"
#include "gdi_text.h"

#include <algorithm>
#include <cstdlib>

SIZE CChartTitle::MeasureTitle(HDC dc) {
  if (!visible || lines.empty() || !dc) return {0, 0};
  GdiObject<HFONT> font(CreatePointFont(fontSize, fontName));
  // Declared after the font so that it is destroyed first: the old font is back in the DC before
  // DeleteObject runs.
  ScopedSelect selectFont(dc, font);
  // Two lines of 13 pixels give a height of 4 + 15 + 15 = 34.
  int width = 0, height = 4;
  for (const std::wstring& line : lines) {
    const SIZE t = TextSize(dc, line);
    width = std::max<int>(width, t.cx);
    height += t.cy + 2;
  }
  rect.bottom = rect.top + height;
  return {width + 2, height};
}

void CChartTitle::PaintObject(HDC dc) {
  if (!CanPaint(dc)) return;
  GdiObject<HFONT> font(CreatePointFont(fontSize, fontName));
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, colour));
  ScopedSelect selectFont(dc, font);
  ScopedSelect selectPen(dc, pen);
  const COLORREF oldColour = SetTextColor(dc, colour);
  int y = 4;
  for (const std::wstring& line : lines) {
    const SIZE t = TextSize(dc, line);
    // Centre of the rectangle less half the text: left 10, right 210 and a 60-pixel line give 10 +
    // 100 - 30 = 80.
    const int x = rect.left + std::abs((rect.left - rect.right) / 2) - t.cx / 2;
    ExtTextOutW(dc, x, rect.top + y, ETO_CLIPPED, nullptr, line.c_str(), static_cast<UINT>(line.size()), nullptr);
    y += t.cy + 2;
  }
  SetTextColor(dc, oldColour);
}

namespace {
bool InLegend(const CChartSeries* s) { return !s->name.empty() && s->visible; }
}  // namespace

SIZE CChartLegend::MeasureLegend(HDC dc) const {
  if (!visible || !dc) return {0, 0};
  GdiObject<HFONT> font(CreatePointFont(fontSize, fontName));
  ScopedSelect selectFont(dc, font);
  int width = 0, height = 4, count = 0;
  for (const CChartSeries* s : owner->series) {
    if (!InLegend(s)) continue;
    ++count;
    const SIZE symbol = s->MeasureLegendSymbol();
    const SIZE t = TextSize(dc, s->name);
    height += std::max(symbol.cy, t.cy) + 2;
    width = std::max<int>(width, t.cx + symbol.cx + 6);
  }
  return count > 0 ? SIZE{width + 6, height + 2} : SIZE{0, 0};
}

void CChartLegend::PaintObject(HDC dc) {
  if (!CanPaint(dc)) return;
  // -1 means no entry was found, so an entry whose symbol is 0 wide still gets its box.
  int symbolWidth = -1;
  for (const CChartSeries* s : owner->series)
    if (InLegend(s)) symbolWidth = std::max<int>(symbolWidth, s->MeasureLegendSymbol().cx);
  if (symbolWidth < 0) return;

  GdiObject<HBRUSH> fill(CreateSolidBrush(colour));
  FillRect(dc, &rect, fill);
  const COLORREF oldBack = SetBkColor(dc, colour);
  GdiObject<HFONT> font(CreatePointFont(fontSize, fontName));
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
  ScopedSelect selectFont(dc, font);
  ScopedSelect selectPen(dc, pen);
  const POINT outline[5] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                            {rect.left, rect.bottom}, {rect.left, rect.top}};
  // Polyline does not close a figure, hence the first corner again as the fifth point.
  Polyline(dc, outline, 5);
  int y = rect.top + 4;
  for (CChartSeries* s : owner->series) y += s->PaintLegendEntry(dc, rect.left, y, symbolWidth) + 2;
  SetBkColor(dc, oldBack);
}
