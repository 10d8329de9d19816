// The chart library as its host uses it: Plotwin.dll loaded by full path, its three exports
// bound by name. Results, caption and title, the block applied (order, rounding, ranges), every
// command, pan and zoom, the tooltip, printing to the prefix's PDF printer, and unloading.
#include <windows.h>
#include <commctrl.h>

#include "bench_env.h"
#include "painted_pixels.h"
#include "printed_pdf.h"
#include "plotwin/chart_data_block.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using OpenChart = int (*)(const char*);
using PassBlock = int (*)(const void*);
using RunCommand = int (*)(int);

// The configurator's text and its caption, code page 1251.
const char kHostText[] = "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea _ \xc3\xf0\xe0\xf4\xe8\xea \xea\xee\xf0\xf0\xe5\xea\xf6\xe8\xe8";
const char kHostCaption[] = "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea ";
constexpr int kChartControl = 3000;

constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kMarkerA = RGB(200, 0, 200);
constexpr COLORREF kMarkerB = RGB(0, 200, 200);
constexpr COLORREF kMarkerC = RGB(250, 150, 0);

// The chart window of this process by its caption: the configurators that other tests run beside
// this one show theirs under the same caption.
HWND OwnChartWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        char caption[64] = "";
        if (processId != GetCurrentProcessId() || !GetWindowTextA(window, caption, sizeof caption) ||
            std::strcmp(caption, kHostCaption) != 0)
          return TRUE;
        *reinterpret_cast<HWND*>(context) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void Pump(DWORD ms = 50) {
  const DWORD until = GetTickCount() + ms;
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (static_cast<int>(until - GetTickCount()) > 0);
}

struct Point {
  double x, y;
  COLORREF colour;
};

ChartDataImage Block(const std::vector<Point>& points, int decimals = 1, int sortFlag = 0) {
  ChartDataBlock b;
  b.Header.SentinelX = b.Header.SentinelY = -DBL_MAX;
  b.Header.Decimals = decimals;
  b.Header.SortFlag = sortFlag;
  b.Header.PointCount = static_cast<int>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    b.Points[i].X = points[i].x;
    b.Points[i].Y = points[i].y;
    b.Points[i].PointIndex = static_cast<int>(i + 1);
    b.Points[i].PointColour = static_cast<int32_t>(points[i].colour);
  }
  return SerializeChartDataBlock(b);
}

// The chart control's picture as it paints it.
class Picture {
 public:
  explicit Picture(HWND chart) {
    RECT r;
    GetClientRect(chart, &r);
    width_ = r.right;
    height_ = r.bottom;
    pixels_ = vkdtest::PaintedPixels(width_, height_, [chart](HDC dc) {
      SendMessageW(chart, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
  }

  COLORREF At(int x, int y) const {
    return vkdtest::PixelColour(pixels_[static_cast<size_t>(y) * width_ + x]);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += At(x, y) == c;
    return n;
  }
  // Centre and width of the pixels of one colour; found false when there are none.
  struct Blob {
    bool found = false;
    double x = 0, y = 0;
    int width = 0;
  };
  Blob Find(COLORREF c) const {
    Blob b;
    int n = 0, left = width_, right = -1;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) == c) {
          b.x += x, b.y += y, ++n;
          left = std::min(left, x), right = std::max(right, x);
        }
    if (n == 0) return b;
    b.found = true;
    b.x /= n, b.y /= n;
    b.width = right - left + 1;
    return b;
  }
  bool operator==(const Picture& o) const { return pixels_ == o.pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

class PlotwinTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(); }
  void TearDown() override { Unload(); }

  // As a host ends: the chart window is destroyed on this thread, then the library is freed.
  void Unload() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
          if (FindWindowExW(window, nullptr, L"ChartCtrl", nullptr)) DestroyWindow(window);
          return TRUE;
        },
        0);
    if (library_) FreeLibrary(library_);
    library_ = nullptr;
  }

  void Load() {
    const std::wstring path = vkdtest::WinePathFromUnix(PLOTWIN_DLL);
    library_ = LoadLibraryW(path.c_str());
    ASSERT_NE(library_, nullptr) << "cannot load " << PLOTWIN_DLL;
    open_ = reinterpret_cast<OpenChart>(reinterpret_cast<void*>(GetProcAddress(library_, "PlotwinFunc_1")));
    pass_ = reinterpret_cast<PassBlock>(reinterpret_cast<void*>(GetProcAddress(library_, "PlotwinFunc_2")));
    run_ = reinterpret_cast<RunCommand>(reinterpret_cast<void*>(GetProcAddress(library_, "PlotwinFunc_3")));
    ASSERT_TRUE(open_ && pass_ && run_);
  }

  HWND Open() {
    EXPECT_EQ(open_(kHostText), 1);
    HWND dialog = OwnChartWindow();
    EXPECT_NE(dialog, nullptr);
    Pump();
    return dialog;
  }
  HWND Chart(HWND dialog) { return GetDlgItem(dialog, kChartControl); }
  int Pass(const ChartDataImage& image) {
    const int r = pass_(image.data());
    Pump();
    return r;
  }

  static void Mouse(HWND chart, UINT message, WPARAM keys, double x, double y) {
    SendMessageW(chart, message, keys, MAKELPARAM(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
  }
  static void Drag(HWND chart, UINT down, UINT up, WPARAM keys, double x1, double y1, double x2, double y2) {
    Mouse(chart, down, keys, x1, y1);
    Mouse(chart, WM_MOUSEMOVE, keys, (x1 + x2) / 2, (y1 + y2) / 2);
    Mouse(chart, WM_MOUSEMOVE, keys, x2, y2);
    Mouse(chart, up, 0, x2, y2);
    Pump();
  }

  static HWND Tooltip(HWND dialog) {
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)))
      if (GetWindow(tip, GW_OWNER) == dialog) break;
    return tip;
  }

  // The tooltip keeps its own copy of the font it is given: compare sizes.
  static LONG TooltipFontHeight(HWND dialog) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Tooltip(dialog), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return std::abs(lf.lfHeight);
  }

  // The text of the chart's tooltip tool.
  static std::string TooltipText(HWND dialog) {
    HWND chart = GetDlgItem(dialog, kChartControl);
    HWND tip = Tooltip(dialog);
    if (!tip) return "<no tooltip>";
    char text[256] = "";
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(chart);
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
  }

  HMODULE library_ = nullptr;
  OpenChart open_ = nullptr;
  PassBlock pass_ = nullptr;
  RunCommand run_ = nullptr;
};

TEST_F(PlotwinTest, ExportsWaitForTheWindowAndOpenItOnce) {
  const ChartDataImage block = Block({{1, 1, kMarkerA}});
  EXPECT_EQ(pass_(block.data()), 0);
  EXPECT_EQ(run_(40), 0);
  EXPECT_EQ(OwnChartWindow(), nullptr);

  HWND dialog = Open();
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_EQ(open_("other caption_other title"), 2);
  char caption[128];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, kHostCaption);

  // Closing only hides; the next open shows the same window.
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(open_(kHostText), 2);
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(PlotwinTest, CaptionIsTheTextBeforeTheFirstUnderscore) {
  const std::string a128(128, 'a');
  const struct { std::string text, caption; } cases[] = {
      {"Plain caption", "Plain caption"}, {"A_B_C", "A"}, {a128 + "_late", ""}};
  for (const auto& c : cases) {
    Unload();
    Load();
    ASSERT_EQ(open_(c.text.c_str()), 1);
    HWND dialog = GetActiveWindow();
    char caption[256] = "?";
    EXPECT_NE(GetDlgItem(dialog, kChartControl), nullptr);
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_EQ(caption, c.caption) << c.text;
  }
}

TEST_F(PlotwinTest, BlockIsOrderedRoundedAndDrawnToScale) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  // Unsorted, X with five decimals, three decimals in the tooltip.
  ASSERT_EQ(Pass(Block({{3, 30, kMarkerA}, {1.23456, 10, kMarkerB}, {2, 20, kMarkerC}}, 3)), 1);
  const Picture picture(chart);
  const auto a = picture.Find(kMarkerA), b = picture.Find(kMarkerB), c = picture.Find(kMarkerC);
  ASSERT_TRUE(a.found && b.found && c.found);
  EXPECT_LT(b.x, c.x);
  EXPECT_LT(c.x, a.x);
  EXPECT_GT(b.y, c.y);  // pixels grow downward
  EXPECT_NEAR((c.x - b.x) / (a.x - b.x), (2 - 1.235) / (3 - 1.235), 0.03);
  EXPECT_NEAR((c.y - b.y) / (a.y - b.y), 0.5, 0.03);
  EXPECT_EQ(b.width, 8 - 2);  // the restored profile's 8-pixel marker, inside its outline

  // The tooltip shows the rounded point under the mouse, with the block's decimals.
  EXPECT_EQ(run_(40), 1);
  Mouse(chart, WM_MOUSEMOVE, 0, b.x, b.y);
  EXPECT_EQ(TooltipText(dialog), " X=1.235 \n Y=10.000 ");
  Mouse(chart, WM_MOUSEMOVE, 0, b.x + 30, b.y - 30);
  EXPECT_EQ(TooltipText(dialog), "");
  EXPECT_EQ(run_(-41), 1);
  Mouse(chart, WM_MOUSEMOVE, 0, a.x, a.y);
  EXPECT_EQ(TooltipText(dialog), "");

  // Refused blocks change nothing visible.
  ChartDataImage none = Block({{5, 5, kMarkerA}});
  none[28] = 0;  // PointCount
  EXPECT_EQ(Pass(none), 1);
  none[28] = 11;
  EXPECT_EQ(Pass(none), 1);
  EXPECT_EQ(pass_(nullptr), 1);
  Pump();
  EXPECT_TRUE(Picture(chart) == picture);
}

TEST_F(PlotwinTest, DecimalsOutsideTheRangeShowOne) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  ASSERT_EQ(Pass(Block({{5, 2, kMarkerA}}, 7)), 1);
  const auto a = Picture(chart).Find(kMarkerA);
  ASSERT_TRUE(a.found);
  run_(40);
  Mouse(chart, WM_MOUSEMOVE, 0, a.x, a.y);
  EXPECT_EQ(TooltipText(dialog), " X=5.0 \n Y=2.0 ");
}

// The host parses its point texts with strtod: "nan", "inf" and "1e308" reach the library as
// numbers. Such a point is left out; the chart shows the others exactly as without it.
TEST_F(PlotwinTest, PointsWithoutADrawableNumberAreLeftOutOfTheChart) {
  HWND chart = Chart(Open());
  ASSERT_EQ(Pass(Block({{1, 1, kMarkerA}, {2, 3, kMarkerB}})), 1);
  const Picture alone(chart);
  ASSERT_TRUE(alone.Find(kMarkerA).found && alone.Find(kMarkerB).found);
  const double nan = std::nan(""), inf = HUGE_VAL;
  const Point bad[] = {{nan, 2, kMarkerC}, {1.5, nan, kMarkerC}, {inf, 2, kMarkerC},
                       {1.5, -inf, kMarkerC}, {1e308, 2, kMarkerC}, {1.5, -1e308, kMarkerC}};
  for (const Point& point : bad) {
    ASSERT_EQ(Pass(Block({{1, 1, kMarkerA}, point, {2, 3, kMarkerB}})), 1);
    const Picture picture(chart);
    EXPECT_FALSE(picture.Find(kMarkerC).found) << point.x << " " << point.y;
    EXPECT_TRUE(picture == alone) << point.x << " " << point.y;
  }
}

TEST_F(PlotwinTest, CommandsSwitchGridAndMaximizeBox) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  ASSERT_EQ(Pass(Block({{0, 0, kMarkerA}, {10, 10, kMarkerB}})), 1);
  const int withGrid = Picture(chart).Count(kGreen);
  EXPECT_EQ(run_(-21), 1);
  const int without = Picture(chart).Count(kGreen);
  EXPECT_LT(without, withGrid * 2 / 3);
  EXPECT_EQ(run_(20), 1);
  EXPECT_EQ(Picture(chart).Count(kGreen), withGrid);

  EXPECT_EQ(run_(30), 1);
  EXPECT_TRUE(GetWindowLongW(dialog, GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_EQ(run_(-31), 1);
  EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_MAXIMIZEBOX);

  const Picture before(chart);
  for (int code : {51, -42, 11, 0, 1000, -1000}) EXPECT_EQ(run_(code), 1) << code;
  Pump();
  EXPECT_TRUE(Picture(chart) == before);
  EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_MAXIMIZEBOX);
}

TEST_F(PlotwinTest, MaximizedWindowUsesTheLargeProfile) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  ASSERT_EQ(Pass(Block({{1, 1, kMarkerA}, {2, 3, kMarkerB}})), 1);
  const LONG smallFont = TooltipFontHeight(dialog);
  ASSERT_GT(smallFont, 0);
  run_(30);
  ShowWindow(dialog, SW_MAXIMIZE);
  Pump(200);
  EXPECT_EQ(Picture(chart).Find(kMarkerA).width, 12 - 2);  // inside the marker's outline
  EXPECT_GT(TooltipFontHeight(dialog), smallFont);
  // Minimized and restored it comes back maximized, built as it was.
  ShowWindow(dialog, SW_MINIMIZE);
  Pump(200);
  ShowWindow(dialog, SW_RESTORE);
  Pump(200);
  EXPECT_TRUE(IsZoomed(dialog));
  EXPECT_EQ(Picture(chart).Find(kMarkerA).width, 12 - 2);
  ShowWindow(dialog, SW_RESTORE);
  Pump(200);
  EXPECT_EQ(Picture(chart).Find(kMarkerA).width, 8 - 2);
  EXPECT_EQ(TooltipFontHeight(dialog), smallFont);
}

TEST_F(PlotwinTest, PanAndZoomOnlyWhenSwitchedOn) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  ASSERT_EQ(Pass(Block({{0, 0, kMarkerA}, {10, 5, kMarkerB}, {20, 10, kMarkerC}})), 1);
  const Picture original(chart);
  const auto a = original.Find(kMarkerA), b = original.Find(kMarkerB), c = original.Find(kMarkerC);

  // A new window: the mouse pans and zooms nothing.
  Drag(chart, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 100, 100, 130, 80);
  Drag(chart, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, a.x - 5, b.y - 5, b.x + 5, a.y + 5);
  EXPECT_TRUE(Picture(chart) == original);

  ASSERT_EQ(run_(10), 1);
  Drag(chart, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 100, 100, 130, 80);
  const auto panned = Picture(chart).Find(kMarkerB);
  // The data follow the mouse; the tick labels of the new range may move the plot's edges a
  // little.
  EXPECT_NEAR(panned.x - b.x, 30, 3);
  EXPECT_NEAR(panned.y - b.y, -20, 3);

  // Back to the block's ranges: a rectangle dragged up and to the left.
  Drag(chart, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 200, 200, 150, 150);
  EXPECT_TRUE(Picture(chart) == original);

  // Zoom into the rectangle round A and B: C leaves the plot, A and B move apart.
  Drag(chart, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, a.x - 10, b.y - 10, b.x + 10, a.y + 10);
  const Picture zoomed(chart);
  const auto za = zoomed.Find(kMarkerA), zb = zoomed.Find(kMarkerB);
  ASSERT_TRUE(za.found && zb.found);
  EXPECT_FALSE(zoomed.Find(kMarkerC).found);
  EXPECT_GT(zb.x - za.x, (b.x - a.x) * 1.5);
  EXPECT_GT(c.x, b.x);

  ASSERT_EQ(run_(-11), 1);
  Drag(chart, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 100, 100, 130, 80);
  EXPECT_TRUE(Picture(chart) == zoomed);
}

TEST_F(PlotwinTest, CallsFromAnotherThreadRunOnTheWindowsThread) {
  HWND dialog = Open();
  HWND chart = Chart(dialog);
  std::atomic<int> passed{-5}, commanded{-5};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    const ChartDataImage block = Block({{1, 1, kMarkerA}, {2, 2, kMarkerB}});
    passed = pass_(block.data());
    commanded = run_(-21);
    done = true;
  });
  while (!done) Pump(10);
  worker.join();
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(commanded, 1);
  EXPECT_TRUE(Picture(chart).Find(kMarkerB).found);
}

// The host destroys the window on its own thread, then frees the library: the library's unloading
// (under the loader lock) has no window left to deal with, and nothing calls into its code later.
TEST_F(PlotwinTest, TheWindowDestroyedBeforeTheLibraryIsFreedLeavesNothingBehind) {
  HWND dialog = Open();
  ASSERT_EQ(Pass(Block({{1, 1, kMarkerA}})), 1);
  run_(40);
  Mouse(Chart(dialog), WM_MOUSEMOVE, 0, 10, 10);
  ASSERT_TRUE(DestroyWindow(dialog));
  EXPECT_EQ(OwnChartWindow(), nullptr);
  FreeLibrary(library_);
  library_ = nullptr;
  EXPECT_EQ(GetModuleHandleW(L"Plotwin.dll"), nullptr);
  Pump();  // nothing left that calls into the unloaded code

  Load();
  EXPECT_EQ(pass_(Block({{1, 1, kMarkerA}}).data()), 0);
  HWND again = Open();
  EXPECT_TRUE(IsWindowVisible(again));
}

// A host may free the library with the chart still open, on the window's thread or on another.
// The host that does so (plotwin-unload-host) then repaints, mouses over, resizes and closes the
// window in a process of its own: no procedure of the window may be left in the unloaded code.
// The window's own thread sees it destroyed; another thread finds it hidden.
struct HostRun {
  bool ended = false;
  DWORD exitCode = 0;
  std::string output;
};

HostRun RunUnloadHost(const char* thread) {
  HostRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    run.output = "cannot make a pipe for the host's output";
    return run;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const std::wstring exe = vkdtest::WinePathFromUnix(PLOTWIN_UNLOAD_HOST_EXE);
  std::wstring commandLine = L"\"" + exe + L"\" \"" + vkdtest::WinePathFromUnix(PLOTWIN_DLL) + L"\" " +
                             std::wstring(thread, thread + std::strlen(thread));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (started) {
    // A bound on a hang, not a measure of speed: the host does its work in well under a second.
    run.ended = WaitForSingleObject(process.hProcess, 40000) == WAIT_OBJECT_0;
    if (!run.ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got)
      for (DWORD i = 0; i < got; ++i)
        if (buffer[i] != '\r') run.output += buffer[i];
  } else {
    run.output = "cannot start the host, error " + std::to_string(GetLastError());
  }
  CloseHandle(readEnd);
  return run;
}

TEST(PlotwinUnload, FreedWithTheChartOpenTheWindowNeverRunsUnloadedCode) {
  const struct {
    const char* thread;
    const char* output;
  } cases[] = {
      {"same", "library unloaded\nwindow gone\nclosed\n"},
      {"other", "library unloaded\nwindow hidden\nclosed\n"},
  };
  for (const auto& c : cases) {
    const HostRun run = RunUnloadHost(c.thread);
    if (!run.ended)
      ADD_FAILURE() << "freed on the " << c.thread << " thread: the host hung using the chart window after "
                    << "the library went\n" << run.output;
    else if (run.exitCode != 0)
      ADD_FAILURE() << "freed on the " << c.thread << " thread: the host ended with 0x" << std::hex
                    << run.exitCode << "\n" << run.output;
    else
      EXPECT_EQ(run.output, c.output) << "freed on the " << c.thread << " thread";
  }
}

// --- printing -------------------------------------------------------------------------------

// Presses a button of the print dialog once it shows (a dialog of this process other than the
// chart's).
class PrintDialogAnswer {
 public:
  PrintDialogAnswer(HWND chartDialog, int button)
      : thread_([=] {
          for (int i = 0; i < 1500 && !stop_; ++i, Sleep(20)) {
            HWND box = nullptr;
            while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr))) {
              DWORD pid = 0;
              GetWindowThreadProcessId(box, &pid);
              if (box == chartDialog || pid != GetCurrentProcessId() || !IsWindowVisible(box)) continue;
              wchar_t title[128] = L"";
              GetWindowTextW(box, title, 128);
              seen_ = title;
              PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
              return;
            }
          }
        }) {}
  ~PrintDialogAnswer() {
    stop_ = true;
    thread_.join();
  }
  std::wstring Seen() const { return seen_; }

 private:
  std::atomic<bool> stop_{false};
  std::wstring seen_;
  std::thread thread_;
};

bool WaitForFile(const std::wstring& path, DWORD ms) {
  return vkdtest::WaitForFile(path, ms, [] { Pump(100); });
}

TEST_F(PlotwinTest, PrintWritesThePageAndCancelPrintsNothing) {
  const std::wstring pdf = vkdtest::PrintedPdfPath();
  ASSERT_FALSE(pdf.empty()) << "VKD_PDF_OUT not set";
  DeleteFileW(pdf.c_str());
  HWND dialog = Open();
  ASSERT_EQ(Pass(Block({{0, 0, kMarkerA}, {10, 20, kMarkerB}, {20, 15, kMarkerC}}, 2)), 1);

  {
    PrintDialogAnswer cancel(dialog, IDCANCEL);
    EXPECT_EQ(run_(50), 1);
  }
  EXPECT_FALSE(WaitForFile(pdf, 3000)) << "a cancelled print wrote a page";

  {
    PrintDialogAnswer ok(dialog, IDOK);
    EXPECT_EQ(run_(50), 1);
    EXPECT_FALSE(ok.Seen().empty());
  }
  ASSERT_TRUE(WaitForFile(pdf, 60000)) << "no PDF from the prefix's printer";
  EXPECT_EQ(vkdtest::FileMagic(pdf), "%PDF");
}

}  // namespace
