// The chart window: four axes, the series, a legend and a title, laid out and drawn into a
// back buffer that is copied to the screen, so panning and zooming never flicker. Right button
// pans, a rectangle dragged with the left button zooms, the tooltip shows a point's coordinates.
#pragma once

#include "chart_axis.h"
#include "chart_series.h"
#include "chart_title_legend.h"

#include <array>
#include <vector>

extern const wchar_t kChartWindowClass[];  // "ChartCtrl"

class CChartCtrl {
 public:
  CChartCtrl();
  ~CChartCtrl();
  CChartCtrl(const CChartCtrl&) = delete;
  CChartCtrl& operator=(const CChartCtrl&) = delete;

  // The class the dialog template names; its procedure is the default one until Attach.
  static bool RegisterChartWindowClass();
  // Takes over the dialog's control window.
  void Attach(HWND window);
  void Detach();
  HWND Window() const { return hwnd_; }

  void RenderChart();
  CChartSeries* NewSeries(int type);  // on the library's active chart
  void DeleteAllSeries();
  CChartAxis* GetBottomAxis() const { return axes[0]; }
  CChartAxis* GetLeftAxis() const { return axes[1]; }
  CChartAxis* GetTopAxis() const { return axes[2]; }
  CChartAxis* GetRightAxis() const { return axes[3]; }
  HDC BackBuffer() const { return backBuffer_; }

  COLORREF backgroundColour;
  COLORREF borderColour = RGB(0, 0, 0);
  int edgeStyle = EDGE_RAISED;
  RECT plotRect{};
  std::vector<CChartSeries*> series;
  std::array<CChartAxis*, 4> axes;  // bottom, left, top, right
  CChartLegend* legend;
  CChartTitle* title;
  bool panEnabled = true;
  bool zoomEnabled = true;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnMouseMove(WPARAM flags, int x, int y);
  void OnLeftButtonUp();
  void UpdateTooltip(WPARAM flags, int x, int y);
  void DropBackBuffer();

  HWND hwnd_ = nullptr;
  WNDPROC defaultProc_ = nullptr;
  HDC backBuffer_ = nullptr;
  HBITMAP backBitmap_ = nullptr;
  HGDIOBJ backOldBitmap_ = nullptr;
  bool rendered_ = false;
  POINT lastTooltipPoint_{-1, -1};
  bool panning_ = false;
  POINT lastPanPoint_{};
  bool zooming_ = false;
  RECT zoom_{};  // (x1, y1) at button-down, (x2, y2) following the mouse
};

// Prints the back buffer fitted and centred on one page; 0 done, -2 no printer, -3 a zero
// side, -4 no bitmap.
int PrintChart(CChartCtrl* chart);
