// The loader's writer of configuration files and its network settings dialog, in this process:
// which records a write keeps, that a failed write leaves the old file whole, and that the
// dialog's settings reach the header only through an accepted "Применить".
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "link/link_state.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_state.h"
#include "loader/network_dialog.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "shell/app/rich_edit_library.h"

namespace {

constexpr size_t kHeaderSize = 84, kFileSize = 11396;

std::vector<uint8_t> Filled(size_t size, uint8_t byte) { return std::vector<uint8_t>(size, byte); }

int32_t At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  if (bytes.size() >= offset + 4) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

class LoaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"loaderfiles" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    GetCurrentDirectoryW(MAX_PATH, previous_);
    SetCurrentDirectoryW(folder_.c_str());
    ResetLoaderState();
    BindLoaderLink();
    // The records in memory: every value text "M".
    for (ParamRecord& record : WorkTable) CopyRecordText(record.value, "M");
  }
  void TearDown() override {
    SetCurrentDirectoryW(previous_);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring path = folder_ + L"\\" + found.cFileName;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder_.c_str());
  }

  std::wstring Path(const wchar_t* name) const { return folder_ + L"\\" + name; }
  void Write(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  int FilesInFolder() {
    int count = 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
  }

  std::wstring folder_;
  wchar_t previous_[MAX_PATH] = {};
};

// A PID regulator row rewrites only the header of a file that holds its records; any other
// file, and any other row, gets the records in memory. Bytes beyond the configuration stay.
TEST_F(LoaderFiles, AHeaderOnlyWriteGoesOnlyIntoAWholeFile)
{
  struct Case {
    const char* what;
    int row;
    size_t existing;  // 0: no file
    bool recordsKept;
  } cases[] = {
      {"VKD752 over a whole file", 12, kFileSize, true},
      {"VKD640 over a longer file", 7, kFileSize + 10, true},
      {"VKD752 over a header alone", 12, kHeaderSize, false},
      {"VKD750 over a short file", 8, 5000, false},
      {"VKD752 into no file", 12, 0, false},
      {"VKD742 over a whole file", 6, kFileSize, false},
      {"VKD742 over a longer file", 6, kFileSize + 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring path = Path(L"type.cfg");
    DeleteFileW(path.c_str());
    if (c.existing) Write(path, Filled(c.existing, 'F'));
    LoaderHeader.instrumentType = c.row;
    LoaderHeader.network.address = 77;
    ASSERT_EQ(WriteLoaderConfigFile(nullptr, path.c_str()), 0);
    const auto bytes = vkdtest::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), std::max(c.existing, kFileSize));
    EXPECT_EQ(At(bytes, 28), 77);
    EXPECT_EQ(At(bytes, 32), c.row);
    EXPECT_EQ(bytes[kHeaderSize + 16], c.recordsKept ? 'F' : 'M');
    if (c.existing > kFileSize) {
      EXPECT_EQ(bytes.back(), 'F') << "the tail stays";
    }
  }
}

// The writer goes through a temporary file: a file it cannot replace keeps its old content,
// and no temporary file is left behind; a read-only file is written and stays read-only.
TEST_F(LoaderFiles, AFailedWriteLeavesTheOldFileWhole)
{
  vkdtest::MessageBoxWatcher watcher;
  const std::wstring path = Path(L"VKD7xx.cf_");
  const auto old = Filled(kFileSize, 'O');
  Write(path, old);
  LoaderHeader.instrumentType = 6;
  {
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteLoaderConfigFile(nullptr, path.c_str()), -1);
    CloseHandle(held);
  }
  EXPECT_EQ(vkdtest::ReadFileBytes(path), old);
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";
  ASSERT_EQ(watcher.Count(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].text, "Программа не может прочитать файл конфигурации и будет закрыта.  ");
  EXPECT_TRUE(LoaderEndRequested);

  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(WriteLoaderConfigFile(nullptr, path.c_str()), 0);
  EXPECT_EQ(vkdtest::ReadFileBytes(path)[kHeaderSize + 16], 'M');
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(ReadLoaderConfigFile(nullptr, path.c_str()), 0);
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
}

// This process's dialog only: another test process may show the same dialog at the same time.
HWND FindNetworkDialog(const wchar_t* caption = L"  VKD752 - Сетевые параметры программы") {
  for (int i = 0; i < 200; ++i) {
    for (HWND dialog = FindWindowExW(nullptr, nullptr, L"#32770", caption); dialog;
         dialog = FindWindowExW(nullptr, dialog, L"#32770", caption)) {
      DWORD process = 0;
      GetWindowThreadProcessId(dialog, &process);
      if (process == GetCurrentProcessId()) return dialog;
    }
    Sleep(25);
  }
  return nullptr;
}

// Refused addresses are cleared in the dialog's copy only: "Отмена" leaves the header as it
// was; an accepted "Применить" puts the settings into the header and both files.
// A port of the dialog's list (COM1…COM32) that this machine does not have: the bench maps its
// own ports from COM1 and Wine gives the machine's serial devices the numbers after them.
int AbsentListedPort()
{
  for (int port = 32; port >= 1; --port) {
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(port);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    } else if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      return port;
    }
  }
  return 0;
}

TEST_F(LoaderFiles, NetworkSettingsReachTheHeaderOnlyOnApply)
{
  const int absentPort = AbsentListedPort();
  if (absentPort == 0) GTEST_SKIP() << "every port of the list exists on this machine";
  ASSERT_TRUE(LoadRichEditFromSystemFolder());
  vkdtest::MessageBoxWatcher watcher;
  LoaderHeader.instrumentType = 12;
  TypeFileInMemory = 12;
  LoaderHeader.network.port = absentPort;  // the dialog stays after applying
  LoaderHeader.network.address = 5;
  LoaderHeader.pendingAddress = 300;
  LoaderHeader.pendingAddressLength = Address8Bit;

  std::atomic<bool> refusedTwice{false};
  std::thread driver([&] {
    HWND dialog = FindNetworkDialog();
    if (!dialog) return;
    SetDlgItemTextW(dialog, 1143, L"300");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // 300 needs 11 bits
    SetDlgItemTextW(dialog, 1143, L"7");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the pending address needs 11 bits
    refusedTwice = watcher.Count() == 2;
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(RunLoaderNetworkDialog(nullptr), 0);
  driver.join();
  EXPECT_TRUE(refusedTwice);
  EXPECT_EQ(LoaderHeader.network.address, 5) << "Отмена keeps the address";
  EXPECT_EQ(LoaderHeader.pendingAddress, 300) << "and the pending address";
  EXPECT_EQ(FilesInFolder(), 0) << "nothing written";
  const auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ");
  EXPECT_EQ(boxes[1].text, boxes[0].text);

  watcher.Clear();
  std::thread applier([&] {
    HWND dialog = FindNetworkDialog();
    if (!dialog) return;
    SetDlgItemTextW(dialog, 1143, L"7");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // refused for the pending address, cleared in the copy
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // accepted; the port is missing
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunLoaderNetworkDialog(nullptr);
  applier.join();
  EXPECT_EQ(LoaderHeader.network.address, 7);
  EXPECT_EQ(LoaderHeader.pendingAddress, 0);
  EXPECT_EQ(At(vkdtest::ReadFileBytes(Path(L"VKD7xx.cf_")), 28), 7);
  EXPECT_EQ(At(vkdtest::ReadFileBytes(Path(L"VKD752v020025.cfg")), 28), 7) << "manual mode: the type file too";
  const auto boxes2 = watcher.Boxes();
  ASSERT_EQ(boxes2.size(), 2u);
  EXPECT_EQ(boxes2[1].text, "  Порт COM" + std::to_string(absentPort) + " не обнаружен.  ");
}

// A setting the dialog's list does not offer is shown with nothing selected; "Применить" keeps
// the header's value in the header and in both files instead of writing 0.
TEST_F(LoaderFiles, ApplyKeepsASettingItsListDoesNotOffer)
{
  ASSERT_TRUE(LoadRichEditFromSystemFolder());
  const struct {
    const char* what;
    int row;
    const wchar_t* caption;
    const wchar_t* typeFile;
    int port;
    int baudRate;
  } cases[] = {
      {"14400 on a V01.0013 row", 0, L"  VKD740 - Сетевые параметры программы", L"VKD740v010013.cfg", 33, 14400},
      {"28800 on a V01.0013 row", 2, L"  VKD741 - Сетевые параметры программы", L"VKD741v010013.cfg", 33, 28800},
      {"port outside COM1...COM32", 12, L"  VKD752 - Сетевые параметры программы", L"VKD752v020025.cfg", 40, 9600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vkdtest::MessageBoxWatcher watcher;
    LoaderHeader.instrumentType = c.row;
    TypeFileInMemory = c.row;
    LoaderHeader.network.port = c.port;  // not in the list, or missing: the dialog stays after applying
    LoaderHeader.network.baudRate = c.baudRate;
    LoaderHeader.network.address = 3;
    LoaderHeader.pendingAddress = 0;
    std::thread user([&] {
      HWND dialog = FindNetworkDialog(c.caption);
      if (!dialog) return;
      SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    RunLoaderNetworkDialog(nullptr);
    user.join();
    EXPECT_EQ(LoaderHeader.network.port, c.port);
    EXPECT_EQ(LoaderHeader.network.baudRate, c.baudRate);
    for (const wchar_t* file : {L"VKD7xx.cf_", c.typeFile}) {
      const auto bytes = vkdtest::ReadFileBytes(Path(file));
      ASSERT_EQ(bytes.size(), kFileSize) << "written on Применить";
      EXPECT_EQ(At(bytes, 0), c.port);
      EXPECT_EQ(At(bytes, 4), c.baudRate);
      EXPECT_EQ(At(bytes, 28), 3);
      DeleteFileW(Path(file).c_str());
    }
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "  Порт COM" + std::to_string(c.port) + " не обнаружен.  ");
  }
}

}  // namespace
