/*
 * Waits for a printed file to appear on disk and reads its first bytes, so a caller can tell that
 * a print job produced a document.
 */
#include "printed_pdf.h"

#include "bench_env.h"

namespace vkdtest {

std::wstring PrintedPdfPath() {
  const std::string out = BenchEnv("VKD_PDF_OUT");
  return out.empty() ? L"" : WinePathFromUnix(out);
}

bool WaitForFile(const std::wstring& path, DWORD ms, const std::function<void()>& idle) {
  const DWORD until = GetTickCount() + ms;
  while (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // The signed difference survives the tick counter wrapping: until 5 and now 0xFFFFFFF0 leave
    // 21 ms.
    if (static_cast<int>(until - GetTickCount()) <= 0) return false;
    if (idle)
      idle();
    else
      Sleep(100);
  }
  return true;
}

std::string FileMagic(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  char head[4] = {};
  DWORD got = 0;
  ReadFile(file, head, sizeof head, &got, nullptr);
  CloseHandle(file);
  // A file shorter than four bytes gives only the bytes read.
  return std::string(head, got);
}

}  // namespace vkdtest
