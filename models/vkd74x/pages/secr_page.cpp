// Page "Параметры секретности" on the shared secrecy page (shell/pages/secr_page.h), and its read and
// write-group runs. The fields keep what was typed and are checked as whole numbers when written.
#include <windows.h>

#include "shell/pages/secr_page.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

const SecrPageModel kSecrPage{kProtection, kViewProtection, kWriteProtection, kMaster, kAttr};

}  // namespace

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SecrPageMessage(page, kSecrPage, message, wParam, lParam);
}

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunSecrPageRead(kSecrecyPageType, workerOperation); }

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) { return RunSecrGroupWrite(workerOperation); }

}  // namespace vkd742
