/*
 * Runs the chart window: it takes over the window's messages, draws the chart into an off-screen
 * bitmap and copies that bitmap to the screen when asked to paint. Attach installs the message
 * procedure, which finds the object through the window's user data and passes messages to Handle.
 * Changes of size, range or series lead to RenderChart, which redraws the bitmap and invalidates
 * the window; OnPaint then copies it and adds the zoom rectangle on top. Mouse messages pan or
 * zoom by changing the ranges of the four axes, and also drive the tooltip that shows a point's
 * coordinates.
 */
#include "chart_ctrl.h"

#include "gdi_text.h"
#include "plotwin_state.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const wchar_t kChartWindowClass[] = L"ChartCtrl";

namespace {

constexpr COLORREF kChartPalette[10] = {
    RGB(255, 0, 0), RGB(0, 150, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
    RGB(255, 128, 0), RGB(128, 0, 128), RGB(128, 128, 0), RGB(255, 0, 255), RGB(64, 128, 128)};

constexpr int kFirstPointSeries = 3;  // axis lines and the graph line come first
constexpr int kFrameInset = 3;

// Half the marker size when that lies between 4 and 8 pixels, otherwise 4: a marker of 12 gives 6,
// while 7 and 20 both give 4.
int TooltipHalfSize(int markerSize) {
  const int half = markerSize / 2;
  return half < 4 || half > 8 ? 4 : half;
}

}  // namespace

CChartCtrl::CChartCtrl()
    : backgroundColour(GetSysColor(COLOR_BTNFACE)),
      axes{new CChartAxis(this, true), new CChartAxis(this, false), new CChartAxis(this, true),
           new CChartAxis(this, false)},
      legend(new CChartLegend(this)),
      title(new CChartTitle(this)) {
  RegisterChartWindowClass();
  // The axes stand in the order bottom, left, top, right, so 2 and 3 are the secondary pair,
  // hidden until someone shows them.
  for (int i : {2, 3}) {
    axes[i]->visible = false;
    axes[i]->secondary = true;
  }
}

// Detaching comes first, so that no message reaches the object while its parts are being deleted.
CChartCtrl::~CChartCtrl() {
  Detach();
  for (CChartSeries* s : series) delete s;
  for (CChartAxis* a : axes) delete a;
  delete legend;
  delete title;
  DropBackBuffer();
}

// May be called for every chart: a class that is already registered counts as success. The class
// itself has just the default procedure; the chart's behaviour arrives with Attach.
bool CChartCtrl::RegisterChartWindowClass() {
  const HINSTANCE instance = Plotwin().instance;
  WNDCLASSW wc{};
  if (GetClassInfoW(instance, kChartWindowClass, &wc)) return true;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kChartWindowClass;
  return RegisterClassW(&wc) != 0;
}

// The user data must be set before the procedure is swapped, since WindowProc reads the object
// from it. The previous procedure is kept for the messages the chart passes on.
void CChartCtrl::Attach(HWND window) {
  hwnd_ = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  defaultProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CChartCtrl::WindowProc)));
}

// Undoes Attach. The window may already have been destroyed, in which case there is nothing to
// restore and just the handle is forgotten.
void CChartCtrl::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  }
  hwnd_ = nullptr;
}

// A bitmap cannot be deleted properly while it is selected into a device context, so the old one
// goes back in first. The null handle makes the next RenderChart create a buffer of the current
// size.
void CChartCtrl::DropBackBuffer() {
  if (!backBuffer_) return;
  SelectObject(backBuffer_, backOldBitmap_);
  DeleteObject(backBitmap_);
  DeleteDC(backBuffer_);
  backBuffer_ = nullptr;
  backBitmap_ = nullptr;
}

// Works on the active chart from the shared state, which owns the new series. Returns null without
// an active chart or for a type other than 0, 1 or 2. Colours repeat after ten, so the eleventh
// series is red like the first.
CChartSeries* CChartCtrl::NewSeries(int type) {
  CChartCtrl* chart = Plotwin().activeChart;
  if (!chart) return nullptr;
  CChartSeries* s;
  switch (type) {
    case 0: s = new CChartLineSeries(chart); break;
    case 1: s = new CChartPointsSeries(chart); break;
    case 2: s = new CChartSurfaceSeries(chart); break;
    default: return nullptr;
  }
  s->rect = chart->plotRect;
  s->colour = kChartPalette[chart->series.size() % 10];
  chart->series.push_back(s);
  return s;
}

void CChartCtrl::DeleteAllSeries() {
  CChartCtrl* chart = Plotwin().activeChart;
  if (!chart) return;
  for (CChartSeries* s : chart->series) delete s;
  chart->series.clear();
  chart->RenderChart();
}

// Space is given out from the outside in: frame, title, legend, axes, and what remains is
// plotRect. Each part is therefore measured before the next one is placed. Does nothing without a
// window.
void CChartCtrl::RenderChart() {
  if (!hwnd_) return;
  HDC client = GetDC(hwnd_);
  RECT area;
  GetClientRect(hwnd_, &area);
  plotRect = area;
  GdiObject<HBRUSH> background(CreateSolidBrush(backgroundColour));
  // The buffer has the client size at the time it is made and is reused until WM_SIZE drops it.
  if (!backBuffer_) {
    backBuffer_ = CreateCompatibleDC(client);
    backBitmap_ = CreateCompatibleBitmap(client, area.right, area.bottom);
    backOldBitmap_ = SelectObject(backBuffer_, backBitmap_);
  }
  ReleaseDC(hwnd_, client);
  HDC dc = backBuffer_;

  SetBkColor(dc, backgroundColour);
  FillRect(dc, &area, background);
  DrawEdge(dc, &area, edgeStyle, BF_RECT);
  InflateRect(&area, -kFrameInset, -kFrameInset);

  const SIZE titleSize = title->MeasureTitle(dc);
  title->rect.left = area.left;
  title->rect.top = area.top;
  title->rect.right = area.right;
  area.top += titleSize.cy;
  title->PaintObject(dc);

  const SIZE legendSize = legend->MeasureLegend(dc);
  // The legend is left out when it does not fit beside the plot; otherwise its width and a gap of
  // 6 pixels are taken from the right.
  if (legendSize.cx < area.right - area.left - 6 && legendSize.cy < area.bottom - area.top) {
    area.right -= legendSize.cx + 6;
    const int top = (area.bottom - area.top) / 2 - legendSize.cy / 2;
    const SIZE again = legend->MeasureLegend(dc);
    legend->rect = {area.right + 1, top, area.right + 1 + again.cx, top + again.cy};
    legend->PaintObject(dc);
  }

  plotRect = area;
  // Two loops are needed: any axis can still shrink plotRect while being measured, so none may be
  // placed before the last has been.
  for (CChartAxis* axis : axes) {
    axis->ComputeTickStep();
    axis->MeasureAxis(dc, plotRect, area);
  }
  for (CChartAxis* axis : axes) {
    axis->PlaceAxis(area, plotRect);
    axis->PaintObject(dc);
  }

  {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, borderColour));
    ScopedSelect selectPen(dc, pen);
    // Polyline does not close a figure, so the first corner is repeated.
    const POINT outline[5] = {{plotRect.left, plotRect.top}, {plotRect.right, plotRect.top},
                              {plotRect.right, plotRect.bottom}, {plotRect.left, plotRect.bottom},
                              {plotRect.left, plotRect.top}};
    Polyline(dc, outline, 5);
  }
  // Series are painted last and so lie over the grid and the axes.
  for (CChartSeries* s : series) {
    s->rect = plotRect;
    s->PaintAllPoints(dc);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK CChartCtrl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* chart = reinterpret_cast<CChartCtrl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!chart) return DefWindowProcW(window, message, wParam, lParam);
  return chart->Handle(message, wParam, lParam);
}

LRESULT CChartCtrl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // These macros keep the sign, which matters for points left of or above the client area. The
  // values mean something for mouse messages alone.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    // The bitmap covers the whole client area, so erasing first would just cause flicker.
    case WM_ERASEBKGND: return 0;
    case WM_PRINTCLIENT: {  // the picture as painted (PrintWindow, window captures)
      RECT client;
      GetClientRect(hwnd_, &client);
      if (backBuffer_)
        BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, client.right, client.bottom, backBuffer_, 0, 0, SRCCOPY);
      return 0;
    }
    case WM_SIZE:
      CallWindowProcW(defaultProc_, hwnd_, message, wParam, lParam);
      // The old bitmap has the old size and must go before the chart is rendered again.
      DropBackBuffer();
      RenderChart();
      return 0;
    case WM_RBUTTONDOWN:
      panning_ = true;
      if (panEnabled) lastPanPoint_ = {x, y};
      return 0;
    case WM_RBUTTONUP: panning_ = false; return 0;
    case WM_LBUTTONDOWN:
      if (zoomEnabled) {
        zooming_ = true;
        // Starts as an empty rectangle, so a click without a drag gives lo == hi on release and
        // leaves the ranges alone.
        zoom_ = {x, y, x, y};
      }
      return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(); return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, x, y);
      return CallWindowProcW(defaultProc_, hwnd_, message, wParam, lParam);
    // This is the last message a window receives. The previous procedure still needs the handle,
    // so it is cleared afterwards; RenderChart and Detach then do nothing.
    case WM_NCDESTROY: {
      const LRESULT r = CallWindowProcW(defaultProc_, hwnd_, message, wParam, lParam);
      hwnd_ = nullptr;
      return r;
    }
  }
  return CallWindowProcW(defaultProc_, hwnd_, message, wParam, lParam);
}

void CChartCtrl::OnPaint() {
  if (!rendered_) {
    // Rendering invalidates the window, so it runs before BeginPaint, which clears that request;
    // done later, it would cause a second paint.
    RenderChart();
    rendered_ = true;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (backBuffer_) BitBlt(dc, 0, 0, client.right, client.bottom, backBuffer_, 0, 0, SRCCOPY);
  // The zoom rectangle is drawn on the window and not in the bitmap, so the next paint removes it
  // without rendering the chart again.
  if (zoomEnabled && zooming_) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    ScopedSelect selectPen(dc, pen);
    const POINT corners[5] = {{zoom_.left, zoom_.top}, {zoom_.right, zoom_.top}, {zoom_.right, zoom_.bottom},
                              {zoom_.left, zoom_.bottom}, {zoom_.left, zoom_.top}};
    Polyline(dc, corners, 5);
  }
  EndPaint(hwnd_, &ps);
}

void CChartCtrl::OnMouseMove(WPARAM flags, int x, int y) {
  if (panning_ && panEnabled && (x != lastPanPoint_.x || y != lastPanPoint_.y)) {
    GetLeftAxis()->PanAxis(lastPanPoint_.y, y);
    GetRightAxis()->PanAxis(lastPanPoint_.y, y);
    GetBottomAxis()->PanAxis(lastPanPoint_.x, x);
    GetTopAxis()->PanAxis(lastPanPoint_.x, x);
    RenderChart();
    // Each move pans by the distance from the previous point, so the point has to advance or
    // earlier distances would be applied again.
    lastPanPoint_ = {x, y};
  }
  if (zooming_ && zoomEnabled) {
    zoom_.right = x;
    zoom_.bottom = y;
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  UpdateTooltip(flags, x, y);
}

void CChartCtrl::OnLeftButtonUp() {
  zooming_ = false;
  if (!zoomEnabled) return;
  if (zoom_.left > zoom_.right || zoom_.top > zoom_.bottom) {
    // Dragged left or upward: back to the range of the last block.
    for (CChartAxis* axis : axes)
      if (axis->savedMaximum > axis->savedMinimum) axis->SetRange(axis->savedMinimum, axis->savedMaximum);
  } else {
    for (CChartAxis* axis : axes) {
      double lo, hi;
      if (axis->Horizontal()) {
        lo = axis->PixelToValue(zoom_.left);
        hi = axis->PixelToValue(zoom_.right);
      } else {
        lo = axis->PixelToValue(zoom_.bottom);  // the lower edge gives the minimum
        hi = axis->PixelToValue(zoom_.top);
      }
      // On an inverted axis the pixel edges give the values in reverse order, and without the swap
      // the test below would reject the zoom.
      if (axis->scale.inverted) std::swap(lo, hi);
      if (hi > lo) axis->SetRange(lo, hi);
    }
  }
  RenderChart();
  // The flag is set while the axes compute their steps, so it is read after RenderChart.
  if (Plotwin().zoomPrecisionReached)
    MessageBoxW(hwnd_, L"Maximum Zoom Precision is Reached  ", L"Plotwin", MB_ICONEXCLAMATION | MB_OK);
}

void CChartCtrl::UpdateTooltip(WPARAM flags, int x, int y) {
  PlotwinState& state = Plotwin();
  TakeSizeProfile();
  if (!state.tooltipEnabled || !state.tooltip) return;
  MSG relay{hwnd_, WM_MOUSEMOVE, flags, MAKELPARAM(x, y), 0, {x, y}};
  // Windows can send WM_MOUSEMOVE without any movement; the tooltip is left alone then.
  if (x != lastTooltipPoint_.x || y != lastTooltipPoint_.y) {
    const int d = state.tooltipDecimals < 0 || state.tooltipDecimals > 3 ? 1 : state.tooltipDecimals;
    char text[256] = "";
    if (CChartCtrl* chart = state.activeChart) {
      // The point series have indices from 3 to pointCount + 2, so 5 points take 3 to 7, limited
      // by the series that exist.
      const int last = std::min<int>(state.pointCount + 2, static_cast<int>(chart->series.size()) - 1);
      for (int i = kFirstPointSeries; i <= last; ++i) {
        CChartSeries* s = chart->series[i];
        int hw = 4, hh = 4;
        if (auto* markers = dynamic_cast<CChartPointsSeries*>(s)) {
          hw = TooltipHalfSize(markers->markerWidth);
          hh = TooltipHalfSize(markers->markerHeight);
        }
        // A series is judged by its first point, and an empty one counts as (0, 0). The first
        // series whose point falls inside the box around the mouse supplies the text.
        const auto point = s->points.empty() ? std::make_pair(0.0, 0.0) : s->points.front();
        const int px = s->horizontalAxis->ValueToPixel(point.first);
        const int py = s->verticalAxis->ValueToPixel(point.second);
        if (x - hw < px && px < x + hw && y - hh < py && py < y + hh) {
          const std::string xs = FormatFixed(point.first, d), ys = FormatFixed(point.second, d);
          snprintf(text, sizeof text, " X=%s \n Y=%s ", xs.c_str(), ys.c_str());
          break;
        }
      }
    }
    TTTOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(hwnd_);
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    // The control copies the present text into this buffer while filling in the other settings,
    // which are then sent back unchanged with the new text. That text is empty when no point is
    // near.
    char current[256] = "";
    info.lpszText = current;
    SendMessageA(state.tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
    info.lpszText = text;
    SendMessageA(state.tooltip, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageA(state.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
  }
  lastTooltipPoint_ = {x, y};
}
