// Page Comm: the instrument's RS-485 parameters on the shared Comm page (shell/pages/comm_page.h), and
// its read and write-group runs. APLY follows every single write made while connected.
#include <windows.h>

#include "shell/pages/comm_page.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

enum CommRecord : int { kAddress = 43, kAddressLength = 44, kBaudRate = 45 };

const CommPageModel kCommPage{{kAddress, kAddressLength, kBaudRate, kHighestAddress}, kAnswerDelay};

}  // namespace

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return CommPageMessage(page, kCommPage, message, wParam, lParam);
}

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunCommPageRead(kCommPageType, workerOperation); }

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) { return RunCommGroupWrite(workerOperation); }

}  // namespace vkd752
