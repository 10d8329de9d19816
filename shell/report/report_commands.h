// Commands 264 "Экспорт в HTML" and 265 "Печать": the model's report written whole to the
// file the user names and opened in the shell's viewer, or to a fresh file in the temporary
// folder handed to the shell's print verb. The print files are deleted at exit.
#pragma once

#include <windows.h>

#include <string>

#include "shell/report/report_model.h"
#include "shell/config/whole_file_write.h"

// Results of both commands.
enum ReportResult : int {
  ReportWritten = 0,
  ReportCancelled = 1,
  ReportCannotOpen = 2,
  ReportShortWrite = 3,
};

int ExportConfigToHtml(HWND window);
int PrintConfigReport(HWND window);

// The page on show stored, the working file saved, the report of the running model built and
// written whole to `path` (replacing what was there: no stale tail). Boxes under `caption`.
int WriteConfigReport(HWND window, const std::wstring& path, const std::wstring& caption);

// The report of `model` for the instrument ModelName, dated today, written whole to `path`.
WholeFileWrite WriteHtmlReportFile(const ReportModel& model, const std::wstring& path);

// A new file "<model>-<n>.html" in `folder` that no other file had, deleted at exit; empty when
// none could be made.
std::wstring CreateFreshReportFile(const std::wstring& folder);

// Exit: the print files of this run are deleted.
void DeleteReportPrintFiles();
