// The loader's own link: the port set up for the firmware generation of the row, the two forms
// of its read transaction and its reply check. Frames, checksums, the serial calls and the
// error texts are the instrument link's.
#pragma once

#include <windows.h>

// Records of the loader's parameter table.
constexpr int kEdPtRecord = 41;
constexpr int kDevRecord = 44;
constexpr int kVerRecord = 45;
constexpr int kVerfRecord = 46;
constexpr int kRsdlRecord = 52;

// 1 while the program raises and drops RTS around each frame for the QL5 converter.
extern int RtsManualControl;
// 1 after a comparison with the echo-check row found firmware that echoes 11-bit addresses.
extern int FirmwareFlag;

// Makes the loader's record table the link's model and the header's settings the link's.
void BindLoaderLink();

// 1 opened and set up; 0 opened but not set up (closed again); otherwise the Windows error of
// the failed open. Every failure is shown.
int OpenLoaderPort(HWND owner);
// The same; a failed open is not shown and gives 0.
int ReopenLoaderPort(HWND owner);
void CloseLoaderPort();

// Which send method the transaction uses.
enum class LoaderTransactionForm {
  Identification,  // port set up as for row 7: program-driven RTS or the whole frame
  Check,           // by the row in InstrumentType: rows 0..5 the old firmware's form
};

// Reads `record` without index: builds the frame (a frame that cannot be built is shown and
// sent all the same), runs up to five attempts and checks the reply, which the check stores
// in WorkTable. 0 value received; 1..7 transport failure; 202 or 206; an instrument error.
int ReadLoaderRecord(HWND owner, int record, LoaderTransactionForm form);

// Checks the decoded reply in Reply.ReplyBytes; stores its value in WorkTable.
int CheckLoaderValueReply(HWND owner);
void ReportLoaderDeviceError(HWND owner, int code);
