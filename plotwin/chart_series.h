// A set of (X, Y) points drawn against a horizontal and a vertical axis: a polyline, separate
// markers or a filled area.
#pragma once

#include "chart_object.h"

#include <string>
#include <utility>
#include <vector>

class CChartAxis;

// Set once by each derived constructor. Drawing does not consult it, as the virtual methods decide
// that.
enum class SeriesType { Line = 0, Points = 1, Surface = 2 };

// Base of the three kinds of series, which supply the drawing and the legend entry. Copying is
// disabled because the constructor registers this very object with its axes and the destructor
// removes it.
class CChartSeries : public CChartObject {
 public:
  CChartSeries(CChartCtrl* owner, SeriesType type);
  ~CChartSeries() override;
  CChartSeries(const CChartSeries&) = delete;
  CChartSeries& operator=(const CChartSeries&) = delete;

  void PaintObject(HDC dc) override { PaintAllPoints(dc); }
  // Draws what was added since the last call, where the kind of series allows it.
  virtual void PaintNewPoints(HDC dc) = 0;
  // The four methods that change points are virtual so that a series depending on point order can
  // sort again after the base has done its work.
  virtual void AppendPoint(double x, double y);
  virtual void ReplacePoints(const double* x, const double* y, int n);
  virtual void SetPointY(int i, double y);
  virtual void SetPointX(int i, double x);
  virtual SIZE MeasureLegendSymbol() const = 0;
  // Returns the height taken, so that a caller can place the next entry below it.
  virtual int PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) = 0;
  virtual void PaintAllPoints(HDC dc) = 0;

  bool GetSeriesXRange(double& lo, double& hi) const;
  bool GetSeriesYRange(double& lo, double& hi) const;
  std::wstring GetSeriesName() const { return name; }

  std::vector<std::pair<double, double>> points;
  // Where PaintNewPoints resumes. After three points it is 2 for a line, the end of the last
  // segment, and 3 for markers.
  int paintedCount = 0;
  // Both start as the owner's left and bottom axes and are used without a null check. The
  // destructor detaches from them, so a replacement axis must have the series attached.
  CChartAxis* verticalAxis;
  CChartAxis* horizontalAxis;
  std::wstring name;
  SeriesType type;

 protected:
  POINT PixelOf(const std::pair<double, double>& point) const;
  // Transparent text and output clipped to the series rectangle for the life of the scope.
  class PaintScope {
   public:
    PaintScope(HDC dc, const RECT& clip);
    ~PaintScope();

   private:
    HDC dc_;
    // The background mode found on entry, restored when the scope ends.
    int oldMode_;
  };
  void RefreshAxes();
};

class CChartLineSeries : public CChartSeries {
 public:
  explicit CChartLineSeries(CChartCtrl* owner) : CChartSeries(owner, SeriesType::Line) {}
  void PaintNewPoints(HDC dc) override;
  SIZE MeasureLegendSymbol() const override { return {9, penWidth}; }
  int PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) override;
  void PaintAllPoints(HDC dc) override;

  int penWidth = 1;
  int penStyle = PS_SOLID;

 private:
  // Draws the segments from point `from` on; `advance` records the progress in paintedCount.
  void PaintSegments(HDC dc, int from, bool advance);
};

enum class MarkerShape { Ellipse = 0, Rectangle = 1, Triangle = 2 };

class CChartPointsSeries : public CChartSeries {
 public:
  explicit CChartPointsSeries(CChartCtrl* owner) : CChartSeries(owner, SeriesType::Points) {}
  void PaintNewPoints(HDC dc) override;
  SIZE MeasureLegendSymbol() const override { return {markerWidth, markerHeight}; }
  int PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) override;
  void PaintAllPoints(HDC dc) override;

  // Sizes in pixels. On the chart they are halved in whole numbers, so 4 and 5 draw alike there,
  // while the legend uses them in full.
  int markerWidth = 5;
  int markerHeight = 5;
  MarkerShape shape = MarkerShape::Ellipse;

 private:
  void PaintMarker(HDC dc, const RECT& r) const;
  void PaintMarkers(HDC dc, int from, bool advance);
};

// Fills the area between the points and one edge of the series rectangle. Its changing methods
// sort the points afterwards.
class CChartSurfaceSeries : public CChartSeries {
 public:
  explicit CChartSurfaceSeries(CChartCtrl* owner) : CChartSeries(owner, SeriesType::Surface) {}
  // A new point changes the outline of the whole area, so there is no separate part to add.
  void PaintNewPoints(HDC dc) override { PaintAllPoints(dc); }
  void AppendPoint(double x, double y) override;
  void ReplacePoints(const double* x, const double* y, int n) override;
  void SetPointY(int i, double y) override;
  void SetPointX(int i, double x) override;
  SIZE MeasureLegendSymbol() const override { return {17, 17}; }
  int PaintLegendEntry(HDC dc, int x, int y, int symbolWidth) override;
  void PaintAllPoints(HDC dc) override;

  // 0 fills solidly; the other values select a hatch, with the horizontal one for numbers not
  // listed in CreateFillBrush.
  int fillStyle = 1;
  // True sorts by X and fills to the top or bottom edge; false sorts by Y and fills to the left or
  // right edge. Changing it does not sort the points already held until one of the changing
  // methods runs.
  bool horizontal = true;

 private:
  void SortPoints();
  HBRUSH CreateFillBrush() const;
};
