/*
 * Lays out and paints one axis of the chart with its ticks, tick labels, title and dashed grid. A
 * drawing pass has three stages: MeasureAxis shrinks the shared plot rectangle by the room the
 * labels need, PlaceAxis turns the final rectangle into the pixel span of the scale, and
 * PaintObject draws. Painting also hands the grid its rectangle and tick count, so the grid
 * depends on the axis having been painted. RefreshAutoRange works outside that pass: it widens or
 * moves the range to fit the attached series and asks the owner to render again.
 */
#include "chart_axis.h"

#include "chart_ctrl.h"
#include "chart_series.h"
#include "gdi_text.h"
#include "plotwin_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTickTolerance = 1e-7;  // ticks accumulate by addition
constexpr int kDash = 3;

// Decimals needed to show a power of ten: 0.01 has logarithm -2 and gets 2, while 1000 gets 0. The
// value must be positive, because the logarithm of zero or less does not convert to an int.
int LogDecimals(double v) {
  const int t = static_cast<int>(std::trunc(std::log10(v)));
  return t < 0 ? -t : 0;
}

std::wstring Label(double value, int decimals) { return Widen(FormatFixed(value, decimals)); }

// LineTo leaves out the end point, so a tick drawn from +1 to +4 covers three pixels.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

// --- grid -----------------------------------------------------------------------------------

CChartGrid::CChartGrid(CChartCtrl* owner, CChartAxis* axis, bool horizontal)
    : CChartObject(owner, RGB(128, 128, 128), true), axis(axis), horizontal(horizontal) {}

// Positions come from the axis by tick index, and those outside rect are skipped. Dashes of kDash
// pixels alternate with gaps of the same length; min and max cut the last dash at the edge of the
// plot.
void CChartGrid::PaintObject(HDC dc) {
  if (!CanPaint(dc)) return;
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, colour));
  ScopedSelect selectPen(dc, pen);
  for (int i = 0; i <= tickCount; ++i) {
    const int p = axis->TickToPixel(i);
    if (horizontal) {
      if (p < rect.left || p > rect.right) continue;
      for (int y = rect.bottom; y > rect.top; y -= 2 * kDash) Line(dc, p, y, p, std::max<int>(y - kDash, rect.top));
    } else {
      if (p < rect.top || p > rect.bottom) continue;
      for (int x = rect.left; x < rect.right; x += 2 * kDash) Line(dc, x, p, std::min<int>(x + kDash, rect.right), p);
    }
  }
}

// --- axis label -----------------------------------------------------------------------------

CChartAxisLabel::CChartAxisLabel(CChartCtrl* owner, bool horizontal)
    : CChartObject(owner, 0, true), horizontal(horizontal) {}

// Adds 4 pixels to both dimensions and swaps them for a vertical title, which is drawn rotated: a
// text of 60 by 14 needs 64 by 18 lying down and 18 by 64 standing.
SIZE CChartAxisLabel::Measure(HDC dc) const {
  if (!visible || !dc || text.empty()) return {0, 0};
  GdiObject<HFONT> font(CreatePointFont(fontSize, fontName));
  ScopedSelect selectFont(dc, font);
  const COLORREF oldColour = SetTextColor(dc, colour);
  const SIZE s = TextSize(dc, text);
  SetTextColor(dc, oldColour);
  return horizontal ? SIZE{s.cx + 4, s.cy + 4} : SIZE{s.cy + 4, s.cx + 4};
}

void CChartAxisLabel::PaintObject(HDC dc) {
  if (!CanPaint(dc) || text.empty()) return;
  LOGFONTW lf{};
  HFONT base = CreatePointFont(fontSize, fontName);
  // The font is made once just to obtain its LOGFONTW, because the rotation has to be set before
  // the font that draws is created. Angles are in tenths of a degree, so 900 is a quarter turn.
  GetObjectW(base, sizeof lf, &lf);
  DeleteObject(base);
  if (!horizontal) lf.lfEscapement = lf.lfOrientation = 900;  // reads upward
  GdiObject<HFONT> font(CreateFontIndirectW(&lf));
  ScopedSelect selectFont(dc, font);
  const int x = horizontal ? rect.left : rect.left + 2;
  const int y = horizontal ? rect.top + 2 : rect.top;
  ExtTextOutW(dc, x, y, ETO_CLIPPED, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// --- axis -----------------------------------------------------------------------------------

CChartAxis::CChartAxis(CChartCtrl* owner, bool horizontal)
    : CChartObject(owner, 0, true),
      grid(new CChartGrid(owner, this, horizontal)),
      label(new CChartAxisLabel(owner, horizontal)) {
  scale.horizontal = horizontal;
}

// The axis owns its grid and label but not the attached series, which the chart deletes.
CChartAxis::~CChartAxis() {
  delete grid;
  delete label;
}

// Uses labelWidth as the last MeasureAxis left it, so the step depends on an earlier measurement.
// The result also goes into the shared state, where the zoom handler looks for it after rendering.
bool CChartAxis::ComputeTickStep() {
  const bool reached = ::ComputeTickStep(scale, labelWidth, automaticTickStep, tick);
  Plotwin().zoomPrecisionReached = reached;
  return reached;
}

int CChartAxis::TickToPixel(int i) const { return ValueToPixel(TickValue(scale, tick, i)); }

// Shrinks plot through min and max, so the axes can be measured in any order and the tightest
// limit wins. A bottom axis with labels 40 by 12 and a title 18 high takes 12 + 18 + 6 = 36 pixels
// below the plot, and keeps 3 + 20 free at the right for the half label that overhangs the last
// tick. A hidden axis takes nothing.
int CChartAxis::MeasureAxis(HDC dc, RECT& plot, const RECT& area) {
  if (!visible) return 0;
  const SIZE lab = label->Measure(dc);
  GdiObject<HFONT> font(CreatePointFont(tickFontSize, tickFontName));
  ScopedSelect selectFont(dc, font);
  int margin;
  const bool bottomSide = !secondary;
  if (Horizontal()) {
    const SIZE t = TextSize(dc, Label(scale.maximum, tick.decimals));
    margin = t.cy + lab.cy + 6;
    labelWidth = t.cx;
    if (bottomSide) plot.bottom = std::min<LONG>(plot.bottom, area.bottom - margin);
    else plot.top = std::max<LONG>(plot.top, area.top + margin);
    plot.right = std::min<LONG>(plot.right, area.right - 3 - t.cx / 2);
  } else {
    std::wstring text;
    // Either end may have the longer text on a logarithmic axis: from 0.01 to 100, "0.01" is
    // longer than "100" and sets the margin.
    if (scale.logarithmic) {
      const std::wstring hi = Label(scale.maximum, LogDecimals(scale.maximum));
      const std::wstring lo = Label(scale.minimum, LogDecimals(scale.minimum));
      text = lo.size() > hi.size() ? lo : hi;
    } else {
      text = Label(WidestVerticalLabelValue(scale.minimum, scale.maximum), tick.decimals);
    }
    const SIZE t = TextSize(dc, text);
    margin = t.cx + lab.cx + 10;
    plot.top = std::max<LONG>(plot.top, area.top + t.cy / 2 + 3);
    if (bottomSide) plot.left = std::max<LONG>(plot.left, area.left + margin);
    else plot.right = std::min<LONG>(plot.right, area.right - margin);
  }
  labelMargin = margin;
  return margin;
}

// Call this once all axes have been measured, when plot is final. A vertical scale starts at the
// bottom edge because pixel rows count downward while values are to grow upward.
void CChartAxis::PlaceAxis(const RECT& area, const RECT& plot) {
  if (Horizontal()) {
    scale.startPixel = plot.left;
    scale.endPixel = plot.right;
    rect = secondary ? RECT{area.left, area.top, area.right, plot.top}
                     : RECT{area.left, plot.bottom, area.right, area.bottom};
  } else {
    scale.startPixel = plot.bottom;
    scale.endPixel = plot.top;
    rect = secondary ? RECT{plot.right, area.top, area.right, area.bottom}
                     : RECT{area.left, area.top, plot.left, area.bottom};
  }
}

void CChartAxis::PaintObject(HDC dc) {
  if (!CanPaint(dc)) return;
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, colour));
  GdiObject<HFONT> font(CreatePointFont(tickFontSize, tickFontName));
  const SIZE lab = label->Measure(dc);
  const int mid = std::abs((scale.startPixel + scale.endPixel) / 2);

  int maxLabelHeight;
  {
    ScopedSelect selectFont(dc, font);
    maxLabelHeight = TextSize(dc, Label(scale.maximum, tick.decimals)).cy;
  }
  // The title is centred on the middle of the axis. For a vertical title rect.top holds the lower
  // end, where the upward text begins: with the middle at 140 and a height of 64 it is 172.
  if (Horizontal())
    label->rect.left = mid - lab.cx / 2, label->rect.top = secondary ? rect.top : rect.top + maxLabelHeight + 2;
  else
    label->rect.left = secondary ? rect.right - lab.cx - 2 : rect.left, label->rect.top = mid + lab.cy / 2;
  label->rect.right = label->rect.left + lab.cx;
  label->rect.bottom = label->rect.top + lab.cy;
  label->PaintObject(dc);

  ScopedSelect selectFont(dc, font);
  ScopedSelect selectPen(dc, pen);
  const COLORREF oldColour = SetTextColor(dc, tickLabelColour);
  // Computed again because the pixel span and the label width may have changed since the step was
  // last worked out.
  ComputeTickStep();

  if (secondary || drawAxisLine) {
    if (Horizontal()) {
      const int y = secondary ? rect.bottom - 1 : rect.top + 1;
      Line(dc, scale.startPixel, y, scale.endPixel, y);
    } else {
      const int x = secondary ? rect.left + 1 : rect.right - 1;
      Line(dc, x, scale.startPixel, x, scale.endPixel);
    }
  }

  int count = 0;
  // Adding 0.1 three times gives slightly more than 0.3, so without the tolerance an axis ending
  // at 0.3 would lose its last tick. kMaxTicks bounds the loop when the step is tiny against the
  // range.
  for (double d = tick.firstTick; (d <= scale.maximum || d - scale.maximum < kTickTolerance) && count < kMaxTicks;
       ++count) {
    const int p = ValueToPixel(d);
    const int decimals = scale.logarithmic ? LogDecimals(d) : tick.decimals;
    const std::wstring text = Label(d, decimals);
    const SIZE t = TextSize(dc, text);
    int tx, ty;
    if (Horizontal() && !secondary) {
      Line(dc, p, rect.top + 1, p, rect.top + 4);
      tx = p - t.cx / 2, ty = rect.top + 5;
    } else if (Horizontal()) {
      Line(dc, p, rect.bottom - 1, p, rect.bottom - 4);
      tx = p - t.cx / 2, ty = rect.bottom - t.cy - 5;
    } else if (!secondary) {
      Line(dc, rect.right - 1, p, rect.right - 4, p);
      tx = rect.left + lab.cx + 4, ty = p - t.cy / 2;
    } else {
      Line(dc, rect.left + 1, p, rect.left + 4, p);
      tx = rect.left + 6, ty = p - t.cy / 2;
    }
    TextOutW(dc, tx, ty, text.c_str(), static_cast<int>(text.size()));
    // The step is a factor on a logarithmic axis and an increment on a linear one. The test below
    // is written as a negation so that a NaN ends the loop too, and it counts the tick just drawn
    // because break skips the loop's own increment.
    const double next = scale.logarithmic ? d * tick.step : d + tick.step;
    if (!(next > d)) { ++count; break; }  // a step too small to advance
    d = next;
  }

  // The grid comes after the loop because its tick count is known only then.
  grid->rect = owner->plotRect;
  grid->tickCount = count;
  if (scale.logarithmic) tick.step = 10;
  grid->PaintObject(dc);
  SetTextColor(dc, oldColour);
}

void CChartAxis::AttachSeries(CChartSeries* s) {
  if (std::find(series.begin(), series.end(), s) == series.end()) series.push_back(s);
}

void CChartAxis::DetachSeries(CChartSeries* s) {
  const auto it = std::find(series.begin(), series.end(), s);
  if (it != series.end()) series.erase(it);
}

// Acts when the data reach beyond the current range, and then takes the exact extent of the data:
// with a range of 0 to 10, data from 2 to 12 set 2 to 12, while data from 2 to 8 change nothing.
// Series that report no range are passed over.
void CChartAxis::RefreshAutoRange() {
  if (!automaticRange) return;
  bool found = false;
  double lo = 0, hi = 0;
  for (CChartSeries* s : series) {
    double a, b;
    if (!(Horizontal() ? s->GetSeriesXRange(a, b) : s->GetSeriesYRange(a, b))) continue;
    lo = found ? std::min(lo, a) : a;
    hi = found ? std::max(hi, b) : b;
    found = true;
  }
  if (!found || !(hi > scale.maximum || lo < scale.minimum)) return;
  // A single value gives lo == hi, which would be a range of no width, so the old range stays. The
  // saved pair is what a zoom is undone to.
  if (lo < hi) {
    SetRange(lo, hi);
    savedMinimum = lo;
    savedMaximum = hi;
  }
  owner->RenderChart();
}
