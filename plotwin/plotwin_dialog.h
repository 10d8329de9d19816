// The chart dialog: a modeless window from the library's template holding the chart control.
// Closing it only hides it; it lives until the library is unloaded.
#pragma once

#include "chart_ctrl.h"
#include "chart_data_block.h"

#include <windows.h>

class CPlotwinDlg1 {
 public:
  CPlotwinDlg1() = default;
  CPlotwinDlg1(const CPlotwinDlg1&) = delete;
  CPlotwinDlg1& operator=(const CPlotwinDlg1&) = delete;

  bool Create();  // from the template, no parent
  HWND Window() const { return hwnd_; }
  // For a library unloading while another thread's window lives, which cannot be destroyed from
  // there: the window, its chart and its tooltip are handed the system's default procedure and
  // hidden without waiting on their thread (the loader lock is held), and this object goes.
  void LeaveToTheSystem();

  // 0 applied; -1 null block; -2 point count outside 1..10; -3 no chart.
  int ApplyChartData(const ChartDataBlock* block);
  // `index` is the command code + 41, within 0..91.
  int RunChartCommand(int index);

  CChartCtrl chart;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void OnSize(WPARAM kind, int width, int height);
  void SetMaximizeBox(bool on);
  void Release();  // forgets the window and deletes this object
  void BuildSeries(const ChartDataBlock& block, int n);

  HWND hwnd_ = nullptr;
  // Widened ranges of the last application.
  double xlo_ = 0, xhi_ = 0, ylo_ = 0, yhi_ = 0;
};

// Runs an export's work on the dialog's thread when another thread calls it.
constexpr UINT kRunOnWindowThread = WM_APP + 0x51;
struct ExportCall {
  int (*work)(const void* argument);
  const void* argument;
  int result;
};
