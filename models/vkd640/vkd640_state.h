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

#include "link/link_state.h"
#include "vkd640_records.h"

namespace vkd640 {

// The records KeyParamCache keeps up to date (the link refreshes CntL and LBA from their replies;
// the pages, rules and transfers the others).
constexpr int kKeyParamRecords[] = {kInputType, kOutput1Kind, kOutput2Kind, kAlarmType, kControlMode,
                                    kLoopBreakTime, kRunStop, kAutotune, kEventOutput};

}  // namespace vkd640
