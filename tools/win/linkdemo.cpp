// A small console program on the link alone: reads the instrument name, the firmware version
// and the measured value of a VKD752 and prints them.
//   linkdemo [/Port:N] [/bPS:baud] [/Addr:N] [/ALen:8|11] [/RS485:0|1]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "link/frame_codec.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "vkd752_link_model.h"
#include "number_option.h"

namespace {

constexpr int DevRecord = 51;
constexpr int VerRecord = 50;
constexpr int PvRecord = 1;

bool TakeOption(const wchar_t* arg, const wchar_t* name, int* out) {
  return TakeNumberOption(L"linkdemo", arg, name, out);
}

// One read with the link's ordinary request sequence; returns the transaction result.
int ReadRecord(int record) {
  const TransferOutcome transfer = TransferValue({record, Model().noIndexTag, ReadOperation});
  return transfer.frame == FrameBuilt ? transfer.result : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  vkd752::UseLinkModel();
  static NetworkSettings settings;
  settings.port = 1;
  settings.baudRate = 9600;
  settings.converter = AutoConverter;
  int addressBits = 8;
  for (int i = 1; i < argc; ++i) {
    if (TakeOption(argv[i], L"/Port:", &settings.port) || TakeOption(argv[i], L"/bPS:", &settings.baudRate) ||
        TakeOption(argv[i], L"/Addr:", &settings.address) || TakeOption(argv[i], L"/ALen:", &addressBits) ||
        TakeOption(argv[i], L"/RS485:", &settings.converter))
      continue;
    fwprintf(stderr, L"linkdemo: unknown option %ls\n", argv[i]);
    return 2;
  }
  settings.addressLength = addressBits == 11 ? Address11Bit : Address8Bit;
  ActiveNetworkSettings = &settings;
  Run.DeviceDisconnected = 0;

  if (OpenConfiguredPort() != 1) {
    fprintf(stderr, "linkdemo: COM%d could not be opened\n", settings.port);
    return 201;
  }
  int failures = 0;
  for (int record : {DevRecord, VerRecord, PvRecord}) {
    const int result = ReadRecord(record);
    // Values are printed as the instrument's texts (UTF-8: sentinel texts are Russian).
    if (result == 0)
      printf("%-4.4s = %s\n", ParamMnemonic(record), ReferenceTable[record].value);
    else {
      printf("%-4.4s : error %d\n", ParamMnemonic(record), result < 0 ? result : ResultNumber(result));
      ++failures;
    }
    Sleep(14);
  }
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
  return failures ? 202 : 0;
}
