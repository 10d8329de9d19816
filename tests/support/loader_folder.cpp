/*
 * Sets up a throwaway folder for one configurator, runs programs against it and looks at what they
 * leave behind. The LoaderFolder constructor just works out paths; Create clears the registration,
 * makes the folders and copies the program, and the destructor removes all of it again.
 * RunAnsweringBoxes starts a program and alternates between waiting for its end and answering
 * boxes of the configurator through msgbox_watcher. The free functions read the resulting files
 * and find the configurator's window.
 */
#include "loader_folder.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bench_env.h"
#include "msgbox_watcher.h"

namespace vkdtest {

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // These two entries name the folder itself and its parent; following them would leave the
      // tree or never end.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // DeleteFileW refuses read-only files, so the attribute goes first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    // The search must be closed before RemoveDirectoryW, because its open handle keeps the folder
    // in use.
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// The struct is copied but its members are pointers, so the strings must outlive this object.
LoaderFolder::LoaderFolder(const ConfiguratorUnderTest& configurator, const wchar_t* tag)
    : configurator_(configurator) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id separates test programs running side by side, the tick count successive folders
  // of one process. Should the name exist already, CreateDirectoryW fails and Create returns
  // false.
  folder_ = std::wstring(temp) + tag + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount());
  program_ = folder_ + L"\\" + configurator.modelFolder + L"\\VKD7xx.exe";
}

LoaderFolder::~LoaderFolder() {
  // The configurator must have ended by now: Windows does not delete the image of a running
  // program, and its folder would stay.
  RemoveTree(folder_);
  // The value would name this test's temporary copy: no stale registration is left behind.
  RegDeleteTreeW(HKEY_CURRENT_USER, configurator_.registryKey);
}

bool LoaderFolder::Create() {
  RegDeleteTreeW(HKEY_CURRENT_USER, configurator_.registryKey);
  // The order counts: CreateDirectoryW makes one level at a time, and the copy needs both.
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
  // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty vector.
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// True for folders as well as files.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Needs offset + 4 <= bytes.size(). memcpy allows any alignment: bytes 10 27 00 00 give 10000.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

namespace {

struct FoundWindow {
  DWORD processId;
  HWND window;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<FoundWindow*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  // The class test passes over the process's other top-level windows, such as its message boxes.
  // FALSE then ends the enumeration at the first match.
  if (process == found->processId && std::wstring(className) == L"VKD7xx" && IsWindowVisible(window)) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindConfiguratorWindow(unsigned long processId) {
  FoundWindow found{processId, nullptr};
  EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

unsigned long RunAnsweringBoxes(const std::wstring& exe, std::wstring commandLine, const std::wstring& program,
                                std::vector<std::string>& boxes) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the by-value parameter and data().
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return 0xFFFF;
  CloseHandle(process.hThread);
  DWORD code = STILL_ACTIVE;
  // 900 waits of 100 ms make the 90 s; time spent on boxes comes on top.
  for (int i = 0; i < 900; ++i) {
    if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &code);
      break;
    }
    // Only the configurator's own boxes: other tests may show theirs at the same time.
    if (auto box = AnswerForeignBoxOfProgram("", IDOK, std::chrono::milliseconds(10), program))
      boxes.push_back(box->text);
  }
  // `code` is not read again after this, so the caller gets STILL_ACTIVE rather than 99.
  if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace vkdtest
