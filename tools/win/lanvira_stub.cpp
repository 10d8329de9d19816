// Plays the outside network program that starts a configurator for one operation: starts the
// program with a command line in a working folder, optionally signals the named exit event
// after a delay, waits for the end and reports the exit code.
//
//   lanvira-stub [--cwd DIR] [--signal-after MS --event NAME] [--timeout MS] -- <exe> <command line>
//
// The command line after the program is passed on exactly as written. Prints "exit=<code>"
// and returns the code; "exit=timeout" and 124 when the program did not end in time (it is
// then terminated); 125 for a usage or start error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

constexpr int kUsageError = 125;
constexpr int kTimedOut = 124;

struct StubOptions {
  std::wstring workingFolder;
  std::wstring eventName;
  DWORD signalAfterMs = INFINITE;
  DWORD timeoutMs = 120000;
  std::wstring program;
  std::wstring arguments;  // verbatim
};

int Usage(const wchar_t* why) {
  std::fwprintf(stderr, L"lanvira-stub: %ls\nusage: lanvira-stub [--cwd DIR] [--signal-after MS --event NAME] "
                        L"[--timeout MS] -- <exe> <command line>\n", why);
  return kUsageError;
}

void SkipBlanks(const wchar_t*& p) {
  while (*p == L' ' || *p == L'\t') ++p;
}

// One token of the raw line: quoted (quotes removed) or up to the next blank.
std::wstring NextToken(const wchar_t*& p) {
  SkipBlanks(p);
  std::wstring token;
  if (*p == L'"') {
    for (++p; *p && *p != L'"'; ++p) token += *p;
    if (*p == L'"') ++p;
  } else {
    for (; *p && *p != L' ' && *p != L'\t'; ++p) token += *p;
  }
  return token;
}

bool ParseMilliseconds(const std::wstring& text, DWORD* out) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(text.c_str(), &end, 10);
  if (*end) return false;
  *out = static_cast<DWORD>(value);
  return true;
}

// The raw command line is read rather than argv, so that the program's own line reaches it
// with its quotes and blanks untouched.
int ParseOptions(StubOptions* options) {
  const wchar_t* p = GetCommandLineW();
  NextToken(p);  // this program
  for (;;) {
    const std::wstring option = NextToken(p);
    if (option.empty()) return Usage(L"no \"--\" before the program");
    if (option == L"--") break;
    const std::wstring value = NextToken(p);
    if (option == L"--cwd") {
      options->workingFolder = value;
    } else if (option == L"--event") {
      options->eventName = value;
    } else if (option == L"--signal-after") {
      if (!ParseMilliseconds(value, &options->signalAfterMs)) return Usage(L"--signal-after needs milliseconds");
    } else if (option == L"--timeout") {
      if (!ParseMilliseconds(value, &options->timeoutMs)) return Usage(L"--timeout needs milliseconds");
    } else {
      return Usage((L"unknown option " + option).c_str());
    }
  }
  options->program = NextToken(p);
  if (options->program.empty()) return Usage(L"no program after \"--\"");
  if (*p == L' ' || *p == L'\t') ++p;  // the one separating blank; the rest is the program's
  options->arguments = p;
  if (options->signalAfterMs != INFINITE && options->eventName.empty())
    return Usage(L"--signal-after needs --event");
  return 0;
}

int Finish(HANDLE process) {
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  std::printf("exit=%lu\n", code);
  std::fflush(stdout);
  return static_cast<int>(code);
}

}  // namespace

int wmain() {
  StubOptions options;
  if (const int error = ParseOptions(&options)) return error;

  // The caller makes the event before the program starts, so a signal is never lost; the
  // program opens the same event by name.
  HANDLE exitEvent = nullptr;
  if (!options.eventName.empty()) {
    exitEvent = CreateEventW(nullptr, FALSE, FALSE, options.eventName.c_str());
    if (!exitEvent) return Usage(L"cannot create the event");
  }

  std::wstring commandLine = L"\"" + options.program + L"\" " + options.arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(options.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &startup,
                      &process)) {
    std::fwprintf(stderr, L"lanvira-stub: cannot start %ls (error %lu)\n", options.program.c_str(),
                  GetLastError());
    return kUsageError;
  }
  CloseHandle(process.hThread);

  const ULONGLONG started = GetTickCount64();
  DWORD waited = WAIT_TIMEOUT;
  if (exitEvent && options.signalAfterMs != INFINITE) {
    waited = WaitForSingleObject(process.hProcess, options.signalAfterMs);
    if (waited == WAIT_TIMEOUT) SetEvent(exitEvent);
  }
  if (waited == WAIT_TIMEOUT) {
    const ULONGLONG spent = GetTickCount64() - started;
    const DWORD left = spent >= options.timeoutMs ? 0 : static_cast<DWORD>(options.timeoutMs - spent);
    waited = WaitForSingleObject(process.hProcess, left);
  }
  int result = kTimedOut;
  if (waited == WAIT_OBJECT_0) {
    result = Finish(process.hProcess);
  } else {
    TerminateProcess(process.hProcess, kTimedOut);
    WaitForSingleObject(process.hProcess, 5000);
    std::printf("exit=timeout\n");
  }
  CloseHandle(process.hProcess);
  if (exitEvent) CloseHandle(exitEvent);
  return result;
}
