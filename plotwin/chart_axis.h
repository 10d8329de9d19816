// An axis of the chart (bottom, left, top or right): its range and tick step, the room its tick
// labels take, its ticks, labels, title text and dashed grid.
#pragma once

#include "chart_object.h"
#include "chart_scale.h"

#include <string>
#include <vector>

class CChartAxis;
class CChartSeries;

class CChartGrid : public CChartObject {
 public:
  CChartGrid(CChartCtrl* owner, CChartAxis* axis, bool horizontal);
  void PaintObject(HDC dc) override;

  CChartAxis* axis;
  int tickCount = 0;
  bool horizontal;
};

class CChartAxisLabel : public CChartObject {
 public:
  CChartAxisLabel(CChartCtrl* owner, bool horizontal);
  void PaintObject(HDC dc) override;
  SIZE Measure(HDC dc) const;  // (0, 0) when hidden or empty

  bool horizontal;
  int fontSize = 100;
  std::wstring fontName = L"Microsoft Sans Serif";
  std::wstring text;
};

class CChartAxis : public CChartObject {
 public:
  CChartAxis(CChartCtrl* owner, bool horizontal);
  ~CChartAxis() override;
  CChartAxis(const CChartAxis&) = delete;
  CChartAxis& operator=(const CChartAxis&) = delete;

  void PaintObject(HDC dc) override;

  // Returns whether the raw step had to be raised to the smallest one.
  bool ComputeTickStep();
  int TickToPixel(int i) const;
  int ValueToPixel(double value) const { return ::ValueToPixel(scale, value); }
  double PixelToValue(int pixel) const { return ::PixelToValue(scale, pixel); }
  void PanAxis(int from, int to) { PanScale(scale, from, to); }
  void SetRange(double lo, double hi) { scale.minimum = lo; scale.maximum = hi; }

  int MeasureAxis(HDC dc, RECT& plot, const RECT& area);
  void PlaceAxis(const RECT& area, const RECT& plot);
  void AttachSeries(CChartSeries* series);
  void DetachSeries(CChartSeries* series);
  void RefreshAutoRange();

  AxisScale scale;
  bool automaticRange = false;
  bool secondary = false;
  bool drawAxisLine = false;
  double savedMinimum = 0;
  double savedMaximum = 10;
  bool automaticTickStep = true;
  TickStep tick;
  int tickFontSize = 80;
  std::wstring tickFontName = L"Microsoft Sans Serif";
  CChartGrid* grid;
  CChartAxisLabel* label;
  std::vector<CChartSeries*> series;
  int labelMargin = 0;
  int labelWidth = 0;
  COLORREF tickLabelColour = 0;

  bool Horizontal() const { return scale.horizontal; }
};
