#include "shell/config/text_search.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cwctype>
#endif

namespace {

// Upper case by the system's Unicode tables: the C library's towlower on Windows knows Latin
// only. Elsewhere (the fuzz targets) the C library's tables of the current locale serve.
std::wstring Upper(std::wstring text) {
#ifdef _WIN32
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
#else
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
#endif
  return text;
}

}  // namespace

size_t FindIgnoringCase(const std::wstring& text, const std::wstring& part, size_t from) {
  return Upper(text).find(Upper(part), from);
}
