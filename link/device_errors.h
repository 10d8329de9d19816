// The instrument's error codes and the program's own, their Russian texts,
// and the one routine every failed transfer ends in.
#pragma once

#include <string>

#include "transfer_outcome.h"

struct DeviceErrorText {
  int code;
  const wchar_t* text;
};
// Codes 2..8, 33..41, 48..56, 65..72 and 202, 204..207. Codes 57..63 are
// made from 56 (see DeviceErrorMessage).
extern const DeviceErrorText DeviceErrorTable[];
extern const int DeviceErrorTableSize;

// "1" or "2" after a parameter's name on two-channel models (channel 2 are the
// records of the second block); empty for the common records and on other models.
std::wstring ChannelDigit(int record);

// The message of a code under the active model, without the parameter
// suffix; "ошибка 0x%X" for a code without a text. `known` tells which.
std::wstring DeviceErrorMessage(int code, bool* known = nullptr);

// The message of `code` for `record`'s value (ValueSide) or attribute
// (AttributeSide) with the parameter suffix, as a report shows it: what a
// field's hint shows of the code stored for it.
std::wstring DeviceErrorReportText(int record, int side, int code);
// "<model>  Ошибка", the caption of the general error box.
std::wstring DeviceErrorCaption();

// Stores the code for the field's hint, builds the message with the
// parameter's name and reports it to the host (which boxes, LastErrorText, the
// error log and exit state of option-driven runs). `code` is the number as
// reports show it (an instrument code, or ErrorNumber of a LinkResult). The
// result carries no meaning for the callers.
int ReportDeviceError(int code);
// What a reported code adds to the display of the request in flight: the error colour of the
// codes the model colours, the text of a code without one of its own, and on code 71 the
// model's explanation to follow, the autotuning list back at its first item before it.
void NoteReportedError(TransferOutcome& outcome, int code);
