// The frame every bulk transfer (read all, write all, write changed) runs in:
// the start of the run inside its worker, the one-row step that the runs of
// shell/bulk/bulk_walk.h repeat over the model's rows, the silent read, the
// attribute step, the pauses, and the shared closing sequence. The progress
// dialog is shell/bulk/progress_dialog.h.
//
// Everything here runs in the worker. Windows are never touched directly:
// captions, bar steps, log texts and button texts are sent to the dialog,
// whose thread (the user-interface thread) carries them out.
//
// A stop asked of the worker (Cancel, the link-failure question, a new
// worker) is honoured by every routine: once asked, nothing is sent, shown or
// saved, and the routines return at once so the sequence can unwind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "link/pause_clock.h"
#include "shell/bulk/bulk_model.h"

// Pauses the instrument needs between requests of a run.
constexpr DWORD kStepPause = 14;             // after every request
constexpr DWORD kCommStepPause = 56;         // after the Comm rows of the writes (and before APLY)
constexpr DWORD kInputTypeWritePause = 960;  // after an in.t write of write changed
constexpr DWORD kCloseAfterRunDelay = 960;   // "/close": between the closing line and the Exit

// Returned by the steps when nothing was sent because the worker must stop.
constexpr int kStepStopped = -1;

// Start of a run, first thing in the worker: the bus (while registration
// runs, up to 28 000 ms), OperationKind (ReadOperation for read all, else
// WriteOperation), no value control, the transfer error log emptied.
void BeginBulkRun(int operation);

// The one step of a row: request context, frame (read or write by the run's
// OperationKind), transaction, failure line, caption "Чтение/Запись параметра
// %s[ N]", one bar step, then `pause`. Returns the transaction's result (the
// frame's failure alone is only logged), or kStepStopped.
int TransferRowStep(const BulkRow& row, DWORD pause = kStepPause);

// A read that leaves no trace: no failure line (an unbuildable frame is
// still logged), caption, bar step or colour; 14 ms pause after it. Returns
// the transaction's result, or kStepStopped. A record alone: no index.
int SilentRead(const BulkRow& row);
int SilentRead(int record);
// The same read, but a failed transaction adds its reading failure line (a read the run
// relies on, such as a read-back after a write).
int SilentReadLogged(const BulkRow& row);

// A write step when `send`; otherwise only the bar step and the pause of one.
void WriteStepWhen(bool send, const BulkRow& row);

// The attribute routine of the run (ReadParamAttribute, WriteParamAttribute,
// WriteChangedParamAttribute) for the row's record and tag, without a list
// control. Returns the routine's result, or kStepStopped.
using AttributeRoutine = int (*)(int record, uint16_t tag, HWND list);
int TransferRowAttribute(const BulkRow& row, AttributeRoutine routine);

// A line of the run's transfer error log, shown in the dialog at once.
void AppendBulkLogLine(const std::wstring& line);

// Bar steps for rows that were skipped but count (and for At of the writes).
void StepBulkProgress(int steps = 1);
// The pauses of a run are owed to the line rather than waited for: the next request waits for
// them, and the run's own work (the bar, the log, the next frame, its closing) goes on
// meanwhile. Both give false when the worker must stop.
// A pause of its own between steps, after whatever the line is owed already.
bool BulkPause(DWORD milliseconds);
// The pause after a transaction: it ends `milliseconds` after `origin` (its reply).
bool BulkPauseFrom(PauseOrigin origin, DWORD milliseconds);
// True once this worker has been asked to stop: the sequence returns.
bool BulkRunStopped();
// ReadOperation or WriteOperation: what the last run started (0 before any).
int BulkRunKind();

// The progress dialog from the worker.
void SetBulkCaption(const wchar_t* text);
void SetBulkProgressRange(int maximum);

// Writes only: ValidateNetworkAddress with the progress dialog as owner. On
// refusal (message shown) the bus is given back and the dialog's Cancel is
// pressed, which stops this worker; the caller then returns without writing.
bool CheckNetworkAddressBeforeWrites();

// The shared closing sequence of the run `operation` (11, 22, 44): status
// bar (not for 44), save, LoadPageMsg, every page marked read (11), closing
// caption and line, "Закрыть", a full bar when write changed left
// `changedItemsLeft` above 0, toolbar button released, second save, the
// model's page rules of the run, the bus, the caller's file of a "/read" run
// (11), the slot, the port of option-driven runs, and for 11 and 22 with
// CloseAfterRun the 960 ms wait, Close and Exit. Does nothing after a stop.
void FinishBulkRun(int operation, int changedItemsLeft = 0);

// Runs the progress dialog (template 159) modally over `owner` for operation
// 11, 22 or 44; returns when the dialog has ended. Used by commands 117, 119,
// 270 and by the start-up for "/read" (11) and "/write" (22).
INT_PTR OpenProgressDialog(HWND owner, int operation);
// The same with `worker` as the run (a run of one's own: tests).
INT_PTR RunProgressDialog(HWND owner, int operation, LPTHREAD_START_ROUTINE worker);
// What OpenProgressDialog binds: the worker slot. For a run without the
// dialog (tests).
void BindBulkRunHooks();
