// What the bench's printer "PDF" made of a print job: the file it writes (VKD_PDF_OUT) and
// whether a printed document landed there.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vkdtest {

// The Windows path of the bench's PDF output, "" when the bench names none.
std::wstring PrintedPdfPath();

// Whether `path` appeared within `ms`; `idle` runs between looks (by default a 100 ms sleep).
bool WaitForFile(const std::wstring& path, DWORD ms, const std::function<void()>& idle = {});

// The first four bytes of `path` ("%PDF" for a printed document; "" when it cannot be read).
std::string FileMagic(const std::wstring& path);

}  // namespace vkdtest
