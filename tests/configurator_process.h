// A configurator process that a test starts and watches from outside: started from the system
// folder (so nothing depends on the test's current directory), its main window found, its
// boxes answered, its exit code read; ended at tear-down when it still runs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "loader_folder.h"
#include "msgbox_watcher.h"

namespace vkdtest {

// The first visible top-level window of `processId` for which `match` (HWND) holds, or null.
template <class Match>
HWND FindTopWindowWhere(DWORD processId, Match match) {
  struct Search {
    DWORD processId;
    Match* match;
    HWND found;
  } search{processId, &match, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->processId || !IsWindowVisible(window) || !(*s->match)(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible top-level window of `processId` titled `title`, or null.
inline HWND FindTopWindow(DWORD processId, const std::wstring& title) {
  return FindTopWindowWhere(processId, [&title](HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return title == text;
  });
}

// The child control `id` anywhere under `window` (the pages are dialogs inside the main window).
inline HWND FindDescendant(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class ConfiguratorProcessTest : public ::testing::Test {
 protected:
  void TearDown() override { EndProcess(); }

  void StartProgram(const std::wstring& program, const wchar_t* arguments) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, system,
                               &startup, &process_));
  }

  // Ends the process if it still runs and forgets it.
  void EndProcess() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

  // The main window, once visible; boxes shown before it are answered with `answer` (0: left
  // alone) and recorded.
  HWND WaitForWindow(int answer = 0) {
    HWND window = nullptr;
    for (int i = 0; i < 300 && !window; ++i) {
      if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) break;
      if (answer != 0)
        if (auto box = AnswerForeignBox("", answer, std::chrono::milliseconds(10), process_.dwProcessId))
          boxTexts_.push_back(box->text);
      window = FindConfiguratorWindow(process_.dwProcessId);
    }
    return window;
  }

  // Waits for the program's end, answering its boxes (the commit question) with `answer`.
  DWORD WaitForExit(int answer = IDNO) {
    for (int i = 0; i < 300; ++i) {
      if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
      }
      if (auto box = AnswerForeignBox("", answer, std::chrono::milliseconds(10), process_.dwProcessId))
        boxTexts_.push_back(box->text);
    }
    return STILL_ACTIVE;
  }

  static std::wstring Title(HWND window) {
    wchar_t title[300] = {};
    GetWindowTextW(window, title, 300);
    return title;
  }

  std::vector<std::string> boxTexts_;  // boxes answered by the waits
  PROCESS_INFORMATION process_{};
};

}  // namespace vkdtest
