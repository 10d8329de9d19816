// The configuration as one HTML document, built from the model's report table (report_model.h)
// and the working tables. Texts that come from the configuration are escaped, so a value
// holding markup shows as text. The document is in the tables' code page (Windows-1251).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "shell/report/report_model.h"

// The size every report file has at least: a shorter document is padded with zero bytes up to
// it, a longer one is written at its own length.
constexpr size_t kHtmlReportFileSize = 30720;

// The document of `model` for the instrument `modelName`, dated `date` (day.month.year): the
// title, the column heading and the rows present, without the zero padding.
std::string BuildHtmlReport(const ReportModel& model, const std::wstring& modelName, const SYSTEMTIME& date);

// `document` padded with zero bytes up to kHtmlReportFileSize.
std::string PadHtmlReport(std::string document);

// `text` with &, <, >, " and ' as character references.
std::wstring EscapeHtml(const std::wstring& text);
