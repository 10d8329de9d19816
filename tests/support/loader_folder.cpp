#include "loader_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "bench_env.h"

namespace vkdtest {
namespace {

// Files only: the loader folder holds no folder but the model's.
void DeleteFilesIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::wstring path = folder + L"\\" + found.cFileName;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

LoaderFolder::LoaderFolder(const ConfiguratorUnderTest& configurator, const wchar_t* tag)
    : configurator_(configurator) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  folder_ = std::wstring(temp) + tag + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount());
  program_ = folder_ + L"\\" + configurator.modelFolder + L"\\VKD7xx.exe";
}

LoaderFolder::~LoaderFolder() {
  const std::wstring modelFolder = folder_ + L"\\" + configurator_.modelFolder;
  DeleteFilesIn(modelFolder);
  RemoveDirectoryW(modelFolder.c_str());
  DeleteFilesIn(folder_);
  RemoveDirectoryW(folder_.c_str());
  // The value would name this test's temporary copy: no stale registration is left behind.
  RegDeleteTreeW(HKEY_CURRENT_USER, configurator_.registryKey);
}

bool LoaderFolder::Create() {
  RegDeleteTreeW(HKEY_CURRENT_USER, configurator_.registryKey);
  return CreateDirectoryW(folder_.c_str(), nullptr) &&
         CreateDirectoryW((folder_ + L"\\" + configurator_.modelFolder).c_str(), nullptr) &&
         CopyFileW(WinePathFromUnix(configurator_.builtProgram).c_str(), program_.c_str(), TRUE);
}

std::wstring LoaderFolder::RegisteredProgram() const {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, configurator_.registryKey, L"Application", RRF_RT_REG_SZ, nullptr,
                   value, &size) != ERROR_SUCCESS)
    return L"<none>";
  return value;
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace vkdtest
