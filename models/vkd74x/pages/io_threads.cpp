// The page read and write-group runs of Lvin 1, Lvin 2, LvoU 1 and LvoU 2: each page's buttons
// in order, a step skipped where the input type or the output configuration has no such
// parameter. The input pages' group writes keep the type defaults and re-reads aside until
// their end and then re-read the setpoint limits that the instrument may have moved.
#include "io_pages.h"
#include "link/link_state.h"
#include "page_ids.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_steps.h"
#include "shell/transfer/worker_slot.h"

namespace vkd742 {
namespace {

#define INPUT_STEPS(n, sensor, signal)                                                                        \
  {                                                                                                           \
    CommandStep(IDC_LVIN##n##_TYPE), CommandStep(IDC_LVIN##n##_DPT, sensor), CommandStep(IDC_LVIN##n##_ILU),  \
        CommandStep(IDC_LVIN##n##_DP, signal), CommandStep(IDC_LVIN##n##_LOW, signal),                        \
        CommandStep(IDC_LVIN##n##_HIGH, signal), CommandStep(IDC_LVIN##n##_SQR, signal),                      \
        CommandStep(IDC_LVIN##n##_SH), CommandStep(IDC_LVIN##n##_KU), CommandStep(IDC_LVIN##n##_FB),          \
        CommandStep(IDC_LVIN##n##_INF)                                                                        \
  }
const PageStep kInput1Steps[] = INPUT_STEPS(1, Input1Sensor, Input1Signal);
const PageStep kInput2Steps[] = INPUT_STEPS(2, Input2Sensor, Input2Signal);
#undef INPUT_STEPS

#define OUTPUT_STEPS(n, key, dac, regulator, registration)                                                    \
  {                                                                                                           \
    CommandStep(IDC_LVOU##n##_SLL), CommandStep(IDC_LVOU##n##_SLH), CommandStep(IDC_LVOU##n##_CMP, key),      \
        CommandStep(IDC_LVOU##n##_HYS, key), CommandStep(IDC_LVOU##n##_DON, key),                             \
        CommandStep(IDC_LVOU##n##_DOF, key), CommandStep(IDC_LVOU##n##_TON, key),                             \
        CommandStep(IDC_LVOU##n##_TOF, key), CommandStep(IDC_LVOU##n##_OER),                                  \
        CommandStep(IDC_LVOU##n##_DAC, dac), CommandStep(IDC_LVOU##n##_CTL, regulator),                       \
        CommandStep(IDC_LVOU##n##_XP, regulator), CommandStep(IDC_LVOU##n##_ANL, registration),               \
        CommandStep(IDC_LVOU##n##_ANH, registration)                                                          \
  }
const PageStep kOutput1Steps[] = OUTPUT_STEPS(1, KeyOutput1, DacOutput1, DacRegulator1, DacRegistration1);
const PageStep kOutput2Steps[] = OUTPUT_STEPS(2, KeyOutput2, DacOutput2, DacRegulator2, DacRegistration2);
#undef OUTPUT_STEPS

// The end of a page read: the page counts as read, the access level applies, the file is saved.
const PageStep kReadClosing[] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel),
                                 CallStep(SaveCurrentConfig)};

// Auto-read off and the type defaults held for the length of an input page's group write, given
// back however it ends.
void BeginInputGroupWrite() {
  SuspendAutoReadForRun();
  InputGroupWriteIdle = 0;
  InputTypeGroupWrite = 1;
}
void EndInputGroupWrite() {
  TakeAutoReadFromMenu();
  InputGroupWriteIdle = 1;
  InputTypeGroupWrite = 0;  // still set when the run stopped before its in.t write
  InputTypeWritten = 0;
}
const PageStep kInputGroupOpening[] = {CallStep(BeginInputGroupWrite)};
const PageStep kInputGroupClosing[] = {FinalStep(EndInputGroupWrite), CallStep(SaveCurrentConfig)};

}  // namespace

DWORD RunInputPageRead(const PageRun& steps, LPVOID workerOperation) {
  return RunPageSteps({steps, RunOf(kReadClosing)}, workerOperation);
}

DWORD RunInputGroupWrite(const PageRun& steps, LPVOID workerOperation) {
  RunPageSteps({RunOf(kInputGroupOpening), steps, RunOf(kInputGroupClosing)}, workerOperation);
  if (!WorkerStopRequested() && AutoReadMode == 1 && DeviceConnected())
    StartWorker(InputRereads.setpointLimits, ReadAllOperation);
  return 0;
}

// What a group write stopped half-way leaves behind (the page host gives auto-read back).
void ResetInputGroupWriteFlags() {
  InputGroupWriteIdle = 1;
  InputTypeGroupWrite = 0;
  InputTypeWritten = 0;
}

DWORD WINAPI Lvin1PageReadThread(LPVOID op) { return RunInputPageRead(RunOf(kInput1Steps), op); }
DWORD WINAPI Lvin2PageReadThread(LPVOID op) { return RunInputPageRead(RunOf(kInput2Steps), op); }
DWORD WINAPI Lvou1PageReadThread(LPVOID op) { return RunPageSteps({RunOf(kOutput1Steps), RunOf(kReadClosing)}, op); }
DWORD WINAPI Lvou2PageReadThread(LPVOID op) { return RunPageSteps({RunOf(kOutput2Steps), RunOf(kReadClosing)}, op); }
DWORD WINAPI Lvin1WriteGroupThread(LPVOID op) { return RunInputGroupWrite(RunOf(kInput1Steps), op); }
DWORD WINAPI Lvin2WriteGroupThread(LPVOID op) { return RunInputGroupWrite(RunOf(kInput2Steps), op); }
DWORD WINAPI Lvou1WriteGroupThread(LPVOID op) { return RunPageSteps(RunOf(kOutput1Steps), op); }
DWORD WINAPI Lvou2WriteGroupThread(LPVOID op) { return RunPageSteps(RunOf(kOutput2Steps), op); }

}  // namespace vkd742
