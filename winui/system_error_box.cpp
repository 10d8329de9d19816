/*
 * Turns a Windows error number into a message box: the system's own text is looked up first, and a
 * box with the bare number stands in when the system has none.
 */
#include "system_error_box.h"

#include <cwchar>
#include <string>

int ShowSystemErrorDescription(DWORD errorCode) {
  // Read before any other call, since a later one could replace the thread's last error.
  const DWORD code = errorCode ? errorCode : GetLastError();
  wchar_t* description = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&description), 0, nullptr);
  if (length != 0 && description) {
    std::wstring text(1024 + length, L'\0');
    const int n =
        std::swprintf(text.data(), text.size(), L"Error code: %lu        Hex: 0x%lX\nDescription: %ls", code,
                      code, description);
    text.resize(n > 0 ? n : 0);
    MessageBoxW(nullptr, text.c_str(), L"Error description", MB_OK);
    // FormatMessageW allocated this buffer itself, so it is released with LocalFree.
    LocalFree(description);
    return static_cast<int>(length);
  }
  wchar_t text[96];
  std::swprintf(text, 96, L"Unknown error: %lu        Hex: 0x%lX", code, code);
  MessageBoxW(nullptr, text, L"No error description", MB_OK);
  return 0;
}
