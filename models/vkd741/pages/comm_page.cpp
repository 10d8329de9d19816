// Page Comm: the VKD742's, on the shared Comm page (shell/comm_page.h), read and written as the
// VKD741's fourth page.
#include <windows.h>

#include "shell/comm_page.h"
#include "vkd741_pages.h"
#include "vkd741_records.h"

namespace vkd741 {
namespace {

constexpr unsigned kHighest11BitAddress = 2047;

const CommPageModel kCommPage{{kAddress, kAddressLength, kBaudRate},
                              kAnswerDelay,
                              kHighest11BitAddress,
                              true};

}  // namespace

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return CommPageMessage(page, kCommPage, message, wParam, lParam);
}

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunCommPageRead(kCommPageType, workerOperation); }

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) { return RunCommGroupWrite(workerOperation); }

}  // namespace vkd741
