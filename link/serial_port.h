// The COM port of the instrument link: opening it from the network settings,
// the few synchronous serial calls a transaction makes, and the RTS line of
// the QL5 converter.
#pragma once

#include <windows.h>

// Handle of the open port; null while none is open. Whoever releases the port
// closes it with CloseComPort and clears this.
extern HANDLE ComPortHandle;
// Option-driven runs only: 1 while the run does not hold the port.
extern int PortClosed;
// Converter in effect when the port was last opened: 0 automatic direction
// control, 1 QL5 (transmitter switched by RTS).
extern int PortConverterMode;
// 1 on the Windows 95/98/Me family, 0 on the NT family; set at start-up.
extern unsigned char Win9xPlatform;

// Result 1: open and configured. 0: opened but the configuration failed (the
// port is closed again). Otherwise the Windows error of the failed open. Every
// failure is shown in a warning box.
int OpenConfiguredPort();
// After a transport failure: 1 reopened, 0 not (an option-driven run leaves
// the port alone; a port that cannot be opened is not reported).
int ReopenComPort();

// Opens \\.\COMn with 8-N-1 style line settings taken from the arguments, no
// flow control, DTR off and RTS per `rtsMode` (low two bits). A port number
// outside 1..32 opens nothing. Null on failure, with the Windows error left
// as the thread's last error.
HANDLE OpenComPort(unsigned portNumber, DWORD baudRate, BYTE parity, BYTE dataBits, BYTE stopBits,
                   unsigned rtsMode);
bool SetComQueueSizes(HANDLE port, DWORD inputSize, DWORD outputSize);
bool SetComTimeouts(HANDLE port, DWORD readTotalMs, DWORD writeTotalMs);
bool PurgeComPort(HANDLE port);
bool CloseComPort(HANDLE port);
bool WriteComPort(HANDLE port, const void* bytes, DWORD count, DWORD* written);
// Returns when `count` bytes have arrived or the read time-out has passed, so
// fewer bytes may come back with success.
bool ReadComPort(HANDLE port, void* buffer, DWORD count, DWORD* read);

// RTS of the QL5 converter. A line without modem signals refuses these calls;
// the transfer does not depend on their result.
void RaiseComRts(HANDLE port);
void DropComRts(HANDLE port);
// Waits until the driver reports the transmitter empty. Call it only after
// bytes were written: an idle line may never report the event. A wake-up
// with an empty event mask (seen on pseudo-terminals) ends the wait once the
// output queue is drained, and waits go on for at most one write time-out.
void WaitComTransmitterEmpty(HANDLE port);

// Port use in runs started by the parent network program. The parent link is
// never active in this system: the port is granted at once and nothing is
// sent, but the calls stand where the exchange belongs.
bool RequestPortFromParent(unsigned portNumber);
// Codes: 0 the port was taken, 1 released, else the failed open's result.
void ReportPortStateToParent(unsigned portNumber, int code);
void SendNetParamsToParent();
// Opens the configured port for one transfer of an option-driven run and
// records whether the run now holds it (PortClosed).
void TakePortForTransfer();
// Closes the port after a transfer of an option-driven run unless a worker
// (when `insideWorker` is false), the registration or the autotuning still
// needs it.
void ReleasePortAfterTransfer(bool insideWorker);

// The driver settings every open applies.
constexpr DWORD ComQueueSize = 30;
constexpr DWORD ComTotalTimeoutMs = 330;
