/*
 * Stands in for a page without parameters: it acknowledges the load and store messages without
 * touching data, and its thread returns 0 immediately.
 */
#include "shell/pages/empty_page.h"

#include "shell/pages/page_host.h"

INT_PTR CALLBACK EmptyPageDlgProc(HWND page, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return 1;
    case LoadPageMsg:
    case StorePageMsg:
      // The sender sees the answer through DWLP_MSGRESULT.
      SetWindowLongPtrW(page, DWLP_MSGRESULT, 1);
      return 1;
    default:
      return 0;
  }
}

DWORD WINAPI EmptyPageThread(LPVOID) { return 0; }
