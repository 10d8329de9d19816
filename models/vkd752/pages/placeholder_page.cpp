/*
 * Hands a page's dialog messages and its worker run on, unchanged, to the shared empty page
 * routines.
 */
#include "shell/pages/empty_page.h"
#include "vkd752_pages.h"

namespace vkd752 {

INT_PTR CALLBACK PlaceholderPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return EmptyPageDlgProc(page, message, wParam, lParam);
}

DWORD WINAPI PlaceholderPageThread(LPVOID workerOperation) { return EmptyPageThread(workerOperation); }

}  // namespace vkd752
