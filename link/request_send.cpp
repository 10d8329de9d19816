#include "request_send.h"

#include "link_state.h"
#include "serial_port.h"
#include "transaction_state.h"

SendForm ConfiguredSendForm() {
  const bool ql5 = Network().converter == Ql5Converter;
  if (PortConverterMode == 0) return {false, ql5, static_cast<DWORD>(RtsHoldDelay)};
  return {true, ql5, 0};
}

bool SendRequestText(HANDLE port, const SendForm& form, const char* text, DWORD length, DWORD* written,
                     DWORD* expected) {
  if (!form.returnApart) {
    if (form.programRts)
      RaiseComRts(port);
    *expected = length;
    const bool ok = WriteComPort(port, text, length, written);
    if (form.programRts && ok && *written == length) {
      Sleep(form.rtsHoldMs);
      DropComRts(port);
    }
    return ok;
  }

  // QL5: the converter keeps its transmitter on while RTS is up, so RTS
  // may only drop once the last character has left the UART. The closing
  // carriage return goes out on its own after the transmitter emptied;
  // the NT family sends it twice.
  if (form.programRts)
    RaiseComRts(port);
  *expected = length > 0 ? length - 1 : 0;
  const bool ok = WriteComPort(port, text, *expected, written);
  if (ok && *written > 0)
    WaitComTransmitterEmpty(port);
  const int returns = !Win9xPlatform || Network().baudRate == 2400 ? 2 : 1;
  for (int i = 0; i < returns; ++i) {
    static const char carriageReturn = '\r';
    DWORD sent = 0;
    if (WriteComPort(port, &carriageReturn, 1, &sent) && sent == 1)
      WaitComTransmitterEmpty(port);
  }
  if (form.programRts)
    DropComRts(port);
  return ok;
}

bool SendRequestText(HANDLE port, const char* text, DWORD length, DWORD* written, DWORD* expected) {
  return SendRequestText(port, ConfiguredSendForm(), text, length, written, expected);
}
