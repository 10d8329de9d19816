/*
 * Converts strings between UTF-8 and UTF-16 with the Win32 code page functions, calling each
 * twice: once to measure, once to fill.
 */
#include "utf8.h"

#include <windows.h>

namespace vkdtest {

std::wstring Utf8ToWide(std::string_view utf8)
{
    // The API rejects a zero length, so empty input returns early.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // Passing the explicit size keeps embedded nulls and leaves the terminator out of the count.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace vkdtest
