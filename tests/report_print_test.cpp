// Command 265 end to end: the report written to a fresh file in the temporary folder, handed to
// the shell's print verb, printed by the prefix's PDF printer; the file goes at exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "printed_pdf.h"
#include "link/link_state.h"
#include "shell/config/config_names.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/report/report_commands.h"
#include "vkd752_config_file.h"
#include "vkd752_link_model.h"
#include "vkd752_model.h"

namespace {

// The temporary folder's report files of this process.
int PrintFilesPresent() {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring pattern =
      std::wstring(folder) + L"VKD752-" + std::to_wstring(GetCurrentProcessId()) + L"-*.html";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do ++count;
  while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

TEST(ReportPrint, PrintVerbPrintsTheReportOnThePrinterAndTheFileGoesAtExit) {
  const std::wstring pdf = vkdtest::PrintedPdfPath();
  ASSERT_FALSE(pdf.empty()) << "VKD_PDF_OUT not set";
  DeleteFileW(pdf.c_str());

  SetConfigurator(vkd752::Configurator);
  vkd752::UseLinkModel();
  SetActiveConfigModel(vkd752::ConfigFileData);
  ModelName = L"VKD752";
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  ConfigNames.CurrentConfigPath = std::wstring(temp) + L"report_print_test.cfg";

  ASSERT_EQ(PrintConfigReport(nullptr), ReportWritten);
  EXPECT_EQ(PrintFilesPresent(), 1);
  ASSERT_TRUE(vkdtest::WaitForFile(pdf, 60000)) << "no PDF from the prefix's printer";
  EXPECT_EQ(vkdtest::FileMagic(pdf), "%PDF");

  DeleteReportPrintFiles();
  EXPECT_EQ(PrintFilesPresent(), 0);
  DeleteFileW(ConfigNames.CurrentConfigPath.c_str());
}

}  // namespace
