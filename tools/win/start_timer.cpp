// Times a program's start: from CreateProcess to the first visible top-level window of a given
// class owned by the new process, and to the moment that window's thread first answers a sent
// message (its start-up done, the window painted, the message loop reached); then closes that
// window and waits for the end.
//
//   start-timer --class NAME [--cwd DIR] [--timeout MS] -- <exe> <command line>
//
// Prints "start_ms=<milliseconds>" and "ready_ms=<milliseconds>" and returns 0; 1 when no such
// window appeared or answered in time (the program is then terminated); 2 for a usage or start
// error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = L"";
  if (owner == search->processId && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
      std::wcscmp(name, search->className) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

double MillisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

int Usage() {
  std::fwprintf(stderr, L"usage: start-timer --class NAME [--cwd DIR] [--timeout MS] -- <exe> <command line>\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring className, folder, commandLine;
  DWORD timeoutMs = 30000;
  int i = 1;
  for (; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--") break;
    if (i + 1 >= argc) return Usage();
    if (option == L"--class") className = argv[++i];
    else if (option == L"--cwd") folder = argv[++i];
    else if (option == L"--timeout") timeoutMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
    else return Usage();
  }
  if (className.empty() || i + 1 >= argc) return Usage();
  // The program quoted, its arguments as given: a configurator reads a bare leading number.
  commandLine = L'"' + std::wstring(argv[++i]) + L'"';
  for (++i; i < argc; ++i) commandLine += L' ' + std::wstring(argv[i]);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    std::fwprintf(stderr, L"start-timer: cannot start %ls (error %lu)\n", commandLine.c_str(), GetLastError());
    return 2;
  }
  WindowSearch search{process.dwProcessId, className.c_str(), nullptr};
  double elapsed = 0;
  while (!search.found && (elapsed = MillisecondsSince(start)) < timeoutMs) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(1);
  }
  int result = 0;
  if (search.found) {
    const UINT remainingMs = elapsed < timeoutMs ? static_cast<UINT>(timeoutMs - elapsed) : 1;
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, remainingMs, &answer) != 0;
    const double ready = MillisecondsSince(start);
    std::printf("start_ms=%.0f\n", elapsed);
    if (answered) {
      std::printf("ready_ms=%.0f\n", ready);
    } else {
      std::fwprintf(stderr, L"start-timer: the window of class %ls did not answer\n", className.c_str());
      result = 1;
    }
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  } else {
    std::fwprintf(stderr, L"start-timer: no visible window of class %ls\n", className.c_str());
    result = 1;
  }
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}
