// Case-blind search in texts the program reads or shows: option names on a command line,
// marks in a window title (Cyrillic among them).
#pragma once

#include <string>

// Position of `part` in `text` at or after `from`, letters compared without their case (any
// script, not only Latin); npos when absent.
size_t FindIgnoringCase(const std::wstring& text, const std::wstring& part, size_t from = 0);
