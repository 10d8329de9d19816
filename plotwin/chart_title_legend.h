// The chart's title (centred lines at the top) and legend (a framed box of named series).
#pragma once

#include "chart_object.h"

#include <string>
#include <vector>

class CChartTitle : public CChartObject {
 public:
  explicit CChartTitle(CChartCtrl* owner) : CChartObject(owner, 0, true) {}
  void PaintObject(HDC dc) override;
  SIZE MeasureTitle(HDC dc);  // also sets the title's own bottom

  std::vector<std::wstring> lines;
  std::wstring fontName = L"Microsoft Sans Serif";
  int fontSize = 100;
};

class CChartLegend : public CChartObject {
 public:
  explicit CChartLegend(CChartCtrl* owner) : CChartObject(owner, RGB(255, 255, 255), false) {}
  void PaintObject(HDC dc) override;
  SIZE MeasureLegend(HDC dc) const;

  std::wstring fontName = L"Microsoft Sans Serif";
  int fontSize = 100;
};
