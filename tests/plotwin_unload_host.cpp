// A host that frees the chart library with its chart window open, as a host may, and then
// keeps using the window, from the freeing thread and from the window's own: repaints it, moves
// the mouse over it, resizes and closes it. Whatever procedure the window is left with runs
// here, so a fault ends or hangs this process alone.
//   plotwin-unload-host <Plotwin.dll> same|other
// "same" frees the library on the window's thread, "other" on a second thread while the
// window's thread goes on pumping. Prints what became of the window ("gone", "hidden",
// "visible") and ends with 0; 2 for a bad command line or a library that would not open.
#include <windows.h>

#include "plotwin/chart_data_block.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using OpenChart = int (*)(const char*);
using PassBlock = int (*)(const void*);
using RunCommand = int (*)(int);

constexpr int kTooltipOn = 40;
constexpr int kChartControl = 3000;

HMODULE Library = nullptr;
HWND ChartDialog = nullptr;

template <class F>
F Export(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Library, name)));
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Opens the chart with two points and its tooltip on, so that every part of the window has run.
bool OpenChartWindow() {
  const auto open = Export<OpenChart>("PlotwinFunc_1");
  const auto pass = Export<PassBlock>("PlotwinFunc_2");
  const auto command = Export<RunCommand>("PlotwinFunc_3");
  if (!open || !pass || !command || open("Unload host_chart") != 1) return false;
  ChartDialog = FindWindowW(nullptr, L"Unload host");
  ChartDataBlock block;
  block.Header.SentinelX = block.Header.SentinelY = -DBL_MAX;
  block.Header.PointCount = 2;
  block.Points[0] = {1, 1, 1, 1, 0x0000FF, 0};
  block.Points[1] = {2, 3, 1, 2, 0x00FF00, 0};
  const ChartDataImage image = SerializeChartDataBlock(block);
  pass(image.data());
  command(kTooltipOn);
  Pump();
  return ChartDialog != nullptr;
}

// What a host does with a window it still holds: every message reaches the window's procedures.
void UseWindow(HWND dialog) {
  HWND chart = GetDlgItem(dialog, kChartControl);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  UpdateWindow(dialog);
  if (chart) UpdateWindow(chart);
  for (HWND window : {dialog, chart}) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
  }
  Pump();
}

const char* Fate(HWND window) {
  if (!IsWindow(window)) return "gone";
  return IsWindowVisible(window) ? "visible" : "hidden";
}

// The window's own thread when another one frees the library: it opens the chart, pumps, and
// uses the window itself when asked.
constexpr UINT kUseWindow = WM_APP + 1;

struct WindowThread {
  HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE used = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool ok = false;
};

DWORD WINAPI RunWindowThread(void* context) {
  auto* thread = static_cast<WindowThread*>(context);
  thread->ok = OpenChartWindow();
  SetEvent(thread->opened);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd && msg.message == kUseWindow) {
      UseWindow(ChartDialog);
      SetEvent(thread->used);
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "same") != 0 && std::strcmp(argv[2], "other") != 0)) {
    std::fprintf(stderr, "usage: plotwin-unload-host <Plotwin.dll> same|other\n");
    return 2;
  }
  Library = LoadLibraryA(argv[1]);
  if (!Library) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  const bool sameThread = std::strcmp(argv[2], "same") == 0;
  WindowThread thread;
  HANDLE threadHandle = nullptr;
  DWORD threadId = 0;
  if (sameThread) {
    thread.ok = OpenChartWindow();
  } else {
    threadHandle = CreateThread(nullptr, 0, RunWindowThread, &thread, 0, &threadId);
    WaitForSingleObject(thread.opened, INFINITE);
  }
  if (!thread.ok) {
    std::fprintf(stderr, "the chart window did not open\n");
    return 2;
  }

  FreeLibrary(Library);
  std::printf("library %s\n", GetModuleHandleW(L"Plotwin.dll") ? "still loaded" : "unloaded");
  std::fflush(stdout);
  // From this thread, and from the window's own when that is another.
  UseWindow(ChartDialog);
  if (threadHandle) {
    PostThreadMessageW(threadId, kUseWindow, 0, 0);
    WaitForSingleObject(thread.used, INFINITE);
  }
  std::printf("window %s\n", Fate(ChartDialog));
  std::fflush(stdout);
  SendMessageW(ChartDialog, WM_CLOSE, 0, 0);
  Pump();

  if (threadHandle) {
    PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(threadHandle, INFINITE);
    CloseHandle(threadHandle);
  }
  std::printf("closed\n");
  return 0;
}
