// Page "Параметры секретности" on the shared secrecy page (shell/pages/secr_page.h), and its read and
// write-group runs.
#include <windows.h>

#include "shell/pages/secr_page.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

enum SecrRecord : int { kViewProtection = 60, kChangeProtection = 61 };

const SecrPageModel kSecrPage{kProtection, kViewProtection, kChangeProtection, kMaster, kAttr};

}  // namespace

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SecrPageMessage(page, kSecrPage, message, wParam, lParam);
}

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunSecrPageRead(kSecrPageType, workerOperation); }

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) { return RunSecrGroupWrite(workerOperation); }

}  // namespace vkd752
