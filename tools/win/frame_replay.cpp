// Replays a recorded run's requests on the instrument link with nothing else around them: the
// port opened from the same settings, each request sent and its reply received by the link's
// own routines, the required pause counted from the reply by the link's pause clock. No window,
// log, caption or file. Its time over what the line and the pauses take is what the platform
// costs (the serial emulation, the timers); the transfer benchmark sets a configurator's run
// beside it.
//   frame-replay /Port:N /bPS:baud /RS485:0|1 FILE
// FILE holds one request a line: "<pause ms> <request text without its carriage return>".
// Prints "replay_ms=<ms> requests=<n> answered=<n>".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "link/pause_clock.h"
#include "link/reply_frame.h"
#include "link/request_send.h"
#include "link/serial_port.h"
#include "number_option.h"

namespace {

struct RecordedRequest {
  DWORD pauseMs;
  std::string text;  // with its carriage return
};

bool TakeOption(const wchar_t* arg, const wchar_t* name, int* out) {
  return TakeNumberOption(L"frame-replay", arg, name, out);
}

bool LoadRequests(const wchar_t* path, std::vector<RecordedRequest>* requests) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find(' ');
    if (space == std::string::npos || space + 1 == line.size()) return false;
    requests->push_back({static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10)), line.substr(space + 1) + '\r'});
  }
  return !requests->empty();
}

bool ReadFromPort(void* port, char* text, size_t count, size_t* got) {
  DWORD read = 0;
  const bool ok = ReadComPort(static_cast<HANDLE>(port), text, static_cast<DWORD>(count), &read);
  *got = read;
  return ok;
}

// One request as a transaction's attempt makes it: purge, send, receive.
bool Exchange(const RecordedRequest& request) {
  PurgeComPort(ComPortHandle);
  DWORD written = 0, expected = 0;
  if (!SendRequestText(ComPortHandle, request.text.data(), static_cast<DWORD>(request.text.size()), &written,
                       &expected) ||
      written != expected)
    return false;
  return ReceiveReply(ReadFromPort, ComPortHandle) == ReplyReceipt::Decoded;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  static NetworkSettings settings;
  settings.port = 1;
  settings.baudRate = 9600;
  settings.converter = AutoConverter;
  settings.addressLength = Address8Bit;
  const wchar_t* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (TakeOption(argv[i], L"/Port:", &settings.port) || TakeOption(argv[i], L"/bPS:", &settings.baudRate) ||
        TakeOption(argv[i], L"/RS485:", &settings.converter))
      continue;
    if (argv[i][0] != L'/' && !file) {
      file = argv[i];
      continue;
    }
    fwprintf(stderr, L"frame-replay: unknown option %ls\n", argv[i]);
    return 2;
  }
  std::vector<RecordedRequest> requests;
  if (!file || !LoadRequests(file, &requests)) {
    fwprintf(stderr, L"frame-replay: no requests in %ls\n", file ? file : L"(no file given)");
    return 2;
  }
  ActiveNetworkSettings = &settings;
  Run.DeviceDisconnected = 0;
  if (OpenConfiguredPort() != 1) {
    fprintf(stderr, "frame-replay: COM%d could not be opened\n", settings.port);
    return 201;
  }

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const PauseOrigin start = PauseOriginNow();
  int answered = 0;
  for (const RecordedRequest& request : requests) {
    answered += Exchange(request);
    PauseUntil(PauseOriginNow(), request.pauseMs);
  }
  const double elapsedMs = double(PauseOriginNow().counter - start.counter) * 1000.0 / double(frequency.QuadPart);
  printf("replay_ms=%.0f requests=%zu answered=%d\n", elapsedMs, requests.size(), answered);
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
  return answered == static_cast<int>(requests.size()) ? 0 : 1;
}
