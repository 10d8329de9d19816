// Printing the chart as the screen shows it: the back buffer, fitted and centred on one page.
#include "chart_ctrl.h"
#include "plotwin_state.h"
#include "print_fit.h"

#include <commdlg.h>

namespace {

// The wait cursor until the scope ends, whichever way the print ends.
class WaitCursor {
 public:
  WaitCursor() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  // Puts back the cursor that SetCursor returned, so each early return in PrintChart restores it
  // too.
  ~WaitCursor() { SetCursor(old_); }

 private:
  HCURSOR old_;
};

// Printer settings that propose landscape in the print dialog (a maximized chart is wide).
void ProposeLandscape(PRINTDLGW& pd) {
  // PD_RETURNDEFAULT fetches the default printer's settings without showing a dialog. It requires
  // both handles to be null on entry, which the zero initialisation ensures.
  PRINTDLGW defaults{};
  defaults.lStructSize = sizeof defaults;
  defaults.Flags = PD_RETURNDEFAULT;
  if (!PrintDlgW(&defaults)) return;
  // From here pd owns both handles, and PrintChart frees them after its dialog.
  pd.hDevMode = defaults.hDevMode;
  pd.hDevNames = defaults.hDevNames;
  if (auto* mode = static_cast<DEVMODEW*>(GlobalLock(pd.hDevMode))) {
    // The driver reads dmOrientation only when its bit is set in dmFields.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(pd.hDevMode);
  }
}

}  // namespace

int PrintChart(CChartCtrl* chart) {
  WaitCursor wait;
  PRINTDLGW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetParent(chart->Window());
  pd.Flags = PD_RETURNDC;
  if (Plotwin().windowState == ChartWindowState::Maximized) ProposeLandscape(pd);
  const BOOL chosen = PrintDlgW(&pd);
  // The dialog may have replaced the handles, so the ones it left are freed, after a cancel as
  // well. The printer context does not need them.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  if (!chosen || !pd.hDC) return -2;
  HDC printer = pd.hDC;

  RECT window;
  GetWindowRect(chart->Window(), &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  PrintPlacement at;
  // A missing back buffer also ends with -3, before any document is started.
  if (!chart->BackBuffer() ||
      !FitPictureToPage(w, h, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES), at)) {
    DeleteDC(printer);
    return -3;
  }

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // StretchDIBits needs the pixels in memory, and a DIB section exposes them through bits. The
  // memory belongs to picture, which must therefore live until the page is drawn.
  HBITMAP picture = CreateDIBSection(chart->BackBuffer(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!picture) {
    DeleteDC(printer);
    return -4;
  }
  HDC memory = CreateCompatibleDC(chart->BackBuffer());
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, w, h, chart->BackBuffer(), 0, 0, SRCCOPY);
  // GDI may batch the BitBlt. The flush completes it before bits is read directly.
  GdiFlush();

  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = L"Window Contents";
  if (StartDocW(printer, &doc) > 0) {
    if (StartPage(printer) > 0) {
      StretchDIBits(printer, at.x, at.y, at.width, at.height, 0, 0, w, h, bits, &info, DIB_RGB_COLORS, SRCCOPY);
      EndPage(printer);
    }
    EndDoc(printer);
  }
  DeleteDC(printer);
  // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return 0;
}
