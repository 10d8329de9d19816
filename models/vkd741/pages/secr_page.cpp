// Page "Параметры секретности" on the shared secrecy page (shell/secr_page.h), and its read and
// write-group runs; the VKD740 shows the same page.
#include <windows.h>

#include "shell/secr_page.h"
#include "vkd741_pages.h"
#include "vkd741_records.h"

namespace vkd741 {
namespace {

const SecrPageModel kSecrPage{kProtection, kViewProtection, kWriteProtection, kMaster, kAttr};

}  // namespace

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SecrPageMessage(page, kSecrPage, message, wParam, lParam);
}

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunSecrPageRead(kSecrecyPageType, workerOperation); }

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) { return RunSecrGroupWrite(workerOperation); }

}  // namespace vkd741
