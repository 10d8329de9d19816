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

// Flushed: the new content is on the disk before it replaces the old (the user's files).
// Unflushed: left to the system's cache (a file only this run needs, such as the start-up
// backup, which a flush would make every start wait for).
enum class WriteDurability { Flushed, Unflushed };

// Read-only, hidden, system and archive attributes of the old file are kept on the new one. A
// file that already holds exactly these bytes is left as it is (flushed first when the write
// asks for it).
WholeFileWrite WriteFileWhole(const std::wstring& path, const uint8_t* bytes, size_t count,
                              WriteDurability durability = WriteDurability::Flushed);

// Writes until all `count` bytes are written or a write fails; the bytes written.
size_t WriteAllBytes(HANDLE file, const uint8_t* bytes, size_t count);

// The folder part of a path, with its final backslash ("." when there is none).
std::wstring FolderOfPath(const std::wstring& path);
