// The page read and write-group runs of Adv I and Adv II: each drives the parameters of the
// control mode in use. A read ends with the page counted as read, the access view and the
// configuration saved; a group write drives the same parameters and nothing more.
#include "page_ids.h"
#include "settings_pages.h"
#include "shell/pages/page_steps.h"

namespace vkd640 {
namespace {

// CntL only while the regulator is stopped (the instrument refuses it while running), then the
// group of the control mode.
const PageStep kAdv1Steps[] = {
    CommandStep(IDC_ADV1_VSP),
    CommandStep(IDC_ADV1_CNTL, RegulatorStopped),
    CommandStep(IDC_ADV1_HYST, OnOffControl),
    CommandStep(IDC_ADV1_ONST, OnOffControl),
    CommandStep(IDC_ADV1_ONER, OnOffControl),
    CommandStep(IDC_ADV1_P, PidControl),
    CommandStep(IDC_ADV1_I, PidControl),
    CommandStep(IDC_ADV1_D, PidControl),
    CommandStep(IDC_ADV1_DB, PidControl),
};

// The whole page belongs to the PID mode; the band only while the loop break is watched, by the
// LBA just read or written.
const PageStep kAdv2Steps[] = {
    CommandStep(IDC_ADV2_OLL, PidControl),
    CommandStep(IDC_ADV2_OLH, PidControl),
    CommandStep(IDC_ADV2_ORL, PidControl),
    CommandStep(IDC_ADV2_MVER, PidControl),
    CommandStep(IDC_ADV2_MDST, PidControl),
    CommandStep(IDC_ADV2_MVST, PidControl),
    CommandStep(IDC_ADV2_LBA, PidControl),
    CallStep(TakeLoopBreakTime),
    CommandStep(IDC_ADV2_LBAB, LoopBreakWatched),
    CommandStep(IDC_ADV2_RAMP, PidControl),
};

const PageStep kSavedReadClosing[] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel),
                                      CallStep(SaveCurrentConfig)};

}  // namespace

DWORD WINAPI Adv1PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kAdv1Steps), RunOf(kSavedReadClosing)}, workerOperation);
}
DWORD WINAPI Adv1WriteGroupThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kAdv1Steps), workerOperation); }

DWORD WINAPI Adv2PageReadThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kAdv2Steps), RunOf(kSavedReadClosing)}, workerOperation);
}
DWORD WINAPI Adv2WriteGroupThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kAdv2Steps), workerOperation); }

}  // namespace vkd640
