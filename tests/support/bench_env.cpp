/*
 * Reads settings from the Windows environment as UTF-8, parses ports on top of that lookup, and
 * turns Unix paths into Wine ones.
 */
#include "bench_env.h"

#include "utf8.h"

#include <windows.h>

#include <cstdlib>

namespace vkdtest {

std::string BenchEnv(const char* name)
{
    const std::wstring wideName = Utf8ToWide(name);
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    // The first call's size counts the terminating null, this one's result does not, so the resize
    // drops it.
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), needed));
    return WideToUtf8(value);
}

unsigned short BenchPortFromEnv(const char* name, unsigned short fallback)
{
    const std::string text = BenchEnv(name);
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    // "80x" stops at 'x' and falls back; strtol saturates on overflow, which the range check
    // rejects.
    if (text.empty() || *end != '\0' || port <= 0 || port > 65535)
        return fallback;
    return static_cast<unsigned short>(port);
}

std::wstring WinePathFromUnix(std::string_view unixPath)
{
    std::wstring path = Utf8ToWide(unixPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    // Relative paths get no drive: "a/b" gives "a\b".
    return unixPath.substr(0, 1) == "/" ? L"Z:" + path : path;
}

}  // namespace vkdtest
