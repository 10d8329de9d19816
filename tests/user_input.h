// The user's mouse and keys on another process's windows, posted as the input queue delivers
// them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace vkdtest {

// Client rectangle of tab `tab` of a tab control in another process: TCM_GETITEMRECT carries a
// pointer, which no message carries between processes, so the rectangle is lent from there.
inline RECT TabRect(HANDLE process, HWND tabs, int tab) {
  RECT rect{};
  void* lent = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  if (!lent) return rect;
  if (SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(lent)))
    ReadProcessMemory(process, lent, &rect, sizeof rect, nullptr);
  VirtualFreeEx(process, lent, 0, MEM_RELEASE);
  return rect;
}

inline void Click(HWND window, int x, int y) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

inline void PressKey(HWND window, UINT key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// What typing leaves in a field: each character, then its key released.
inline void Type(HWND field, const std::wstring& text) {
  for (wchar_t c : text) {
    PostMessageW(field, WM_CHAR, c, 1);
    PostMessageW(field, WM_KEYUP, c, 0xC0000001);
  }
}

}  // namespace vkdtest
