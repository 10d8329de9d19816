/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * Staying in that folder keeps the rename on one volume, which MoveFileExW needs here because
 * copying is not allowed. Each failure after the temporary file is made deletes it before
 * returning.
 */
#include "whole_file_write.h"

namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

bool IsDirectory(DWORD attributes) {
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would pass
  // for a directory.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

size_t WriteAllBytes(HANDLE file, const uint8_t* bytes, size_t count) {
  size_t total = 0;
  while (total < count) {
    DWORD written = 0;
    // A call may take fewer bytes than asked: if 4 of 10 go out, the next starts at offset 4 with
    // 6 left. Success with zero bytes also ends the loop, which would otherwise spin.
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
  // A length of MAX_PATH or more is the size needed, not a result; filePart is null when the path
  // ends in a backslash.
  if (length == 0 || length >= MAX_PATH || !filePart) return L".";
  *filePart = L'\0';
  return full;
}

WholeFileWrite WriteFileWhole(const std::wstring& path, const uint8_t* bytes, size_t count,
                              WriteDurability durability) {
  const bool flush = durability == WriteDurability::Flushed;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  wchar_t temporary[MAX_PATH] = {};
  if (IsDirectory(attributes) || !GetTempFileNameW(FolderOfPath(path).c_str(), L"cfg", 0, temporary))
    return {WholeFileOutcome::CannotOpen, 0};
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // GetTempFileNameW has already created the file, so it must go even though it could not be
    // opened.
    DeleteFileW(temporary);
    return {WholeFileOutcome::CannotOpen, 0};
  }
  const size_t written = WriteAllBytes(file, bytes, count);
  // Flushed before the rename, so that the new name does not reach the disk ahead of its content.
  // A failed flush is reported as Short although `written` may equal `count`.
  const bool flushed = !flush || FlushFileBuffers(file) != 0;
  CloseHandle(file);
  if (written < count || !flushed) {
    DeleteFileW(temporary);
    return {WholeFileOutcome::Short, written};
  }

  const bool keepAttributes = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes);
  // A read-only target would refuse the replacement, so its attributes are cleared first and put
  // back if the move fails.
  if (keepAttributes) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | (flush ? MOVEFILE_WRITE_THROUGH : 0))) {
    DeleteFileW(temporary);
    if (keepAttributes) SetFileAttributesW(path.c_str(), attributes);
    return {WholeFileOutcome::CannotOpen, 0};
  }
  if (keepAttributes) SetFileAttributesW(path.c_str(), attributes & kKeptAttributes);
  return {WholeFileOutcome::Written, written};
}
