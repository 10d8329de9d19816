// The Comm page's read and write-group runs. The group write sends APLY once at its end and
// then follows the instrument to what it took of the four writes.
#include "page_ids.h"
#include "shell/page_steps.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

const PageStep kReadSteps[] = {
    CommandStep(IDC_COMM_ADDR),
    CommandStep(IDC_COMM_ALEN),
    CommandStep(IDC_COMM_BPS),
    CommandStep(IDC_COMM_RSDL),
    MarkReadStep(kCommPageType),
    CallStep(ApplyPageAccessLevel),
};

const PageStep kWriteSteps[] = {
    CallStep(BeginCommGroupWrite),
    CommandStep(IDC_COMM_ADDR),
    CommandStep(IDC_COMM_ALEN),
    CommandStep(IDC_COMM_BPS),
    CommandStep(IDC_COMM_RSDL),
    CallStep(FinishCommGroupWrite),
};

}  // namespace

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kReadSteps), workerOperation); }

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) {
  const DWORD result = RunPageSteps(RunOf(kWriteSteps, kCommGroupPauseMs), workerOperation);
  // A group write stopped before its end leaves the page's single writes as they were.
  CommGroupWriteActive = false;
  return result;
}

}  // namespace vkd752
