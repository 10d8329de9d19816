#include "link_host.h"

#include "frame_codec.h"
#include "link_state.h"
#include "serial_port.h"
#include "text_codepage.h"

const wchar_t kControlColourProperty[] = L"VkdStatusColour";

namespace {

// A property value of 0 reads as "no property": mark stored colours.
constexpr uintptr_t kColourStored = uintptr_t{1} << 31;

LinkHost DefaultHost;
LinkHost* BoundHost = &DefaultHost;

// The frame builders are Windows-free; their notices become the plain
// "ASCII string" box here, over the main window.
void ShowFrameNotice(const char* text) {
  Host().ShowBox(Run.MainWindow, Utf8ToWide(text).c_str(), L"ASCII string", MB_OK);
}

}  // namespace

void BindLinkHost(LinkHost& host) { BoundHost = &host; }

LinkHost& Host() { return *BoundHost; }

int LinkHost::ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}

void LinkHost::LinkFailed(HWND) {}
void LinkHost::DeviceError(HWND owner, const DeviceErrorReport& report) {
  ShowBox(owner, report.message.c_str(), report.caption.c_str(), MB_OK | MB_ICONWARNING);
  Report.LastErrorText = report.message;
}

void LinkHost::TransferUnanswered(int) {}
void LinkHost::WrongInstrumentForRun() {}
void LinkHost::LinkLostWhileAutotuning() {}
void LinkHost::LogTransferLine(const std::wstring&) {}
void LinkHost::StepProgress() {}
void LinkHost::RecreatePageTooltips() {}
void LinkHost::ApplyRules(bool) {}
void LinkHost::ApplyKeyRule(int) {}
SendForm LinkHost::LineSendForm() { return ConfiguredSendForm(); }
int LinkHost::ReopenPort(HWND owner) { return ReopenComPort(owner); }
bool LinkHost::StopRequested() { return false; }
void LinkHost::TakeBus(DWORD) {}
void LinkHost::ReleaseBus() {}

// Whoever links the Win32 link gets the frame builders' notices shown.
static const bool FrameNoticeInstalled = (FrameNotice = ShowFrameNotice, true);

void StoreControlColour(HWND control, uint32_t colour) {
  if (!control) return;
  SetPropW(control, kControlColourProperty, reinterpret_cast<HANDLE>(kColourStored | colour));
  InvalidateRect(control, nullptr, TRUE);
}

bool GetControlColour(HWND control, uint32_t* colour) {
  const auto stored = reinterpret_cast<uintptr_t>(GetPropW(control, kControlColourProperty));
  if (!(stored & kColourStored)) return false;
  if (colour) *colour = static_cast<uint32_t>(stored & 0xFFFFFF);
  return true;
}
