// Reader for the one-line JSON objects the simulator logs: flat, keys to strings or scalars.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vkdtest {

// Key -> value text. Strings are unescaped (\uXXXX to UTF-8); numbers, true, false and null keep
// their literal text.
using FlatJson = std::map<std::string, std::string>;

// nullopt for anything but one flat object (nested values included); `error` then says why.
std::optional<FlatJson> ParseFlatJson(std::string_view line, std::string* error = nullptr);

}  // namespace vkdtest
