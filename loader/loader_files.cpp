/*
 * Moves LoaderHeader and WorkTable between memory and the configuration files. A read overlays
 * both from the file, while a write first composes the complete new content, partly from the
 * file's present bytes, and then hands it over in one piece. The type-file functions turn a row
 * into its file name, and TypeFileInMemory remembers whose file was read last. A file that cannot
 * be opened makes the loader end through RequestLoaderEnd.
 */
#include "loader/loader_files.h"

#include <cstring>
#include <vector>

#include "link/link_state.h"
#include "link/text_codepage.h"
#include "loader/instrument_types.h"
#include "loader/loader_state.h"
#include "shell/config/config_image.h"
#include "shell/config/whole_file_write.h"

namespace {

const wchar_t kCannotOpenText[] = L"Программа не может прочитать файл конфигурации и будет закрыта.  ";
const wchar_t kCannotSeekText[] = L"Программа не может установить указатель на параметры.  ";
const wchar_t kHeaderReadText[] = L"Программа не может загрузить конфигурационные параметры I.  ";
const wchar_t kRecordsReadText[] = L"Программа не может загрузить конфигурационные параметры II.  ";
const wchar_t kHeaderWriteText[] = L"Программа не может сохранить конфигурационные параметры I.  ";
const wchar_t kRecordsWriteText[] = L"Программа не может сохранить конфигурационные параметры II.  ";

std::wstring NameOrSettingsFile(const wchar_t* name) {
  return name && *name ? std::wstring(name) : std::wstring(kLoaderSettingsFile);
}

void ShowFileError(HWND owner, const wchar_t* text, UINT icon = MB_ICONWARNING) {
  MessageBoxW(owner, text, kLoaderErrorCaption, MB_OK | icon);
}

// ReadFile may deliver less than asked, so it is repeated until the count is reached, the file
// ends or an error occurs. Callers recognise a short file by the returned total.
size_t ReadUpTo(HANDLE file, void* buffer, size_t count) {
  size_t total = 0;
  while (total < count) {
    DWORD got = 0;
    if (!ReadFile(file, static_cast<uint8_t*>(buffer) + total, static_cast<DWORD>(count - total), &got, nullptr) ||
        got == 0)
      break;
    total += got;
  }
  return total;
}

// The whole present content of a file; empty when it is missing or unreadable.
std::vector<uint8_t> ExistingContent(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  // Files of 16,777,216 bytes or more give an empty result, just as empty files do.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 24)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    // The second resize cuts the buffer to the bytes that really arrived.
    bytes.resize(ReadUpTo(file, bytes.data(), bytes.size()));
  }
  CloseHandle(file);
  return bytes;
}

// What the file is to hold: the header in memory, then either the records already in the file
// (header-only rows, when the file has them) or the records in memory, then the file's tail.
std::vector<uint8_t> ComposeImage(const std::vector<uint8_t>& existing) {
  const ConfigHeaderImage header = SerializeConfigHeader(LoaderHeader);
  // A file shorter than a full configuration has no complete records to keep, so even a
  // header-only row then gets the records in memory.
  const bool keepRecords = WritesHeaderOnly(LoaderHeader.instrumentType) && existing.size() >= ConfigFileSize;
  std::vector<uint8_t> image;
  if (keepRecords) {
    image = existing;
  } else {
    const ConfigFileImage whole = SerializeConfigFile(LoaderHeader, WorkTable);
    image.assign(whole.begin(), whole.end());
    // Carries the tail over: with 10 bytes beyond ConfigFileSize, those last 10 follow the new
    // configuration.
    if (existing.size() > ConfigFileSize) image.insert(image.end(), existing.begin() + ConfigFileSize, existing.end());
  }
  // Needed above all when the image began as a copy of the file, which still holds the old header.
  std::memcpy(image.data(), header.data(), header.size());
  return image;
}

}  // namespace

std::wstring LoaderFolderPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  // When the buffer is too small the returned length is the size required, so a value of MAX_PATH
  // or more is a failure. The bare name is then returned, which Windows resolves against the
  // current directory anyway.
  if (length == 0 || length >= MAX_PATH) return name;
  std::wstring path(folder, length);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + name;
}

// A directory of that name does not count as the program. The signature fits RowProgramPresent, so
// IdentifyRow can call it for each candidate row.
bool ConfiguratorPresent(int row) {
  if (!IsInstrumentTypeRow(row)) return false;
  const std::wstring program = LoaderFolderPath(Utf8ToWide(InstrumentTypeTable[row].programPath).c_str());
  const DWORD attributes = GetFileAttributesW(program.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int ReadLoaderConfigFile(HWND owner, const wchar_t* name) {
  const std::wstring path = NameOrSettingsFile(name);
  // Remembered before they are cleared: a read-only file would refuse the open below, which asks
  // for write access.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Share mode 0 makes the open fail while another handle holds the file, and keeps others out
  // during the read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowFileError(owner, kCannotOpenText, MB_ICONERROR);
    RequestLoaderEnd();
    return -1;
  }
  // Each return after the successful open goes through here, which closes the handle once. The
  // former attributes come back only after a complete read.
  const auto finish = [&](int result) {
    CloseHandle(file);
    if (result == 0) SetFileAttributesW(path.c_str(), attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : attributes);
    return result;
  };
  // The error value cannot be a real result here, because a successful move gives position 0.
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    finish(-1);
    ShowFileError(owner, kCannotSeekText);
    return -1;
  }

  // Taken before anything is overwritten, so the previous header survives a short read as well.
  LoaderHeaderBackup = LoaderHeader;
  ConfigHeaderImage header{};
  const size_t headerBytes = ReadUpTo(file, header.data(), header.size());
  if (headerBytes < header.size()) {
    // What did arrive stays in memory, as the reader has always left it.
    ConfigHeaderImage merged = SerializeConfigHeader(LoaderHeader);
    // With 10 bytes read, bytes 0 to 9 come from the file and the rest keep the values in memory.
    std::memcpy(merged.data(), header.data(), headerBytes);
    LoaderHeader = ParseConfigHeader(merged.data());
    finish(2);
    // An empty file returns 2 without a message.
    if (headerBytes > 0) ShowFileError(nullptr, kHeaderReadText);
    return 2;
  }
  // The header is in force before the records are read, so a result of 3 leaves the new header in
  // memory.
  LoaderHeader = ParseConfigHeader(header.data());

  std::vector<uint8_t> records(ConfigRecordsSize);
  const size_t recordBytes = ReadUpTo(file, records.data(), records.size());
  if (recordBytes < records.size()) {
    // Merged like the short header: the records in memory are laid out as bytes, the part that
    // arrived goes over them, and the result is parsed back.
    std::vector<uint8_t> merged(ConfigRecordsSize);
    SerializeParamTable(WorkTable, merged.data());
    std::memcpy(merged.data(), records.data(), recordBytes);
    ParseParamTable(merged.data(), WorkTable);
    finish(3);
    ShowFileError(nullptr, kRecordsReadText);
    return 3;
  }
  ParseParamTable(records.data(), WorkTable);
  return finish(0);
}

int WriteLoaderConfigFile(HWND owner, const wchar_t* name) {
  const std::wstring path = NameOrSettingsFile(name);
  // The present content must be read before the write, since the kept records and the tail come
  // from it. With no readable file the image comes from memory alone.
  const std::vector<uint8_t> image = ComposeImage(ExistingContent(path));
  const WholeFileWrite write = WriteFileWhole(path, image.data(), image.size());
  switch (write.outcome) {
    case WholeFileOutcome::Written:
      return 0;
    case WholeFileOutcome::Short:
      // The byte count tells which part is incomplete: below ConfigHeaderSize it is the header,
      // from exactly that size on the records.
      if (write.written < ConfigHeaderSize) {
        ShowFileError(nullptr, kHeaderWriteText);
        return 2;
      }
      ShowFileError(nullptr, kRecordsWriteText);
      return 3;
    case WholeFileOutcome::CannotOpen:
    default:
      ShowFileError(owner, kCannotOpenText);
      RequestLoaderEnd();
      return -1;
  }
}

bool ReadTypeFile(HWND owner, int row) {
  if (!IsInstrumentTypeRow(row)) return false;
  const std::wstring name = Utf8ToWide(InstrumentTypeTable[row].settingsFile);
  if (ReadLoaderConfigFile(owner, name.c_str()) != 0) return false;
  // Recorded only after a complete read; TakeInstrumentType compares with it to decide whether a
  // file must be read.
  TypeFileInMemory = row;
  return true;
}

int WriteTypeFile(HWND owner) {
  // An instrumentType outside the table falls back to row 12, which keeps the index valid and
  // selects that row's file.
  const int row = IsInstrumentTypeRow(LoaderHeader.instrumentType) ? LoaderHeader.instrumentType : kFallbackRow;
  const std::wstring name = Utf8ToWide(InstrumentTypeTable[row].settingsFile);
  return WriteLoaderConfigFile(owner, name.c_str());
}

bool TakeInstrumentType(HWND owner, int row) {
  if (row != TypeFileInMemory && !ReadTypeFile(owner, row)) {
    MessageBoxW(owner, kRestoreFailedText, kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Set after the read, because reading replaces LoaderHeader together with its instrumentType.
  LoaderHeader.instrumentType = row;
  return true;
}
