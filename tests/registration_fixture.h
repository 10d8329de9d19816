// A configurator started connected in its own loader folder, with the registration dialog
// driven from outside and the workbooks it writes read back by an independent reader (the
// host's python3-xlrd, started through the emulator's Unix process support).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "configurator_process.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "shell/config/config_file.h"
#include "utf8.h"

namespace vkdtest {

using Row = std::vector<std::string>;

// The Unix path of a Windows path (the emulator's own conversion).
inline std::string UnixPathOf(const std::wstring& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  // A looked-up address has no type of its own: it goes through void* to the export's type.
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!convert) return "";
  char* unix = convert(path.c_str());
  std::string result = unix ? unix : "";
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// The rows of every sheet as python3-xlrd reads them ("# sheet" lines included; cells as
// xls_dump.py prints them). Empty when the reader failed. The emulator does not wait for a Unix
// process: the script renames its output into place when it is done.
inline std::vector<Row> ReadWorkbook(const std::wstring& path) {
  const std::wstring done = path + L".dump";
  const std::wstring out = Utf8ToWide(UnixPathOf(path) + ".dump");
  DeleteFileW(done.c_str());
  std::wstring command = L"/bin/sh -c \"/usr/bin/python3 '" + Utf8ToWide(XLS_DUMP_PY) + L"' '" +
                         Utf8ToWide(UnixPathOf(path)) + L"' > '" + out + L".tmp' 2>&1; echo \\#exit $? >> '" + out +
                         L".tmp'; mv '" + out + L".tmp' '" + out + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"/bin/sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start the reader";
    return {};
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  for (int i = 0; i < 600 && GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  std::ifstream in(done.c_str());
  std::vector<Row> rows;
  std::string last;
  for (std::string line; std::getline(in, line);) {
    Row row;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
    rows.push_back(row);
    last = line;
  }
  in.close();
  DeleteFileW(done.c_str());
  if (last != "#exit 0") {
    std::string text;
    for (const Row& row : rows) text += (row.empty() ? "" : row[0]) + "\n";
    ADD_FAILURE() << "xls_dump.py failed on " << WideToUtf8(path) << ":\n" << text;
    return {};
  }
  rows.pop_back();
  return rows;
}

class RegistrationProgram : public ConfiguratorProcessTest {
 protected:
  RegistrationProgram(const ConfiguratorUnderTest& program, const wchar_t* configFile, std::wstring model)
      : loader_(program, L"vkdreg"), configFile_(configFile), model_(std::move(model)) {}

  std::wstring InLoaderFolder(const std::wstring& name) const { return loader_.PathOf(name); }

  // Starts the program connected to the instrument on COM `port` at `address`.
  void StartConnected(ConfigFileImage image, int port, int address) {
    const int32_t fields[][2] = {{0, port}, {28, address}};
    for (const auto& field : fields) std::memcpy(image.data() + field[0], &field[1], sizeof(int32_t));
    std::ofstream(InLoaderFolder(configFile_).c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
    StartProgram(loader_.Program(), L"1");
    window_ = WaitForWindow(IDOK);
    ASSERT_NE(window_, nullptr);
  }

  // The page on show reads itself first: the line is the registration's once it is quiet.
  static void WaitForQuietLine(SimControl& sim) { vkdtest::WaitForQuietLine(sim); }

  // Command 120: the registration dialog, found by its caption.
  HWND OpenRegistration() {
    PostMessageW(window_, WM_COMMAND, 120, 0);
    const std::wstring caption = L"  " + model_ + L" Регистрация";
    for (int i = 0; i < 200; ++i) {
      if (HWND dialog = FindTopWindow(process_.dwProcessId, caption)) return dialog;
      Sleep(50);
    }
    return nullptr;
  }

  static void Check(HWND dialog, int box, bool checked) {
    SendMessageW(GetDlgItem(dialog, box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  // Waits until `dialog` shows `title`, answering the program's boxes with `answer` and
  // recording them. false after `seconds`.
  bool WaitForTitle(HWND dialog, const std::wstring& title, int seconds, int answer = IDOK) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      wchar_t text[128] = {};
      GetWindowTextW(dialog, text, 128);
      if (title == text) return true;
      if (auto box = AnswerForeignBox("", answer, std::chrono::milliseconds(10), process_.dwProcessId))
        boxTexts_.push_back(box->text);
      Sleep(40);
    }
    return false;
  }

  // Starts a recording of `count` measurements every `interval` seconds and waits for its end.
  bool Record(HWND dialog, int count, int interval, int seconds, int answer = IDOK) {
    SetDlgItemInt(dialog, 1160, count, FALSE);
    SetDlgItemInt(dialog, 1162, interval, FALSE);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitForTitle(dialog, L"  " + model_ + L" Измерения завершены", seconds, answer);
  }

  LoaderFolder loader_;
  std::wstring configFile_;
  std::wstring model_;
  HWND window_ = nullptr;
};

}  // namespace vkdtest
