/*
 * Carries out the export and print commands. Both get a path first, from the save dialog or as a
 * newly created temporary file, and then go through WriteConfigReport, which stores the page,
 * saves the configuration and writes the report. Only a fully written report is handed to the
 * shell. PrintFiles remembers the temporary files from their creation until DeleteReportPrintFiles
 * runs at exit.
 */
#include "shell/report/report_commands.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "link/serial_port.h"
#include "shell/config/config_file.h"
#include "shell/app/configurator_model.h"
#include "shell/report/html_report.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/page_host.h"
#include "shell/config/whole_file_write.h"

namespace {

std::vector<std::wstring> PrintFiles;

// Empty when the dialog is cancelled or fails.
std::wstring ChooseHtmlExportFile(HWND window) {
  wchar_t path[MAX_PATH] = {};
  const std::wstring defaultName = ModelName + L".html";
  // copy writes no terminator; the zeroed array and the limit of MAX_PATH - 1 leave one in place.
  defaultName.copy(path, MAX_PATH - 1);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  // The "Тип файлов" list: without a filter it stays empty.
  dialog.lpstrFilter = L"Файлы HTML (*.html)\0*.html\0Все файлы (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrTitle = L"Экспорт конфигурации в файл HTML";
  dialog.lpstrDefExt = L"html";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_LONGNAMES | OFN_EXPLORER;
  const bool chosen = GetSaveFileNameW(&dialog) != FALSE;
  // The file dialog can change the process's current directory, so this runs whether or not a file
  // was chosen.
  ReturnToWorkingFolder();
  return chosen ? std::wstring(path) : std::wstring();
}

// The shell's verb on the written report; a verb that could not run shows the system's reason.
void HandToShell(HWND window, const wchar_t* verb, const std::wstring& path, int show) {
  // ShellExecuteW reports success by a value above 32; the result is not a real handle.
  const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteW(window, verb, path.c_str(), nullptr, nullptr, show));
  if (result <= 32) ShowSystemErrorDescription(0);
}

}  // namespace

WholeFileWrite WriteHtmlReportFile(const ReportModel& model, const std::wstring& path) {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  const std::string report = PadHtmlReport(BuildHtmlReport(model, ModelName, today));
  return WriteFileWhole(path, reinterpret_cast<const uint8_t*>(report.data()), report.size());
}

int WriteConfigReport(HWND window, const std::wstring& path, const std::wstring& caption) {
  // Sent, not posted: the page has handled the message before the save and the report build that
  // follow.
  if (CurrentPage) SendMessageW(CurrentPage, StorePageMsg, 0, 0);
  SaveConfigFile(CurrentPage ? CurrentPage : window, ConfigNames.CurrentConfigPath.c_str());
  const WholeFileWrite write = WriteHtmlReportFile(Configurator().report, path);
  if (write.outcome == WholeFileOutcome::CannotOpen) {
    const std::wstring text = L"Программа не может открыть файл " + path + L"  ";
    MessageBoxW(window, text.c_str(), caption.c_str(), MB_ICONWARNING);
    return ReportCannotOpen;
  }
  if (write.outcome == WholeFileOutcome::Short) {
    MessageBoxW(nullptr, L"Ошибка при сохрании параметров.  ", caption.c_str(), MB_ICONWARNING);
    return ReportShortWrite;
  }
  return ReportWritten;
}

int ExportConfigToHtml(HWND window) {
  const std::wstring path = ChooseHtmlExportFile(window);
  // Leaving here means a cancelled export neither stores the page nor saves the configuration.
  if (path.empty()) return ReportCancelled;
  const int result = WriteConfigReport(window, path, L" " + ModelName + L"  Экспорт в HTML - ошибка ");
  if (result == ReportWritten) HandToShell(window, L"open", path, SW_SHOWMAXIMIZED);
  return result;
}

std::wstring CreateFreshReportFile(const std::wstring& folder) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  base += ModelName + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  // Starts at the low 16 bits of the tick count and tries up to 1000 successive numbers, such as
  // "-517.html", then "-518.html".
  for (unsigned n = GetTickCount() & 0xFFFF, tries = 0; tries < 1000; ++n, ++tries) {
    const std::wstring path = base + std::to_wstring(n) + L".html";
    // CREATE_NEW checks for the name and takes it in one step, so two programs cannot both get the
    // same file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // Opened without sharing, the file could not be opened again for the report while this
      // handle lives.
      CloseHandle(file);
      // Listed at once, so the file is deleted at exit even if writing the report fails.
      PrintFiles.push_back(path);
      return path;
    }
    // Only a taken name is worth another number; a missing or forbidden folder would refuse the
    // next one too.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return std::wstring();
}

int PrintConfigReport(HWND window) {
  const std::wstring caption = L" " + ModelName + L"  Печать - ошибка ";
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) ShowSystemErrorDescription(0);
  const std::wstring path = CreateFreshReportFile(folder);
  if (path.empty()) {
    const std::wstring text = L"Программа не может открыть файл " + std::wstring(folder) + ModelName + L".html  ";
    MessageBoxW(window, text.c_str(), caption.c_str(), MB_ICONWARNING);
    return ReportCannotOpen;
  }
  const int result = WriteConfigReport(window, path, caption);
  // The printing program may read the file after this call returns, so the file is not deleted
  // here.
  if (result == ReportWritten) HandToShell(window, L"print", path, SW_HIDE);
  return result;
}

// Clearing the list makes a second call harmless.
void DeleteReportPrintFiles() {
  for (const std::wstring& path : PrintFiles) DeleteFileW(path.c_str());
  PrintFiles.clear();
}
