// Page GrAF: the setpoint-correction graph, its point count nOdE and ten points X/Y, shown and
// printed through the chart library when "Plotwin.dll" is beside the program. Points beyond
// nOdE are unusable; a written nOdE re-reads the points (auto-read on, connected), any other
// single transfer refreshes a chart on show.
#include <windows.h>

#include <cwchar>
#include <iterator>

#include "link/link_host.h"
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/report/chart_hook.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/transfer/worker_slot.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"
#include "shell/transfer/box_owner.h"

namespace vkd752 {
namespace {

constexpr ParamShape F = ParamShape::Field;
constexpr int kMaxPoints = 10;

// Point k (1...10): X record 180 + k, Y record 190 + k, index k - 1; each field is its button + 1.
#define GRAF_POINT(k, x, y, attrX, attrY)                                                      \
  PageParam{x, (x) + 1, kFirstGraphX + (k) - 1, (k) - 1, F, attrX, 0, true},                   \
      PageParam{y, (y) + 1, kFirstGraphX + 9 + (k), (k) - 1, F, attrY, 0, true}

// The column lists belong to the first point of their column.
const PageParam kGrafParams[] = {
    {IDC_GRAF_NODE, IDC_GRAF_NODE_FIELD, kGraphPointCount, kNoIndexTag, F, IDC_GRAF_NODE_EDIT_ATTR},
    GRAF_POINT(1, IDC_GRAF_X1, IDC_GRAF_Y1, IDC_GRAF_X_EDIT_ATTR, IDC_GRAF_Y_EDIT_ATTR),
    GRAF_POINT(2, IDC_GRAF_X2, IDC_GRAF_Y2, 0, 0),
    GRAF_POINT(3, IDC_GRAF_X3, IDC_GRAF_Y3, 0, 0),
    GRAF_POINT(4, IDC_GRAF_X4, IDC_GRAF_Y4, 0, 0),
    GRAF_POINT(5, IDC_GRAF_X5, IDC_GRAF_Y5, 0, 0),
    GRAF_POINT(6, IDC_GRAF_X6, IDC_GRAF_Y6, 0, 0),
    GRAF_POINT(7, IDC_GRAF_X7, IDC_GRAF_Y7, 0, 0),
    GRAF_POINT(8, IDC_GRAF_X8, IDC_GRAF_Y8, 0, 0),
    GRAF_POINT(9, IDC_GRAF_X9, IDC_GRAF_Y9, 0, 0),
    GRAF_POINT(10, IDC_GRAF_X10, IDC_GRAF_Y10, 0, 0),
};

#undef GRAF_POINT

const int kKeysRefreshedOnLoad[] = {kGraphPointCount};

void AfterLoad(HWND) { ApplyGraphPointCount(); }

// nOdE is checked while it is typed: outside 1...10 it becomes 1.
void CheckPointCount(HWND field, const PageParam& param) {
  if (param.record != kGraphPointCount) return;
  wchar_t typed[9] = L"";
  GetWindowTextW(field, typed, 9);
  const long count = std::wcstol(typed, nullptr, 10);
  KeyParamCache[kGraphPointCount] = static_cast<int32_t>(count);
  if (count < 1 || count > kMaxPoints) {
    ShowBoxOver(field, L"Параметр nOdE может принимать значения только 1 ... 10  ",
                L"VKD752  Параметр nOdE - недопустимое значение", MB_OK | MB_ICONWARNING);
    KeyParamCache[kGraphPointCount] = 1;
    CopyRecordText(WorkTable[kGraphPointCount].value, "1");
    SetWindowTextW(field, L"1");
  }
  ApplyGraphPointCount();
}

void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  if (record == kGraphPointCount) {
    if (command == ReadParamCommand || !AutoWriteMode) ApplyGraphPointCount();
    if (command == WriteParamCommand && AutoReadMode && DeviceConnected()) {
      StartWorker(GraphPointsRereadThread, ReadAllOperation);
      return;  // the re-read refreshes the chart when it ends
    }
  }
  RefreshVisibleChart(page, SetpointCorrectionChart);
}

const PageProtocol kGrafProtocol{kGrafParams, static_cast<int>(std::size(kGrafParams)), AfterTransfer};

const PageForm kGrafForm{kGrafProtocol, {}, IDC_GRAF_ATTR_HEADING, {}, kKeysRefreshedOnLoad, AfterLoad,
                         CheckPointCount};

// The chart buttons: loaded once per run by the first creation that finds the library; later
// creations show them only when its three entry points are there.
void ShowChartButtons(HWND page) {
  HWND show = GetDlgItem(page, IDC_GRAF_SHOW_CHART), print = GetDlgItem(page, IDC_GRAF_PRINT_CHART);
  bool visible;
  if (!Chart.library) {
    visible = LoadChartLibrary();
  } else {
    visible = ChartBound();
    EnableWindow(print, Chart.shown);
  }
  ShowWindow(show, visible ? SW_SHOW : SW_HIDE);
  ShowWindow(print, visible ? SW_SHOW : SW_HIDE);
}

void ShowGraph(HWND page) {
  if (!ChartBound()) return;
  ShowChartData(page, SetpointCorrectionChart);
  ApplyHintsToChart();
  if (Chart.shown) return;
  Chart.shown = true;
  EnableWindow(GetDlgItem(page, IDC_GRAF_PRINT_CHART), TRUE);
  Chart.window = FindChartWindow(SetpointCorrectionChart);
}

}  // namespace

const ChartModel SetpointCorrectionChart{
    "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea _ \xc3\xf0\xe0\xf4\xe8\xea \xea\xee\xf0\xf0\xe5\xea\xf6\xe8\xe8",
    L"  VKD752  График ", kDecimalPoint, kGraphPointCount, kFirstGraphX, kFirstGraphX + 10};

void ApplyGraphPointCount() {
  const int32_t count = KeyParamCache[kGraphPointCount];
  for (const PageParam& param : kGrafParams) {
    const int point = param.record - (param.record > kFirstGraphX + 9 ? kFirstGraphX + 9 : kFirstGraphX - 1);
    if (param.record == kGraphPointCount || point == 1) continue;
    const bool inUse = count >= 2 && count <= kMaxPoints && point <= count;
    EnableWindow(FormControl(kGrafForm, param.buttonId), inUse);
    EnableWindow(FormControl(kGrafForm, param.controlId), inUse);
  }
}

namespace {

// A column list speaks for all ten points of its column: the choice the first point's record
// took goes into the other nine (the instrument gets it once, with the first point's index).
void CopyColumnAttribute(int firstRecord) {
  for (int record = firstRecord + 1; record < firstRecord + kMaxPoints; ++record)
    CopyRecordText(WorkTable[record].edit, WorkTable[firstRecord].edit);
}

}  // namespace

INT_PTR CALLBACK GrafPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_GRAF_SHOW_CHART: ShowGraph(page); return TRUE;
      case IDC_GRAF_PRINT_CHART: SendChartCommand(ChartPrint); return TRUE;
    }
  }
  if (message == WM_INITDIALOG) ShowChartButtons(page);
  const INT_PTR result = PageFormMessage(page, kGrafForm, message, wParam, lParam);
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK) {
    const int list = LOWORD(wParam);
    if (list == IDC_GRAF_X_EDIT_ATTR) CopyColumnAttribute(kFirstGraphX);
    if (list == IDC_GRAF_Y_EDIT_ATTR) CopyColumnAttribute(kFirstGraphX + kMaxPoints);
  }
  return result;
}

}  // namespace vkd752
