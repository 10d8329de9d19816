#include "link_ui.h"

#include <commctrl.h>

#include "frame_codec.h"
#include "link_state.h"
#include "text_codepage.h"

const wchar_t kControlColourProperty[] = L"VkdStatusColour";

HWND StatusBarWindow = nullptr;

namespace {

// A property value of 0 reads as "no property": mark stored colours.
constexpr uintptr_t kColourStored = uintptr_t{1} << 31;

void SetStatusTextWin32(int part, const wchar_t* text) {
  if (StatusBarWindow) SendMessageW(StatusBarWindow, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}

void PaintControlWin32(HWND control, uint32_t colour) {
  if (!control) return;
  SetPropW(control, kControlColourProperty, reinterpret_cast<HANDLE>(kColourStored | colour));
  InvalidateRect(control, nullptr, TRUE);
}

void SelectListItemWin32(HWND list, int item) {
  if (list) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void ReselectCurrentItemWin32(HWND list) {
  if (!list) return;
  const LRESULT current = SendMessageW(list, CB_GETCURSEL, 0, 0);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

void SetControlTextWin32(HWND control, const wchar_t* text) {
  if (control) SetWindowTextW(control, text);
}

int MessageBoxWin32(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}

// Without a page hook the request's own list is the autotuning list.
void ResetAutotuneListWin32() {
  if (Request.ValueControl) SelectListItemWin32(reinterpret_cast<HWND>(Request.ValueControl), 0);
}

// The frame builders are Windows-free; their notices become the plain
// "ASCII string" box here, through the replaceable box hook.
void ShowFrameNotice(const char* text) {
  Ui.messageBox(Run.CurrentPage, Utf8ToWide(text).c_str(), L"ASCII string", MB_OK);
}

}  // namespace

LinkUi DefaultLinkUi() {
  return LinkUi{SetStatusTextWin32, PaintControlWin32,    SelectListItemWin32,  ReselectCurrentItemWin32,
                SetControlTextWin32, MessageBoxWin32, ResetAutotuneListWin32};
}

LinkUi Ui = DefaultLinkUi();

// Whoever links the Win32 hooks gets the frame builders' notices shown.
static const bool FrameNoticeInstalled = (FrameNotice = ShowFrameNotice, true);

bool GetControlColour(HWND control, uint32_t* colour) {
  const auto stored = reinterpret_cast<uintptr_t>(GetPropW(control, kControlColourProperty));
  if (!(stored & kColourStored)) return false;
  if (colour) *colour = static_cast<uint32_t>(stored & 0xFFFFFF);
  return true;
}

void RestoreSavedSelection(HWND list, int record) {
  if (list) Ui.selectListItem(list, SavedSelection(record));
}
