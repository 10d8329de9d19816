// What the library keeps while it is loaded: shared by the exports, the dialog and the chart.
#pragma once

#include <windows.h>

#include "chart_data_block.h"

#include <string>

class CChartCtrl;
class CPlotwinDlg1;

enum class ChartWindowState { NotYetSized, Restored, Maximized };

// The sizes the chart is built with; they follow the window's state.
struct SizeProfile {
  int tickFontSize;   // tenths of a point
  int axisPenWidth;
  int graphPenWidth;
  int axisPenStyle;
  int markerWidth;
  int markerHeight;
  int titleFontSize;
  bool largeTooltipFont;
};

struct PlotwinState {
  HINSTANCE instance = nullptr;
  CPlotwinDlg1* dialog = nullptr;
  ChartDataBlock storedBlock;
  std::string titleText;  // the caption, then the title, as the host's text was split
  ChartWindowState windowState = ChartWindowState::NotYetSized;
  bool tooltipEnabled = false;
  int tooltipDecimals = 0;
  int pointCount = 0;
  CChartCtrl* activeChart = nullptr;
  HWND tooltip = nullptr;
  HFONT smallTooltipFont = nullptr;
  HFONT largeTooltipFont = nullptr;
  HFONT currentTooltipFont = nullptr;
  HBRUSH dialogHatchBrush = nullptr;
  bool zoomPrecisionReached = false;
};

PlotwinState& Plotwin();

// The profile of the current window state; switches the tooltip's font when the profile's
// font exists and differs (not before the first sizing).
const SizeProfile& TakeSizeProfile();
