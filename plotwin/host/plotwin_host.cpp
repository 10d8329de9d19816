// Plays the configurator's side of the chart library: loads Plotwin.dll by full path, opens the
// chart with a block made from the command line and sends commands. Used for screenshots and
// for the redraw benchmark.
//   plotwin-host [--dll PATH] [--text TEXT] [--points X:Y:RRGGBB,...] [--decimals N]
//                [--sort-flag N] [--commands C,C,...] [--maximize] [--bench N]
#include <windows.h>

#include "plotwin/chart_data_block.h"

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using OpenChart = int (*)(const char*);
using PassBlock = int (*)(const void*);
using RunCommand = int (*)(int);

// The library adds 41 to a command code, so this arrives as index 51, its switch for pan and zoom.
constexpr int kPanZoomOn = 10;

// An option absent from the command line keeps the value here; bench 0 means the window stays open
// for the user instead of being timed.
struct Options {
  std::wstring dll;
  std::string text = "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea _ \xc3\xf0\xe0\xf4\xe8\xea \xea\xee\xf0\xf0\xe5\xea\xf6\xe8\xe8 "
                     "\xf3\xf1\xf2\xe0\xe2\xea\xe8";  // the configurator's caption and title (code page 1251)
  std::wstring points = L"0:0:0000FF,10:20:00A000,20:15:FF0000,30:35:C0C0C0,40:30:0000FF,"
                        L"50:42:00A000,60:40:FF0000,70:55:0000FF,80:50:00A000,90:60:FF0000";
  int decimals = 1;
  int sortFlag = 0;
  std::vector<int> commands;
  bool maximize = false;
  int bench = 0;
};

std::wstring DefaultDll() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path);
  // Keeps everything up to and including the last backslash, so the library beside the executable
  // is found whatever the current directory is.
  dir.resize(dir.find_last_of(L'\\') + 1);
  return dir + L"Plotwin.dll";
}

ChartDataImage MakeBlock(const Options& o) {
  ChartDataBlock block;
  block.Header.SentinelX = block.Header.SentinelY = -DBL_MAX;
  block.Header.Decimals = o.decimals;
  block.Header.SortFlag = o.sortFlag;
  int n = 0;
  // Stops at the end of the text or at ChartMaxPoints, so surplus points are ignored.
  for (const wchar_t* at = o.points.c_str(); *at && n < ChartMaxPoints; ++n) {
    wchar_t* end;
    ChartPointRecord& p = block.Points[n];
    p.X = wcstod(at, &end);
    p.Y = wcstod(end + 1, &end);
    const unsigned long rgb = wcstoul(end + 1, &end, 16);  // RRGGBB as people write colours
    // RGB() puts red in the low byte: FF0000 from the command line becomes 0x000000FF in the
    // block.
    p.PointColour = static_cast<int32_t>(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    p.PointIndex = n + 1;
    // Steps over the separator, or stays on the terminating zero, which ends the loop.
    at = *end ? end + 1 : end;
  }
  block.Header.PointCount = n;
  // Unused records are numbered too: after four points the fifth record gets 5.
  for (int k = n; k < ChartMaxPoints; ++k) block.Points[k].PointIndex = k + 1;
  return SerializeChartDataBlock(block);
}

void PumpFor(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  MSG msg;
  // The unsigned difference read as signed stays right when the tick count wraps: until 5 at tick
  // 0xFFFFFFFB leaves 10 ms.
  while (static_cast<int>(until - GetTickCount()) > 0) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

double MillisecondsPer(int runs, const std::chrono::steady_clock::duration& total) {
  return std::chrono::duration<double, std::milli>(total).count() / runs;
}

// Redraw of the ten-point chart: a whole rebuild from the block (two renderings), and one pan
// step (one rendering into the back buffer and its copy to the screen).
void Bench(HWND dialog, PassBlock pass, const ChartDataImage& image, int runs) {
  using Clock = std::chrono::steady_clock;
  HWND chart = GetDlgItem(dialog, 3000);
  auto start = Clock::now();
  // This thread opened the window, so the library does the work directly and has finished it when
  // the call returns.
  for (int i = 0; i < runs; ++i) pass(image.data());
  const double rebuild = MillisecondsPer(runs, Clock::now() - start);

  SendMessageW(chart, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 200));
  start = Clock::now();
  for (int i = 0; i < runs; ++i) {
    // Alternates between 199 and 201, so each step is a real move and the view does not drift
    // away.
    const int x = 200 + (i % 2 ? 1 : -1);
    SendMessageW(chart, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(x, 200));
    // Forces the pending paint inside the timed span; left to the queue, the paints of many moves
    // would merge into one.
    UpdateWindow(chart);
  }
  const double pan = MillisecondsPer(runs, Clock::now() - start);
  SendMessageW(chart, WM_RBUTTONUP, 0, MAKELPARAM(200, 200));
  printf("ten points, %d runs: rebuild from the block %.3f ms, pan redraw %.3f ms (a frame at 60 Hz: 16.7 ms)\n",
         runs, rebuild, pan);
}

}  // namespace

// Returns 2 for an unknown option, 1 when the library or an export cannot be found, else 0. An
// option that needs a value but comes last counts as unknown.
int wmain(int argc, wchar_t** argv) {
  Options o;
  o.dll = DefaultDll();
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    const bool more = i + 1 < argc;
    if (a == L"--dll" && more) o.dll = argv[++i];
    else if (a == L"--points" && more) o.points = argv[++i];
    else if (a == L"--decimals" && more) o.decimals = _wtoi(argv[++i]);
    else if (a == L"--sort-flag" && more) o.sortFlag = _wtoi(argv[++i]);
    else if (a == L"--maximize") o.maximize = true;
    else if (a == L"--bench" && more) o.bench = _wtoi(argv[++i]);
    else if (a == L"--commands" && more) {
      for (const wchar_t* at = argv[++i]; *at;) {
        wchar_t* end;
        o.commands.push_back(static_cast<int>(wcstol(at, &end, 10)));
        at = *end ? end + 1 : end;
      }
    } else if (a == L"--text" && more) {
      const std::wstring t = argv[++i];
      // Length -1 makes the count include the terminator: "AB" gives 3 bytes, and the resize below
      // drops the last.
      o.text.assign(WideCharToMultiByte(CP_ACP, 0, t.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
      WideCharToMultiByte(CP_ACP, 0, t.c_str(), -1, o.text.data(), static_cast<int>(o.text.size()), nullptr, nullptr);
      o.text.resize(o.text.size() - 1);
    } else {
      fprintf(stderr, "unknown option %ls\n", a.c_str());
      return 2;
    }
  }

  HMODULE library = LoadLibraryW(o.dll.c_str());
  if (!library) {
    fprintf(stderr, "cannot load %ls (error %lu)\n", o.dll.c_str(), GetLastError());
    return 1;
  }
  auto open = reinterpret_cast<OpenChart>(reinterpret_cast<void*>(GetProcAddress(library, "PlotwinFunc_1")));
  auto pass = reinterpret_cast<PassBlock>(reinterpret_cast<void*>(GetProcAddress(library, "PlotwinFunc_2")));
  auto run = reinterpret_cast<RunCommand>(reinterpret_cast<void*>(GetProcAddress(library, "PlotwinFunc_3")));
  if (!open || !pass || !run) {
    fprintf(stderr, "an export is missing\n");
    return 1;
  }
  printf("open=%d\n", open(o.text.c_str()));
  const ChartDataImage image = MakeBlock(o);
  printf("block=%d\n", pass(image.data()));
  // Without an underscore find returns npos, and substr then takes the whole text.
  const std::string caption = o.text.substr(0, o.text.find('_'));
  HWND dialog = FindWindowA(nullptr, caption.c_str());
  if (o.maximize) {
    // Command 30 adds the maximize box to the window's style. Maximizing then sends WM_SIZE, on
    // which the dialog rebuilds the chart with its larger sizes.
    run(30);
    ShowWindow(dialog, SW_MAXIMIZE);
  }
  for (int c : o.commands) printf("command %d=%d\n", c, run(c));
  // Redirected output is buffered; flushing shows these results while the window is still open.
  fflush(stdout);
  if (o.bench > 0) {
    // Opening the chart switches pan and zoom off, so they must be on before the benchmark drags.
    run(kPanZoomOn);
    PumpFor(300);
    Bench(dialog, pass, image, o.bench);
    DestroyWindow(dialog);
    FreeLibrary(library);
    return 0;
  }
  // Until the window is closed (hidden): then, as a host ends, the window is destroyed and the
  // library freed.
  MSG msg;
  // Closing only hides the dialog and posts no WM_QUIT, so visibility is tested before waiting for
  // the next message.
  while (IsWindowVisible(dialog) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Destroying the window on its own thread lets the dialog object delete itself while its code is
  // still loaded; FreeLibrary then finds no dialog left.
  DestroyWindow(dialog);
  FreeLibrary(library);
  printf("freed, window %s\n", IsWindow(dialog) ? "still there" : "destroyed");
  return 0;
}
