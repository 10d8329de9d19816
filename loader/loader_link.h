// The loader's link: the port set up for the firmware generation of the row, and its reads
// through the family's transaction in the send form that the row and the converter need.
// Frames, checksums, reply checks, the serial calls and the error texts are the instrument
// link's.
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

// Makes the loader's record table the link's model, the header's settings the link's and the
// loader the link's host.
void BindLoaderLink();

// 1 opened and set up; 0 opened but not set up (closed again); otherwise the Windows error of
// the failed open. Every failure is shown.
int OpenLoaderPort(HWND owner);
// The same; a failed open is not shown and gives 0.
int ReopenLoaderPort(HWND owner);
void CloseLoaderPort();

// Which send form the transaction uses.
enum class LoaderTransactionForm {
  Identification,  // port set up as for row 7: program-driven RTS or the whole frame
  Check,           // by the row in InstrumentType: rows 0..5 the old firmware's form
};

// Reads `record` without index through the link's transaction (a frame that cannot be built is
// shown and sent all the same); the reply's value lands in WorkTable. 0 value received, else
// the LinkResult: a transport failure after five attempts, an address or checksum error, an
// instrument error (each reported by the link).
int ReadLoaderRecord(HWND owner, int record, LoaderTransactionForm form);
