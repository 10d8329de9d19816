/*
 * Holds the points of a series and draws them as a line, markers or a filled area. A series
 * registers with its two axes when built; changes to its points refresh the axes' automatic
 * ranges, and painting asks the same axes for pixels. AppendPoint draws straight into the owner's
 * back buffer, SetPointX and SetPointY have the whole chart rendered, and ReplacePoints leaves
 * drawing to the caller. Line and marker series remember in paintedCount how far incremental
 * drawing has come, while the surface series keeps its points sorted and fills one polygon.
 */
#include "chart_series.h"

#include "chart_axis.h"
#include "chart_ctrl.h"
#include "gdi_text.h"

#include <algorithm>
#include <cstdlib>

// --- common ---------------------------------------------------------------------------------

CChartSeries::CChartSeries(CChartCtrl* owner, SeriesType type)
    : CChartObject(owner, 0, true),
      verticalAxis(owner->GetLeftAxis()),
      horizontalAxis(owner->GetBottomAxis()),
      type(type) {
  // The owner's axes must exist before a series is created, as they are used here at once.
  horizontalAxis->AttachSeries(this);
  verticalAxis->AttachSeries(this);
}

// Both axes must outlive the series. It leaves the axes its fields point to now, which need not be
// the ones it was created with.
CChartSeries::~CChartSeries() {
  horizontalAxis->DetachSeries(this);
  verticalAxis->DetachSeries(this);
}

void CChartSeries::RefreshAxes() {
  horizontalAxis->RefreshAutoRange();
  verticalAxis->RefreshAutoRange();
}

void CChartSeries::AppendPoint(double x, double y) {
  points.emplace_back(x, y);
  // The point is stored before the refresh so that the new range can include it, and painted
  // afterwards so that its pixels come from the refreshed axes.
  RefreshAxes();
  PaintNewPoints(owner->BackBuffer());
}

// Both arrays must hold n values. With n of 0 or less the series ends up empty.
void CChartSeries::ReplacePoints(const double* x, const double* y, int n) {
  points.clear();
  for (int i = 0; i < n; ++i) points.emplace_back(x[i], y[i]);
  RefreshAxes();
}

void CChartSeries::SetPointY(int i, double y) {
  // An index outside the points is ignored, without a refresh or a redraw.
  if (i < 0 || i >= static_cast<int>(points.size())) return;
  points[i].second = y;
  verticalAxis->RefreshAutoRange();
  owner->RenderChart();
}

void CChartSeries::SetPointX(int i, double x) {
  if (i < 0 || i >= static_cast<int>(points.size())) return;
  points[i].first = x;
  horizontalAxis->RefreshAutoRange();
  owner->RenderChart();
}

bool CChartSeries::GetSeriesXRange(double& lo, double& hi) const {
  // On false, lo and hi keep the caller's values.
  if (points.empty() || !visible) return false;
  // Points need not be sorted by X, so the ends are searched for. The comparison looks at X alone,
  // where the pair's own order would bring in Y.
  const auto [a, b] = std::minmax_element(points.begin(), points.end(),
                                          [](const auto& p, const auto& q) { return p.first < q.first; });
  lo = a->first;
  hi = b->first;
  return true;
}

bool CChartSeries::GetSeriesYRange(double& lo, double& hi) const {
  if (points.empty()) return false;
  const auto [a, b] = std::minmax_element(points.begin(), points.end(),
                                          [](const auto& p, const auto& q) { return p.second < q.second; });
  lo = a->second;
  hi = b->second;
  return true;
}

POINT CChartSeries::PixelOf(const std::pair<double, double>& p) const {
  return {horizontalAxis->ValueToPixel(p.first), verticalAxis->ValueToPixel(p.second)};
}

CChartSeries::PaintScope::PaintScope(HDC dc, const RECT& clip) : dc_(dc), oldMode_(SetBkMode(dc, TRANSPARENT)) {
  HRGN region = CreateRectRgnIndirect(&clip);
  // GDI selects a copy of the region, so the original can be deleted immediately.
  SelectClipRgn(dc, region);
  DeleteObject(region);
}

CChartSeries::PaintScope::~PaintScope() {
  // A null region removes clipping altogether; a clip region set before the scope is not brought
  // back.
  SelectClipRgn(dc_, nullptr);
  SetBkMode(dc_, oldMode_);
}

// --- line -----------------------------------------------------------------------------------

void CChartLineSeries::PaintSegments(HDC dc, int from, bool advance) {
  if (!CanPaint(dc)) return;
  PaintScope scope(dc, rect);
  // The pen is declared before its selection, so it is destroyed after it: a pen must be out of
  // the context before it is deleted.
  GdiObject<HPEN> pen(CreatePen(penStyle, penWidth, colour));
  ScopedSelect selectPen(dc, pen);
  // Segment i joins points i and i + 1, so paintedCount ends as the index of the last point
  // reached. After three points it is 2, and a fourth point draws only the segment from 2 to 3.
  for (int i = std::max(from, 0); i + 1 < static_cast<int>(points.size()); ++i) {
    const POINT a = PixelOf(points[i]), b = PixelOf(points[i + 1]);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    if (advance) paintedCount = i + 1;
  }
}

// A full repaint starts at the first point and leaves paintedCount alone; only incremental drawing
// moves it.
void CChartLineSeries::PaintAllPoints(HDC dc) { PaintSegments(dc, 0, false); }
void CChartLineSeries::PaintNewPoints(HDC dc) { PaintSegments(dc, paintedCount, true); }

// The text starts 6 pixels after the symbol column and the sample line runs at half its height.
// The result is the height used, 0 for a series without a name.
int CChartLineSeries::PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) {
  if (name.empty()) return 0;
  const SIZE t = TextSize(dc, name);
  TextOutW(dc, x + symbolWidth + 6, y, name.c_str(), static_cast<int>(name.size()));
  GdiObject<HPEN> pen(CreatePen(penStyle, penWidth, colour));
  ScopedSelect selectPen(dc, pen);
  MoveToEx(dc, x + 3, y + t.cy / 2, nullptr);
  LineTo(dc, x + symbolWidth, y + t.cy / 2);
  return t.cy;
}

// --- points ---------------------------------------------------------------------------------

void CChartPointsSeries::PaintMarker(HDC dc, const RECT& r) const {
  switch (shape) {
    case MarkerShape::Ellipse: Ellipse(dc, r.left, r.top, r.right, r.bottom); break;
    case MarkerShape::Rectangle: Rectangle(dc, r.left, r.top, r.right, r.bottom); break;
    case MarkerShape::Triangle: {
      // The apex sits above the middle of the base: edges at 10 and 20 put it at 15.
      const POINT corners[3] = {{r.left, r.bottom}, {r.right, r.bottom},
                                {r.left + std::abs(r.left - r.right) / 2, r.top}};
      Polygon(dc, corners, 3);
      break;
    }
  }
}

void CChartPointsSeries::PaintMarkers(HDC dc, int from, bool advance) {
  if (!CanPaint(dc)) return;
  PaintScope scope(dc, rect);
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  ScopedSelect selectBrush(dc, brush);
  // Whole halves keep the marker centred on its point: a width of 5 gives 2, so the rectangle runs
  // from p.x - 2 to p.x + 2.
  const int w = markerWidth / 2, h = markerHeight / 2;
  for (int i = std::max(from, 0); i < static_cast<int>(points.size()); ++i) {
    const POINT p = PixelOf(points[i]);
    PaintMarker(dc, {p.x - w, p.y - h, p.x + w, p.y + h});
    // Here paintedCount is the number of markers drawn, since each point stands alone.
    if (advance) paintedCount = i + 1;
  }
}

void CChartPointsSeries::PaintAllPoints(HDC dc) { PaintMarkers(dc, 0, false); }
void CChartPointsSeries::PaintNewPoints(HDC dc) { PaintMarkers(dc, paintedCount, true); }

int CChartPointsSeries::PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) {
  if (name.empty()) return 0;
  const SIZE t = TextSize(dc, name);
  TextOutW(dc, x + symbolWidth + 6, y, name.c_str(), static_cast<int>(name.size()));
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  ScopedSelect selectBrush(dc, brush);
  // Centres a marker lower than the text: height 5 beside text of 15 starts 5 pixels down. A
  // taller marker starts at y and sets the entry's height.
  const int top = markerHeight < t.cy ? y + (t.cy - markerHeight) / 2 : y;
  PaintMarker(dc, {x + 4, top, x + 4 + markerWidth, top + markerHeight});
  return std::max<int>(markerHeight, t.cy);
}

// --- surface --------------------------------------------------------------------------------

void CChartSurfaceSeries::SortPoints() {
  if (horizontal)
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

void CChartSurfaceSeries::AppendPoint(double x, double y) {
  CChartSeries::AppendPoint(x, y);
  SortPoints();
}

void CChartSurfaceSeries::ReplacePoints(const double* x, const double* y, int n) {
  CChartSeries::ReplacePoints(x, y, n);
  SortPoints();
}

void CChartSurfaceSeries::SetPointY(int i, double y) {
  CChartSeries::SetPointY(i, y);
  SortPoints();
}

// Sorting can move the changed point, so an index kept by the caller may mean another point
// afterwards.
void CChartSurfaceSeries::SetPointX(int i, double x) {
  CChartSeries::SetPointX(i, x);
  SortPoints();
}

// The caller owns the brush. Style 5 and unknown numbers give the horizontal hatch.
HBRUSH CChartSurfaceSeries::CreateFillBrush() const {
  switch (fillStyle) {
    case 0: return CreateSolidBrush(colour);
    case 1: return CreateHatchBrush(HS_FDIAGONAL, colour);
    case 2: return CreateHatchBrush(HS_BDIAGONAL, colour);
    case 3: return CreateHatchBrush(HS_CROSS, colour);
    case 4: return CreateHatchBrush(HS_DIAGCROSS, colour);
    case 6: return CreateHatchBrush(HS_VERTICAL, colour);
    default: return CreateHatchBrush(HS_HORIZONTAL, colour);
  }
}

void CChartSurfaceSeries::PaintAllPoints(HDC dc) {
  if (!CanPaint(dc) || points.empty()) return;
  PaintScope scope(dc, rect);
  GdiObject<HBRUSH> brush(CreateFillBrush());
  ScopedSelect selectBrush(dc, brush);
  std::vector<POINT> polygon;
  polygon.reserve(points.size() + 2);
  for (const auto& p : points) polygon.push_back(PixelOf(p));
  // Copies of the end points are moved onto the base edge and become the two extra corners.
  // Polygon joins the last corner to the first, which closes the area along that edge.
  POINT first = polygon.front(), last = polygon.back();
  if (horizontal) {
    // The base is the edge where the axis lies: the bottom for the bottom axis, otherwise the top.
    // With rect from 20 to 220, 100 percent gives 220 and 0 percent gives 20.
    const int percent = horizontalAxis == owner->GetBottomAxis() ? 100 : 0;
    const int base = rect.top + percent * (rect.bottom - rect.top) / 100;
    first.y = last.y = base;
  } else {
    // The percentages are swapped here because the left axis lies at the start of the rectangle,
    // at 0 percent.
    const int percent = verticalAxis == owner->GetLeftAxis() ? 0 : 100;
    const int base = rect.left + percent * (rect.right - rect.left) / 100;
    first.x = last.x = base;
  }
  polygon.insert(polygon.begin(), first);
  polygon.push_back(last);
  Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
}

int CChartSurfaceSeries::PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) {
  TextOutW(dc, x + symbolWidth + 6, y + 1, name.c_str(), static_cast<int>(name.size()));
  GdiObject<HBRUSH> brush(CreateFillBrush());
  ScopedSelect selectBrush(dc, brush);
  // The border comes from the pen already selected into dc; only the fill is chosen here.
  Rectangle(dc, x + 2, y + 2, x + 17, y + 17);
  return 15;
}
