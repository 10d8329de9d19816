/*
 * Turns window messages, host commands and data blocks into changes of one chart control. The
 * state shared with the exports sits in Plotwin(), which must point to the dialog object before
 * its window is created; the object deletes itself when the window goes. New data and resizes both
 * end in ApplyChartData, which keeps a copy of the block and rebuilds the series from it, so a
 * resize needs nothing from the host. Commands change flags and styles and leave that block alone.
 */
#include "plotwin_dialog.h"

#include "chart_points.h"
#include "gdi_text.h"
#include "plotwin_ids.h"
#include "plotwin_state.h"

#include <commctrl.h>

#include <vector>

namespace {

constexpr COLORREF kChartBackground = RGB(255, 255, 238);
constexpr COLORREF kChartGreen = RGB(0, 128, 0);
constexpr COLORREF kAxisLineColour = RGB(0, 0, 255);
constexpr COLORREF kGraphLineColour = RGB(255, 0, 0);
constexpr COLORREF kTooltipBack = RGB(234, 255, 234);
constexpr COLORREF kTooltipText = RGB(0, 64, 0);
constexpr int kTooltipWidth = 180;  // makes the tip break its text at line feeds
// Taken off the client width and height: a client area 621 wide gets a chart 600 wide.
constexpr int kChartInset = 21;
constexpr int kDialogTickFontSize = 80;
// 80 + 40 tenths make a 12-point tooltip font for the maximized window, against 8 points
// otherwise.
constexpr int kLargeTooltipStep = 40;
constexpr int kCaptionLength = 128;
const wchar_t kTickFont[] = L"Microsoft Sans Serif";
const wchar_t kTitleFont[] = L"Times NewRoman";

enum ChartCommandAction {
  kTooltipOff, kMaximizeBoxOff, kGridOff, kPanZoomOff, kPanZoomOn, kGridOn, kMaximizeBoxOn, kTooltipOn, kPrint,
  kNothing
};

// The index is the command code plus 41, so code -31 arrives as 10. Codes between the listed ones,
// such as 15 (index 56), do nothing.
ChartCommandAction ActionOf(int index) {
  switch (index) {
    case 0: return kTooltipOff;      // -41
    case 10: return kMaximizeBoxOff;  // -31
    case 20: return kGridOff;         // -21
    case 30: return kPanZoomOff;      // -11
    case 51: return kPanZoomOn;       // 10
    case 61: return kGridOn;          // 20
    case 71: return kMaximizeBoxOn;   // 30
    case 81: return kTooltipOn;       // 40
    case 91: return kPrint;           // 50
    default: return kNothing;
  }
}

void SetGrids(CChartCtrl* chart, bool shown) {
  if (!chart) return;
  chart->GetLeftAxis()->grid->visible = shown;
  chart->GetBottomAxis()->grid->visible = shown;
  chart->RenderChart();
}

// The cast is unchecked: it relies on NewSeries making a line series for SeriesType::Line.
CChartLineSeries* NewLine(CChartCtrl* chart, const wchar_t* name, int width, int style, COLORREF colour) {
  auto* s = static_cast<CChartLineSeries*>(chart->NewSeries(static_cast<int>(SeriesType::Line)));
  s->penWidth = width;
  s->penStyle = style;
  s->name = name;
  s->colour = colour;
  return s;
}

// Both vectors must have the same length, as the count is taken from x alone.
void SetPoints(CChartSeries* s, const std::vector<double>& x, const std::vector<double>& y) {
  s->ReplacePoints(x.data(), y.data(), static_cast<int>(x.size()));
}

}  // namespace

// DialogProc finds this object through Plotwin().dialog and not through the parameter passed here,
// so that pointer must be set before the call.
bool CPlotwinDlg1::Create() {
  return CreateDialogParamW(Plotwin().instance, MAKEINTRESOURCEW(IDD_PLOTWIN_DIALOG), nullptr, &DialogProc,
                            reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR CALLBACK CPlotwinDlg1::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_INITDIALOG (the first WM_SIZE) come while the library's one dialog
  // is being created.
  CPlotwinDlg1* dialog = Plotwin().dialog;
  if (!dialog) return FALSE;
  // Set on each message, so the handlers can use the handle before CreateDialogParamW has
  // returned.
  dialog->hwnd_ = window;
  return dialog->Handle(message, wParam, lParam);
}

INT_PTR CPlotwinDlg1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  PlotwinState& state = Plotwin();
  switch (message) {
    case WM_INITDIALOG: OnInitDialog(); return TRUE;
    case WM_SIZE: OnSize(wParam, LOWORD(lParam), HIWORD(lParam)); return FALSE;
    case WM_CTLCOLORDLG:
      // The background colour fills the gaps between the hatch lines. This message returns the
      // brush itself; while the brush is still null that equals FALSE, and the default colours
      // apply.
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(state.dialogHatchBrush);
    case WM_CLOSE: ShowWindow(hwnd_, SW_HIDE); return TRUE;
    case kRunOnWindowThread: {
      // The record lives on the calling thread's stack. SendMessage keeps that thread waiting
      // until the result is written, so the pointer stays valid here.
      auto* call = reinterpret_cast<ExportCall*>(lParam);
      call->result = call->work(call->argument);
      return TRUE;
    }
    // The last message a window gets. Release deletes this object, so no member may be touched
    // after it.
    case WM_NCDESTROY: Release(); return FALSE;
  }
  return FALSE;
}

// Fonts do not go with the windows that use them, so they are deleted here; the tooltip, owned by
// the dialog, is destroyed with it and only forgotten. currentTooltipFont merely repeats one of
// the two fonts and must not be deleted again. Clearing state.dialog makes later exports see that
// no window is open.
void CPlotwinDlg1::Release() {
  PlotwinState& state = Plotwin();
  if (state.smallTooltipFont) DeleteObject(state.smallTooltipFont);
  if (state.largeTooltipFont) DeleteObject(state.largeTooltipFont);
  state.smallTooltipFont = state.largeTooltipFont = state.currentTooltipFont = nullptr;
  state.tooltip = nullptr;
  state.activeChart = nullptr;
  state.dialog = nullptr;
  delete this;
}

void CPlotwinDlg1::LeaveToTheSystem() {
  // The tooltip's procedure goes too: its library is unloaded with this one when the host does
  // not use it itself.
  for (HWND window : {Plotwin().tooltip, chart.Window(), hwnd_})
    if (window) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  ShowWindowAsync(hwnd_, SW_HIDE);
  Release();
}

void CPlotwinDlg1::OnInitDialog() {
  PlotwinState& state = Plotwin();
  chart.Attach(GetDlgItem(hwnd_, IDC_CHART));
  state.activeChart = &chart;
  state.tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, state.instance,
                                  nullptr);
  if (!state.tooltip) return;  // the chart works without its tooltip
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // With this flag uId is a window handle, which makes the whole chart control the tool.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(chart.Window());
  char empty[] = "";
  tool.lpszText = empty;
  SendMessageA(state.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(state.tooltip, TTM_SETTIPBKCOLOR, kTooltipBack, 0);
  SendMessageW(state.tooltip, TTM_SETTIPTEXTCOLOR, kTooltipText, 0);
  SendMessageW(state.tooltip, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
  SendMessageW(state.tooltip, TTM_ACTIVATE, TRUE, 0);
  state.smallTooltipFont = CreatePointFont(kDialogTickFontSize, kTickFont);
  state.largeTooltipFont = CreatePointFont(kDialogTickFontSize + kLargeTooltipStep, kTickFont);
  // Starts as the small font so that TakeSizeProfile sends WM_SETFONT only when the size really
  // changes.
  state.currentTooltipFont = state.smallTooltipFont;
  SendMessageW(state.tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(state.smallTooltipFont), TRUE);
}

void CPlotwinDlg1::OnSize(WPARAM kind, int width, int height) {
  // The first WM_SIZE may come before OnInitDialog has attached the control; then there is nothing
  // to resize yet.
  if (HWND control = chart.Window())
    SetWindowPos(control, nullptr, 0, 0, width - kChartInset, height - kChartInset,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  // Minimizing keeps the former window state and chart, so no rebuild is spent on a window nobody
  // sees.
  if (kind == SIZE_MINIMIZED) return;
  Plotwin().windowState = kind == SIZE_MAXIMIZED ? ChartWindowState::Maximized : ChartWindowState::Restored;
  // Fonts, pens and markers depend on the window state, hence a full rebuild and not just a
  // redraw. Until the host has passed points, the stored count is 0 and the call returns early.
  ApplyChartData(&Plotwin().storedBlock);
}

void CPlotwinDlg1::SetMaximizeBox(bool on) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  // The call below returns the old style, or 0 on failure. Clearing the error first tells a
  // failure from an old style that was 0.
  SetLastError(0);
  const LONG_PTR old = SetWindowLongPtrW(hwnd_, GWL_STYLE, on ? style | WS_MAXIMIZEBOX : style & ~WS_MAXIMIZEBOX);
  if (old == 0 && GetLastError() != 0) return;
  // Writing the caption back redraws the frame with or without the box.
  wchar_t caption[kCaptionLength] = L"";
  if (GetWindowTextW(hwnd_, caption, kCaptionLength) > 5) SetWindowTextW(hwnd_, caption);
}

// Tooltip and maximize-box commands work without a chart; the others are skipped when there is
// none. The result is 0 in every case.
int CPlotwinDlg1::RunChartCommand(int index) {
  PlotwinState& state = Plotwin();
  CChartCtrl* chart = state.activeChart;
  switch (ActionOf(index)) {
    case kTooltipOff: state.tooltipEnabled = false; break;
    case kTooltipOn: state.tooltipEnabled = true; break;
    case kMaximizeBoxOff: SetMaximizeBox(false); break;
    case kMaximizeBoxOn: SetMaximizeBox(true); break;
    case kGridOff: SetGrids(chart, false); break;
    case kGridOn: SetGrids(chart, true); break;
    case kPanZoomOff:
    case kPanZoomOn:
      // Both cases share this line: index 51 gives true, index 30 false.
      if (chart) chart->panEnabled = chart->zoomEnabled = ActionOf(index) == kPanZoomOn;
      break;
    case kPrint:
      if (chart) PrintChart(chart);
      break;
    case kNothing: break;
  }
  return 0;
}

int CPlotwinDlg1::ApplyChartData(const ChartDataBlock* block) {
  PlotwinState& state = Plotwin();
  if (!block) return -1;
  state.storedBlock = *block;
  // From here on the stored copy is used, so the points drawn are those PrepareChartData leaves in
  // it.
  ChartDataBlock& stored = state.storedBlock;
  PreparedChart prepared;
  if (PrepareChartData(stored, prepared) != ApplyResult::Applied) return -2;
  state.pointCount = prepared.pointCount;
  state.tooltipDecimals = prepared.decimals;
  xlo_ = prepared.x.lo, xhi_ = prepared.x.hi, ylo_ = prepared.y.lo, yhi_ = prepared.y.hi;
  CChartCtrl* chart = state.activeChart;
  if (!chart) return -3;

  // Also switches the tooltip font when the window state has changed.
  const SizeProfile& profile = TakeSizeProfile();
  // Each application adds n + 3 series, 13 for ten points; without this they would pile up.
  chart->DeleteAllSeries();
  chart->backgroundColour = kChartBackground;
  chart->borderColour = kChartGreen;
  chart->edgeStyle = EDGE_BUMP;

  const ChartRange x = NonZeroRange({xlo_, xhi_}), y = NonZeroRange({ylo_, yhi_});
  // Written back because the axis lines and the ends of the graph line must reach the same edges
  // as the axes.
  xlo_ = x.lo, xhi_ = x.hi, ylo_ = y.lo, yhi_ = y.hi;
  const std::pair<CChartAxis*, ChartRange> ranges[] = {{chart->GetBottomAxis(), x}, {chart->GetLeftAxis(), y}};
  for (const auto& [axis, range] : ranges) {
    // An empty or reversed range is not set; the axis then keeps the one it had.
    if (range.hi > range.lo) {
      axis->SetRange(range.lo, range.hi);
      axis->savedMinimum = range.lo;
      axis->savedMaximum = range.hi;
    }
    axis->colour = axis->tickLabelColour = axis->grid->colour = kChartGreen;
    axis->tickFontName = kTickFont;
    axis->tickFontSize = profile.tickFontSize;
  }
  // The title object outlives each application, so without this every resize would add another
  // line.
  chart->title->lines.clear();
  chart->title->colour = kChartGreen;
  chart->title->fontName = kTitleFont;
  chart->title->fontSize = profile.titleFontSize;
  chart->title->lines.push_back(Widen(state.titleText));

  const int n = prepared.pointCount;
  // The two axis lines are ordinary series: one along y = 0 over the whole x range, the other
  // along x = 0 over the whole y range.
  SetPoints(NewLine(chart, L"X_Axis", profile.axisPenWidth, profile.axisPenStyle, kAxisLineColour), {xlo_, xhi_},
            {0, 0});
  SetPoints(NewLine(chart, L"Y_Axis", profile.axisPenWidth, profile.axisPenStyle, kAxisLineColour), {0, 0},
            {ylo_, yhi_});
  // The graph line runs on horizontally from the first point to the left edge and from the
  // last point to the right edge.
  std::vector<double> gx{xlo_}, gy{stored.Points[0].Y};
  // Points (10, 5) and (20, 8) in an x range of 0 to 30 give (0, 5), (10, 5), (20, 8), (30, 8).
  for (int i = 0; i < n; ++i) {
    gx.push_back(stored.Points[i].X);
    gy.push_back(stored.Points[i].Y);
  }
  gx.push_back(xhi_);
  // Needs n of at least 1, which the check of PrepareChartData's result has ensured.
  gy.push_back(stored.Points[n - 1].Y);
  SetPoints(NewLine(chart, L"Line", profile.graphPenWidth, profile.axisPenStyle, kGraphLineColour), gx, gy);
  // One series for each point, because a series has a single colour and every point brings its
  // own.
  for (int i = 0; i < n; ++i) {
    auto* marker = static_cast<CChartPointsSeries*>(chart->NewSeries(static_cast<int>(SeriesType::Points)));
    marker->shape = MarkerShape::Ellipse;
    marker->markerWidth = profile.markerWidth;
    marker->markerHeight = profile.markerHeight;
    marker->name = L"XY_Points";
    marker->colour = static_cast<COLORREF>(stored.Points[i].PointColour);
    SetPoints(marker, {stored.Points[i].X}, {stored.Points[i].Y});
  }
  // The tick-label margins come from the steps of the rendering before: the second pass
  // settles the layout for the new ranges.
  chart->RenderChart();
  chart->RenderChart();
  return 0;
}
