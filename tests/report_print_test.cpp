// Command 265 end to end: the report written to a fresh file in the temporary folder, handed to
// the shell's print verb, printed by the prefix's PDF printer; the file goes at exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "bench_env.h"
#include "link/link_state.h"
#include "shell/config_names.h"
#include "shell/configurator_model.h"
#include "shell/main_window_state.h"
#include "shell/report_commands.h"
#include "vkd752_config_file.h"
#include "vkd752_link_model.h"
#include "vkd752_model.h"

namespace {

bool WaitForFile(const std::wstring& path, DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  while (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (static_cast<int>(until - GetTickCount()) <= 0) return false;
    Sleep(100);
  }
  return true;
}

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
  const std::string out = vkdtest::BenchEnv("VKD_PDF_OUT");
  ASSERT_FALSE(out.empty()) << "VKD_PDF_OUT not set";
  const std::wstring pdf = vkdtest::WinePathFromUnix(out);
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
  ASSERT_TRUE(WaitForFile(pdf, 60000)) << "no PDF from the prefix's printer";
  HANDLE file = CreateFileW(pdf.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char head[5] = {};
  DWORD got = 0;
  ReadFile(file, head, 4, &got, nullptr);
  CloseHandle(file);
  EXPECT_STREQ(head, "%PDF");

  DeleteReportPrintFiles();
  EXPECT_EQ(PrintFilesPresent(), 0);
  DeleteFileW(ConfigNames.CurrentConfigPath.c_str());
}

}  // namespace
