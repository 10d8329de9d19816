#include "shell/text_search.h"

#include <windows.h>

namespace {

// Upper case by the system's Unicode tables: the C library's towlower knows Latin only.
std::wstring Upper(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

size_t FindIgnoringCase(const std::wstring& text, const std::wstring& part, size_t from) {
  return Upper(text).find(Upper(part), from);
}
