/*
 * Opens, sets up, drives and closes the COM port, with calls that block until they finish.
 * OpenPortFromSettings is the common path of the first open and of a reopen: it gives up the port
 * held in ComPortHandle, opens the device, then applies queue sizes, time-outs and, for QL5, the
 * event mask. Option-driven runs bracket a transfer with TakePortForTransfer and
 * ReleasePortAfterTransfer, which keep PortClosed in step. The functions that take a handle leave
 * that shared state alone and record what they do in the port trace.
 */
#include "serial_port.h"

#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "port_trace.h"
#include "text_codepage.h"

#include <cwchar>
#include <string>

HANDLE ComPortHandle = nullptr;
// Starts at 1 so that the first transfer of an option-driven run takes the port.
int PortClosed = 1;
int PortConverterMode = 1;
unsigned char Win9xPlatform = 0;

namespace {

std::string DescribeResult(bool ok) {
  return ok ? std::string() : " failed, error " + std::to_string(GetLastError());
}

void ShowPortMessage(const wchar_t* text) {
  const std::wstring caption = Utf8ToWide(ActiveLinkModel ? ActiveLinkModel->name : "") + L"  Ошибка порта";
  Host().ShowBox(text, caption.c_str(), MB_ICONWARNING | MB_OK);
}

void ShowOpenFailure(DWORD error, unsigned long port) {
  wchar_t text[96];
  // OpenComPort sets this same error for a number outside 1..32, so port 40 is also shown as not
  // found.
  if (error == ERROR_FILE_NOT_FOUND)
    std::swprintf(text, 96, L"  Порт COM%lu не обнаружен.  ", port);
  else if (error == ERROR_ACCESS_DENIED)
    std::swprintf(text, 96, L"  Порт COM%lu занят.  ", port);
  else
    std::swprintf(text, 96, L"  Ошибка [ %lu ] порта COM%lu.  ", error, port);
  ShowPortMessage(text);
}

// Clearing the handle keeps the next open from closing it a second time. PortClosed is left to the
// caller.
void AbandonPort() {
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
}

// Opens and sets up the port of the network settings. `reportOpenFailure`
// false: a port that cannot be opened gives 0 without a message.
int OpenPortFromSettings(bool reportOpenFailure) {
  NetworkSettings& settings = Network();
  // The line format is fixed: whatever the settings held becomes no parity, 8 data bits and one
  // stop bit.
  settings.parity = 0;
  settings.dataBits = 8;
  settings.stopBits = 0;
  // Decided before the port is set up, because the event mask below depends on it. A converter
  // that is neither of the two leaves the mode as it was.
  if (settings.converter == Ql5Converter)
    PortConverterMode = 1;
  else if (settings.converter == AutoConverter)
    PortConverterMode = 0;

  // The device is opened without sharing, so a handle still held here would make the new open fail
  // with access denied.
  if (ComPortHandle)
    AbandonPort();

  const unsigned port = static_cast<unsigned char>(settings.port);
  ComPortHandle = OpenComPort(port, static_cast<DWORD>(settings.baudRate), 0, 8, 0, 0);
  if (!ComPortHandle) {
    if (!reportOpenFailure)
      return 0;
    // Read before the message box is shown, since its own system calls can replace the thread's
    // last error.
    const DWORD error = GetLastError();
    ShowOpenFailure(error, port);
    return static_cast<int>(error);
  }

  if (!SetComQueueSizes(ComPortHandle, ComQueueSize, ComQueueSize)) {
    // The port is closed before the box appears, so it is not held while the message waits for an
    // answer. The other set-up failures keep the same order.
    AbandonPort();
    ShowPortMessage(L"Ошибка установки буфера порта.  ");
    return 0;
  }
  if (!SetComTimeouts(ComPortHandle, ComTotalTimeoutMs, ComTotalTimeoutMs)) {
    AbandonPort();
    ShowPortMessage(L"Ошибка установки тайм-аута порта.  ");
    return 0;
  }
  // WaitCommEvent reports only events named in the mask. QL5 mode waits for the emptied
  // transmitter before dropping RTS, so it cannot do without this one.
  if (PortConverterMode == 1 && !SetCommMask(ComPortHandle, EV_TXEMPTY)) {
    AbandonPort();
    ShowPortMessage(L"Ошибка установки маски событий порта.  ");
    return 0;
  }
  return 1;
}

}  // namespace

int OpenConfiguredPort() {
  return OpenPortFromSettings(true);
}

int ReopenComPort() {
  SendNetParamsToParent();
  if (Run.ParentLinkMode != 0)
    return 0;
  // Only a failed open is silent; a failure while setting up the opened port still shows its box.
  return OpenPortFromSettings(false);
}

bool RequestPortFromParent(unsigned) {
  return true;
}

void ReportPortStateToParent(unsigned, int) {}

void SendNetParamsToParent() {}

void TakePortForTransfer() {
  const unsigned port = static_cast<unsigned>(Network().port);
  RequestPortFromParent(port);
  const int opened = OpenConfiguredPort();
  // Only 1 means the port is held. An open refused with error 5 leaves PortClosed at 1, and the
  // parent report gets the 5.
  PortClosed = opened == 1 ? 0 : 1;
  ReportPortStateToParent(port, opened == 1 ? 0 : opened);
}

void ReleasePortAfterTransfer(bool insideWorker) {
  if (Run.ParentLinkMode == 0 || !ComPortHandle)
    return;
  // A running worker keeps the port open unless the release comes from inside a worker, which must
  // not be held back by its own running.
  if ((!insideWorker && IsWorkerRunning()) || IsRegistrationRunning() || Run.AutotuneActive != 0)
    return;
  AbandonPort();
  PortClosed = 1;
  ReportPortStateToParent(static_cast<unsigned>(Network().port), 1);
}

HANDLE OpenComPort(unsigned portNumber, DWORD baudRate, BYTE parity, BYTE dataBits, BYTE stopBits,
                   unsigned rtsMode) {
  if (portNumber < 1 || portNumber > 32) {
    // No such device name exists: say so, rather than leave whatever
    // error the thread had last (0 or 1 would read as a success code).
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }

  wchar_t devicePath[16];
  std::swprintf(devicePath, 16, L"\\\\.\\COM%u", portNumber);
  // Share mode 0 makes the port exclusive. Without the overlapped flag the reads, writes and event
  // waits are synchronous, which is why they pass no OVERLAPPED.
  HANDLE port = CreateFileW(devicePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW signals failure with INVALID_HANDLE_VALUE, which is not null; callers test for
  // null, so it is translated here.
  if (port == INVALID_HANDLE_VALUE)
    return nullptr;

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  // Starts from the driver's current state, so fields not assigned below keep their values.
  if (!GetCommState(port, &dcb)) {
    // Saved and put back around CloseHandle, which may change the last error the caller is to
    // read.
    const DWORD error = GetLastError();
    CloseHandle(port);
    SetLastError(error);
    return nullptr;
  }
  dcb.BaudRate = baudRate;
  dcb.ByteSize = dataBits;
  dcb.Parity = parity;
  dcb.StopBits = stopBits;
  dcb.fBinary = TRUE;  // fParity stays as the driver reports it
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = TRUE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  // The field is two bits wide. The link passes 0, RTS disabled, which leaves the line down until
  // RaiseComRts.
  dcb.fRtsControl = rtsMode & 3;
  dcb.fAbortOnError = FALSE;
  dcb.XonChar = 0;
  dcb.XoffChar = 0;
  dcb.ErrorChar = 0;
  dcb.EofChar = 0;
  dcb.EvtChar = 0;
  if (!SetCommState(port, &dcb)) {
    const DWORD error = GetLastError();
    CloseHandle(port);
    SetLastError(error);
    return nullptr;
  }
  RecordPortEvent("open COM" + std::to_string(portNumber) + " " + std::to_string(baudRate));
  return port;
}

bool SetComQueueSizes(HANDLE port, DWORD inputSize, DWORD outputSize) {
  return SetupComm(port, inputSize, outputSize) != FALSE;
}

// The interval and per-byte fields stay zero, so the constant alone limits a call, whatever its
// count: at 330 ms a read of 5 characters waits as long as one of 39.
bool SetComTimeouts(HANDLE port, DWORD readTotalMs, DWORD writeTotalMs) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadTotalTimeoutConstant = readTotalMs;
  timeouts.WriteTotalTimeoutConstant = writeTotalMs;
  return SetCommTimeouts(port, &timeouts) != FALSE;
}

// Ends pending reads and writes and empties both queues. Late bytes left in the input queue would
// otherwise be read as the head of the next reply.
bool PurgeComPort(HANDLE port) {
  const bool ok = PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR) != FALSE;
  RecordPortEvent("purge" + DescribeResult(ok));
  return ok;
}

bool CloseComPort(HANDLE port) {
  const bool ok = CloseHandle(port) != FALSE;
  RecordPortEvent("close");
  return ok;
}

// True says only that WriteFile succeeded: a write cut short by its time-out also returns true, so
// the caller must compare *written with the count.
bool WriteComPort(HANDLE port, const void* bytes, DWORD count, DWORD* written) {
  DWORD done = 0;
  const bool ok = WriteFile(port, bytes, count, &done, nullptr) != FALSE;
  if (written)
    *written = done;
  if (PortTraceEnabled()) {
    std::string entry = "write \"" + DescribePortBytes(bytes, count) + "\"";
    if (!ok)
      entry += DescribeResult(false);
    else if (done != count)
      entry += " -> " + std::to_string(done);
    RecordPortEvent(entry);
  }
  return ok;
}

// A silent line gives true with *read at 0; false is kept for an error of the port itself.
bool ReadComPort(HANDLE port, void* buffer, DWORD count, DWORD* read) {
  DWORD done = 0;
  const bool ok = ReadFile(port, buffer, count, &done, nullptr) != FALSE;
  if (read)
    *read = done;
  if (PortTraceEnabled()) {
    RecordPortEvent("read " + std::to_string(count) +
                    (ok ? " -> " + std::to_string(done) : DescribeResult(false)));
  }
  return ok;
}

void RaiseComRts(HANDLE port) {
  EscapeCommFunction(port, SETRTS);
  RecordPortEvent("rts up");
}

void DropComRts(HANDLE port) {
  EscapeCommFunction(port, CLRRTS);
  RecordPortEvent("rts down");
}

void WaitComTransmitterEmpty(HANDLE port) {
  // The wait ends when the driver reports EV_TXEMPTY. A pseudo-terminal
  // sometimes wakes it with an empty mask: the wait then ends as soon as
  // the output queue is found drained, and is otherwise taken up again
  // within one write time-out in all. Callers wait only after bytes went
  // out, since a driver may never report the event for an idle line.
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD events = 0;
    // A refused wait also ends the loop, so a failing port does not spin here.
    if (!WaitCommEvent(port, &events, nullptr) || (events & EV_TXEMPTY))
      break;
    DWORD errors = 0;
    COMSTAT status{};
    if (ClearCommError(port, &errors, &status) && status.cbOutQue == 0)
      break;
    if (GetTickCount64() - start >= ComTotalTimeoutMs)
      break;
  }
  RecordPortEvent("wait tx-empty");
}
