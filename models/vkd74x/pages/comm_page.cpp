// Page Comm: the instrument's RS-485 parameters on the shared Comm page (shell/pages/comm_page.h), and
// its read and write-group runs. The VKD742 sends APLY only after a write the instrument took.
#include <windows.h>

#include "shell/pages/comm_page.h"
#include "shell/pages/page_steps.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

const CommPageModel kCommPage{{kAddress, kAddressLength, kBaudRate}, kAnswerDelay};

}  // namespace

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return CommPageMessage(page, kCommPage, message, wParam, lParam);
}

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunCommPageRead(kPageOnShow, workerOperation); }

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) { return RunCommGroupWrite(workerOperation); }

}  // namespace vkd742
