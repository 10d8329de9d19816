// Pages Comm and "Параметры секретности" on the shell's shared pages (shell/pages/comm_page.h,
// shell/pages/secr_page.h), and their runs. The Comm page sends APLY after every single write made
// while connected; the secrecy page has EdPt alone.
#include <windows.h>

#include "settings_pages.h"
#include "shell/pages/comm_page.h"
#include "shell/pages/secr_page.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

// The instrument exchanges only edit attributes: the owner lists are the file's alone.
constexpr bool kOwnerListsColoured = false;

const CommPageModel kCommPage{{kAddress, kAddressLength, kBaudRate},
                              kAnswerDelay,
                              kOwnerListsColoured};

const SecrPageModel kSecrPage{kProtection, 0, 0, 0, 0};

}  // namespace

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return CommPageMessage(page, kCommPage, message, wParam, lParam);
}

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunCommPageRead(kCommPageType, workerOperation); }

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) { return RunCommGroupWrite(workerOperation); }

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SecrPageMessage(page, kSecrPage, message, wParam, lParam);
}

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunSecrPageRead(kSecrPageType, workerOperation); }

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) { return RunSecrGroupWrite(workerOperation); }

}  // namespace vkd640
