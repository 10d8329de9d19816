// The chart library "Plotwin.dll" beside the program: bound once by its full path (the current
// directory is never searched), its three exports looked up by name, kept until exit. The
// model's chart (its caption and the records of its points) is turned into the library's
// 352-byte data block and handed over; the main window's hint switch and its bulk runs reach
// the chart through here.
#pragma once

#include <windows.h>

#include <string>

#include "plotwin/chart_data_block.h"

// Where a model's chart takes its data from.
struct ChartModel {
  const char* text;           // "caption_title" handed to the library, code page 1251; null: no chart
  const wchar_t* windowCaption;  // the chart window's caption, looked up once
  int decimalsRecord;         // the tooltip's decimal places
  int countRecord;            // the number of points the library draws
  int firstX;                 // X of point i is firstX + i - 1, Y is firstY + i - 1
  int firstY;
};
extern const ChartModel kNoChart;

// ChartCommand codes the configurators send.
enum ChartCommandCode : int { ChartTooltipOn = 40, ChartTooltipOff = -41, ChartPrint = 50 };

struct ChartBinding {
  HMODULE library = nullptr;
  int(__cdecl* open)(const char* text) = nullptr;      // PlotwinFunc_1
  int(__cdecl* pass)(const void* block) = nullptr;     // PlotwinFunc_2
  int(__cdecl* command)(int code) = nullptr;           // PlotwinFunc_3
  bool shown = false;    // the graph was shown once in this run
  HWND window = nullptr;  // the chart window, found when first shown
};
extern ChartBinding Chart;

// Loads the library at `path` unless one is loaded; true when a library is loaded. Entry points
// not found stay null.
bool BindChartLibrary(const std::wstring& path);
// "Plotwin.dll" in the program's own folder.
bool LoadChartLibrary();
// Maps the library beside the program before the port is first used and keeps it mapped until
// exit, so that the page's later binding only counts a reference. Under Wine every wait for the
// transmitter-empty event runs on a thread of the serial driver that ends without leaving the
// loader's thread list; a library with thread-local storage (every mingw-built one) mapped after
// such waits makes the loader walk the dead entries, and it spins or faults.
void MapChartLibraryEarly();
// The chart window the library made in this process, by its caption; null when there is none.
// Another configurator's chart on the same desktop carries the same caption.
HWND FindChartWindow(const ChartModel& chart);
// The library and its three entry points.
bool ChartBound();
bool ChartWindowVisible();
// Exit: the chart window is destroyed while its code is there, then the library is freed and the
// binding forgotten.
void FreeChartLibrary();

// The command when the library and its entry points are bound; the result is not needed.
void SendChartCommand(int code);
// The hint switch (HintsEnabled) as the chart's tooltip, when bound.
void ApplyHintsToChart();

// The block as the last call filled it: sentinels, SortFlag 0, HeaderColour 0xFFFFFF, the
// reserved values and the point indexes preset.
const ChartDataBlock& ChartBlock();

// The page (when given) stores its fields, the chart window opens or shows, the block is filled
// from the working table and handed over; the library's result. The caller has made sure that
// the library is bound.
int ShowChartData(HWND page, const ChartModel& chart);
// The same only while the chart window is visible (after the bulk runs, the re-reads and the
// single transfers of the points).
void RefreshVisibleChart(HWND page, const ChartModel& chart);
