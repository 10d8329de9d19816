/*
 * Replaces a file's content by way of a temporary file in the same folder. WriteFileWhole first
 * asks HoldsSameBytes whether there is anything to do, then fills the temporary file through
 * WriteAllBytes, flushes it if asked, closes it and renames it over the target. Each failure after
 * the temporary file exists deletes it.
 */
#include "shell/config/whole_file_write.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// True when the file at `path` already holds exactly these bytes (and, for a flushed write, has
// them on the disk): rewriting it would change nothing but its time, and a focus change that
// saves the file would make the user wait for the disk each time.
bool HoldsSameBytes(const std::wstring& path, const uint8_t* bytes, size_t count, bool flush) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || IsDirectory(data.dwFileAttributes) ||
      data.nFileSizeHigh != 0 || data.nFileSizeLow != count)
    return false;
  // FlushFileBuffers needs write access, so with `flush` set a read-only file fails to open here
  // and goes through the full rewrite.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | (flush ? GENERIC_WRITE : 0), FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // One byte more than expected: a file that has grown since the size check reads as count + 1
  // bytes and does not match.
  std::vector<uint8_t> held(count + 1);
  DWORD read = 0;
  bool same = ReadFile(file, held.data(), static_cast<DWORD>(held.size()), &read, nullptr) && read == count &&
              std::memcmp(held.data(), bytes, count) == 0;
  // An earlier unflushed write of the same bytes may still be in the system's cache.
  if (same && flush) same = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return same;
}

}  // namespace

size_t WriteAllBytes(HANDLE file, const uint8_t* bytes, size_t count) {
  size_t total = 0;
  while (total < count) {
    DWORD written = 0;
    // A call that succeeds but writes 0 bytes must end the loop too, or it would never finish.
    if (!WriteFile(file, bytes + total, static_cast<DWORD>(count - total), &written, nullptr) || written == 0)
      break;
    total += written;
  }
  return total;
}

std::wstring FolderOfPath(const std::wstring& path) {
  wchar_t full[MAX_PATH];
  wchar_t* filePart = nullptr;
  DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, &filePart);
  if (length == 0 || length >= MAX_PATH || !filePart) return L".";
  *filePart = L'\0';
  return full;
}

WholeFileWrite WriteFileWhole(const std::wstring& path, const uint8_t* bytes, size_t count,
                              WriteDurability durability) {
  const bool flush = durability == WriteDurability::Flushed;
  if (HoldsSameBytes(path, bytes, count, flush)) return {WholeFileOutcome::Written, count};
  const DWORD attributes = GetFileAttributesW(path.c_str());
  wchar_t temporary[MAX_PATH] = {};
  // The same folder means the same volume, so the later move is a rename. The 0 makes the call
  // create the empty file as well.
  if (IsDirectory(attributes) || !GetTempFileNameW(FolderOfPath(path).c_str(), L"cfg", 0, temporary))
    return {WholeFileOutcome::CannotOpen, 0};
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(temporary);
    return {WholeFileOutcome::CannotOpen, 0};
  }
  const size_t written = WriteAllBytes(file, bytes, count);
  const bool flushed = !flush || FlushFileBuffers(file) != 0;
  // The file is open without sharing, so it could not be renamed while this handle exists.
  CloseHandle(file);
  if (written < count || !flushed) {
    // Reached also when only the flush failed; the outcome is then Short with `written` equal to
    // count.
    DeleteFileW(temporary);
    return {WholeFileOutcome::Short, written};
  }

  const bool keepAttributes = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes);
  // MoveFileExW cannot replace a read-only file, so the attributes are cleared first and put back
  // if the move fails.
  if (keepAttributes) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | (flush ? MOVEFILE_WRITE_THROUGH : 0))) {
    DeleteFileW(temporary);
    if (keepAttributes) SetFileAttributesW(path.c_str(), attributes);
    return {WholeFileOutcome::CannotOpen, 0};
  }
  if (keepAttributes) SetFileAttributesW(path.c_str(), attributes & kKeptAttributes);
  return {WholeFileOutcome::Written, written};
}
