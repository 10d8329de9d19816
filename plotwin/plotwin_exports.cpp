// The library's three exports and its life: a host opens one chart window, hands it points
// and sends it commands; unloading the library takes the window's procedures with it.
#include "chart_points.h"
#include "gdi_text.h"
#include "plotwin_dialog.h"
#include "plotwin_state.h"

#include <commctrl.h>

#include <cfloat>
#include <new>

namespace {

constexpr COLORREF kHatchColour = RGB(244, 244, 244);
constexpr int kFirstCommand = -41;
constexpr int kCommandSpan = 92;
constexpr int kPanZoomOff = -11;

const SizeProfile kRestoredProfile{80, 1, 2, PS_SOLID, 8, 8, 110, false};
const SizeProfile kMaximizedProfile{120, 3, 6, PS_SOLID, 12, 12, 150, true};

ChartDataBlock InitialStoredBlock() {
  ChartDataBlock block;
  block.Header.SentinelX = block.Header.SentinelY = -DBL_MAX;
  block.Header.Decimals = 1;
  block.Header.SortFlag = 0;
  block.Header.HeaderColour = 0xFFFFFF;
  block.Header.PointCount = 0;
  for (int k = 0; k < ChartMaxPoints; ++k) {
    block.Points[k].PointIndex = k + 1;
    block.Points[k].PointColour = 0xFFFFFF;
  }
  return block;
}

// The library's application: set up when loaded, tidied when unloaded.
class CPlotwinApp {
 public:
  void InitInstance(HINSTANCE instance) {
    PlotwinState& state = Plotwin();
    state.instance = instance;
    state.storedBlock = InitialStoredBlock();
  }

  // On FreeLibrary the window's procedures are about to be unmapped, and nothing may call them
  // afterwards. A window of the unloading thread is destroyed; another thread's cannot be, and
  // is left to the system's default procedure, hidden.
  void ExitInstance(bool processEnding) {
    PlotwinState& state = Plotwin();
    if (processEnding) return;
    if (CPlotwinDlg1* dialog = state.dialog) {
      if (GetWindowThreadProcessId(dialog->Window(), nullptr) == GetCurrentThreadId())
        DestroyWindow(dialog->Window());
      else
        dialog->LeaveToTheSystem();
    }
    // Fails while a chart control left to the system lives; its procedure is the default one.
    UnregisterClassW(kChartWindowClass, state.instance);
    if (state.dialogHatchBrush) DeleteObject(state.dialogHatchBrush);
    state.dialogHatchBrush = nullptr;
  }
};

CPlotwinApp theApp;

// Runs `work` on the window's thread: the window and its state belong to the thread that
// opened it, and hosts also refresh the chart from their worker threads.
int OnWindowThread(int (*work)(const void*), const void* argument) {
  HWND window = Plotwin().dialog->Window();
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return work(argument);
  ExportCall call{work, argument, 0};
  SendMessageW(window, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&call));
  return call.result;
}

int ApplyBlock(const void* block) {
  TakeSizeProfile();
  if (CPlotwinDlg1* dialog = Plotwin().dialog) dialog->ApplyChartData(static_cast<const ChartDataBlock*>(block));
  return 1;
}

int RunCommand(const void* code) {
  TakeSizeProfile();
  const int index = *static_cast<const int*>(code) - kFirstCommand;
  if (CPlotwinDlg1* dialog = Plotwin().dialog) dialog->RunChartCommand(index);
  return 1;
}

}  // namespace

PlotwinState& Plotwin() {
  static PlotwinState state;
  return state;
}

const SizeProfile& TakeSizeProfile() {
  PlotwinState& state = Plotwin();
  const bool maximized = state.windowState == ChartWindowState::Maximized;
  const SizeProfile& profile = maximized ? kMaximizedProfile : kRestoredProfile;
  if (state.windowState != ChartWindowState::NotYetSized) {
    HFONT font = maximized ? state.largeTooltipFont : state.smallTooltipFont;
    if (font && font != state.currentTooltipFont) {
      state.currentTooltipFont = font;
      if (state.tooltip) SendMessageW(state.tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  return profile;
}

extern "C" {

int PlotwinFunc_1(const char* text) {
  PlotwinState& state = Plotwin();
  if (state.dialog) {
    TakeSizeProfile();
    ShowWindow(state.dialog->Window(), SW_SHOW);
    return 2;
  }
  // The tooltip's class; here rather than while loading, where the loader lock is held.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  auto* dialog = new (std::nothrow) CPlotwinDlg1;
  if (!dialog) return -1;
  state.dialog = dialog;
  if (!dialog->Create()) {
    // A window that got as far as WM_NCDESTROY has deleted its object already.
    if (state.dialog) delete state.dialog;
    state.dialog = nullptr;
    return -2;
  }
  if (!state.dialogHatchBrush) state.dialogHatchBrush = CreateHatchBrush(HS_BDIAGONAL, kHatchColour);
  const CaptionAndTitle split = SplitCaptionText(text, state.titleText);
  SetWindowTextW(dialog->Window(), Widen(split.caption).c_str());
  state.titleText = split.title;
  TakeSizeProfile();
  dialog->RunChartCommand(kPanZoomOff - kFirstCommand);
  ShowWindow(dialog->Window(), SW_SHOW);
  return 1;
}

int PlotwinFunc_2(const void* block) {
  if (!Plotwin().dialog) return 0;
  // The host may reuse its buffer at once: the block is copied before anything else.
  if (!block) return OnWindowThread(ApplyBlock, nullptr);
  const ChartDataBlock copy = ParseChartDataBlock(static_cast<const uint8_t*>(block));
  return OnWindowThread(ApplyBlock, &copy);
}

int PlotwinFunc_3(int code) {
  if (!Plotwin().dialog) return 0;
  if (code - kFirstCommand < 0 || code - kFirstCommand >= kCommandSpan) return 1;
  return OnWindowThread(RunCommand, &code);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    theApp.InitInstance(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    theApp.ExitInstance(reserved != nullptr);
  }
  return TRUE;
}
