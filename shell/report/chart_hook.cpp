/*
 * Loads the plotting library at run time and feeds it points taken from the parameter table. Chart
 * holds the module, its entry points and its window, and ChartBound tells whether all entries were
 * found; commands and refreshes depend on it. Showing data refills one static block, serializes it
 * into a byte image and passes that image to the library. FreeChartLibrary ends it all and resets
 * Chart, after which commands do nothing until the library is bound again.
 */
#include "shell/report/chart_hook.h"

#include <cfloat>
#include <cstdlib>
#include <cwchar>

#include "link/link_state.h"
#include "link/value_codec.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"

namespace {

constexpr int32_t kUnreadColour = 0xC0C0C0;

// ShowChartData later overwrites the decimals, the point count and each point's X, Y and colour.
// The sentinels, flags, header colour and 1-based point numbers stay as set here.
ChartDataBlock PresetBlock() {
  ChartDataBlock block;
  block.Header.SentinelX = block.Header.SentinelY = -DBL_MAX;
  block.Header.Decimals = 1;
  block.Header.SortFlag = 0;
  block.Header.HeaderColour = 0xFFFFFF;
  block.Header.PointCount = 1;
  for (int i = 0; i < ChartMaxPoints; ++i) {
    ChartPointRecord& point = block.Points[i];
    point.X = point.Y = 0.0;
    point.Reserved1 = 1;
    point.PointIndex = i + 1;
    point.PointColour = 0xFFFFFF;
    point.Reserved2 = 0;
  }
  return block;
}

ChartDataBlock Block = PresetBlock();
// Static, so the pointer given to the library remains valid after the call; the next ShowChartData
// overwrites the bytes.
ChartDataImage BlockImage{};

// A missing export leaves the entry null, which ChartBound catches later.
template <class F>
void Bind(F*& entry, const char* name) {
  entry = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(Chart.library, name)));
}

// The decimal point is normalized first because strtod stops at a separator it does not expect. A
// text without a number gives 0.
double PointValue(int record) {
  NormalizeRecordDecimalPoint(record);
  return std::strtod(WorkTable[record].value, nullptr);
}

}  // namespace

const ChartModel kNoChart{nullptr, nullptr, 0, 0, 0, 0};
ChartBinding Chart;

// True means the module is loaded, not that its entries were found. Once one is loaded, a further
// call ignores `path`.
bool BindChartLibrary(const std::wstring& path) {
  if (Chart.library) return true;
  Chart.library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!Chart.library) return false;
  Bind(Chart.open, "PlotwinFunc_1");
  Bind(Chart.pass, "PlotwinFunc_2");
  Bind(Chart.command, "PlotwinFunc_3");
  return true;
}

namespace {

HMODULE EarlyMappedLibrary = nullptr;

std::wstring ChartLibraryPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, and the folder taken from it would be wrong.
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + L"Plotwin.dll";
}

}  // namespace

bool LoadChartLibrary() {
  const std::wstring path = ChartLibraryPath();
  return !path.empty() && BindChartLibrary(path);
}

// Holds a module reference of its own, apart from Chart.library, so ChartBound stays false until
// LoadChartLibrary runs.
void MapChartLibraryEarly() {
  const std::wstring path = ChartLibraryPath();
  if (!EarlyMappedLibrary && !path.empty())
    EarlyMappedLibrary = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Looks through the top-level windows and stops at the first match. The process is compared first,
// because a second running copy may have a window with the same caption. Only 63 characters are
// read, so a longer caption never matches.
HWND FindChartWindow(const ChartModel& chart) {
  struct Search {
    const wchar_t* caption;
    HWND found;
  } search{chart.windowCaption, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        wchar_t caption[64] = L"";
        if (processId != GetCurrentProcessId() || !GetWindowTextW(window, caption, 64) ||
            std::wcscmp(caption, s->caption) != 0)
          return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ChartBound() { return Chart.library && Chart.open && Chart.pass && Chart.command; }

bool ChartWindowVisible() { return Chart.window && IsWindowVisible(Chart.window); }

void FreeChartLibrary() {
  // Destroyed here, on the thread that made it, rather than by the library's unloading, which
  // runs under the loader lock.
  if (Chart.window && IsWindow(Chart.window)) DestroyWindow(Chart.window);
  if (Chart.library) FreeLibrary(Chart.library);
  Chart = ChartBinding{};
  if (EarlyMappedLibrary) FreeLibrary(EarlyMappedLibrary);
  EarlyMappedLibrary = nullptr;
}

void SendChartCommand(int code) {
  if (ChartBound()) Chart.command(code);
}

void ApplyHintsToChart() { SendChartCommand(HintsEnabled ? ChartTooltipOn : ChartTooltipOff); }

const ChartDataBlock& ChartBlock() { return Block; }

// Requires ChartBound to be true, as the entries are called without a test. SendMessageW returns
// only once the page has handled the store message, so the table is read after that. The result is
// the library's own.
int ShowChartData(HWND page, const ChartModel& chart) {
  if (page) SendMessageW(page, StorePageMsg, 0, 0);
  Chart.open(chart.text);
  Block.Header.Decimals = std::atoi(WorkTable[chart.decimalsRecord].value);
  Block.Header.PointCount = std::atoi(WorkTable[chart.countRecord].value);
  // Fills every slot of the block, whatever the point count says.
  for (int i = 0; i < ChartMaxPoints; ++i) {
    const int x = chart.firstX + i, y = chart.firstY + i;
    ChartPointRecord& point = Block.Points[i];
    point.X = PointValue(x);
    point.Y = PointValue(y);
    const uint32_t colour = ParamInfoTable[y].valueColour;
    // A point takes its colour from the table only if its X and Y records agree on it; otherwise
    // it is grey.
    point.PointColour = colour == ParamInfoTable[x].valueColour ? static_cast<int32_t>(colour) : kUnreadColour;
  }
  BlockImage = SerializeChartDataBlock(Block);
  return Chart.pass(BlockImage.data());
}

// A model without text, such as kNoChart, has no chart and is passed over.
void RefreshVisibleChart(HWND page, const ChartModel& chart) {
  if (chart.text && ChartBound() && ChartWindowVisible()) ShowChartData(page, chart);
}
