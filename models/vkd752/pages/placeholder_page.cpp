#include "vkd752_pages.h"

namespace vkd752 {

INT_PTR CALLBACK PlaceholderPageDlgProc(HWND page, UINT message, WPARAM, LPARAM) {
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

// Nothing to read or write yet; the page stays unread so that it is read once it exists.
DWORD WINAPI PlaceholderPageThread(LPVOID) { return 0; }

}  // namespace vkd752
