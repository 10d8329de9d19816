// Writing a file whole: the new content goes into a temporary file beside the old one, which
// then replaces it in one step, so that a failure at any point leaves the old file as it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

enum class WholeFileOutcome {
  Written,
  CannotOpen,  // no temporary file, or the swap failed: the old file is untouched
  Short,       // the temporary file took fewer bytes (`written`); it is removed
};

struct WholeFileWrite {
  WholeFileOutcome outcome;
  size_t written;
};

// Read-only, hidden, system and archive attributes of the old file are kept on the new one.
WholeFileWrite WriteFileWhole(const std::wstring& path, const uint8_t* bytes, size_t count);

// Writes until all `count` bytes are written or a write fails; the bytes written.
size_t WriteAllBytes(HANDLE file, const uint8_t* bytes, size_t count);

// The folder part of a path, with its final backslash ("." when there is none).
std::wstring FolderOfPath(const std::wstring& path);
