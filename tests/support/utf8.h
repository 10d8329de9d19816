// UTF-8 <-> UTF-16 for tests: sources and expectations are UTF-8, Win32 speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vkdtest {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace vkdtest
