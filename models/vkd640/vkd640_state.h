// State of the VKD640 and VKD750 programs that its pages, threads, sequences and reports share.
//
// KeyParamCache (link/link_state.h) is indexed by record: the VKD640's entries are the `in-t`
// list index (16 at start), toU1, toU2, ALt, CntL, LBA, r-S, At and Ev-1, named here. The
// autotuning state lives with the link's run state: Run.AutotuneActive (from the At = 1 write
// until the end is seen; workers and single transfers keep the port open meanwhile),
// Run.AutotuneTimer (the autotuning dialog's poll timer), Run.AutotuneResultsPass and
// Run.AutotuneStartedFromPage.
//
// Windows-free.
#pragma once

#include <atomic>

#include "link/link_state.h"
#include "vkd640_records.h"

namespace vkd640 {

// The records KeyParamCache keeps up to date (the link refreshes CntL and LBA from their replies;
// the pages, rules and transfers the others).
constexpr int kKeyParamRecords[] = {kInputType, kOutput1Kind, kOutput2Kind, kAlarmType, kControlMode,
                                    kLoopBreakTime, kRunStop, kAutotune, kEventOutput};

// The input-type flags the Init pages, their write-group and re-read threads and the progress
// dialog share (written by the user-interface thread and the worker it drives, one at a time).
// The input-type defaults are loaded only while TypeDefaultsEnabled is 1 (the Init write groups
// clear it for their run).
extern std::atomic<int> TypeDefaultsEnabled;
// Set by the Init I write group before it writes in-t: a confirmed in-t write then applies the
// type rules without loading the type's defaults.
extern std::atomic<int> Init1WriteGroupRunning;
// Set after a confirmed in-t write; read and cleared by the input-type re-read.
extern std::atomic<int> InputTypeWritten;

// The output kinds as KeyParamCache holds them: toU1, toU2 1 an analogue output (its two
// calibration points exist; with toU2 also An-L and An-H). The pages, their runs, the bulk rows
// and the report ask these.
bool Output1Analog();
bool Output2Analog();

// What a stopped write group or re-read would have put back (the page switch and the progress
// dialog, after they stopped a worker).
void ResetInputTypeFlags();

}  // namespace vkd640
