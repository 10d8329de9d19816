/*
 * Keeps the pointer through which the link code reaches whatever program runs it, and supplies the
 * quiet fallback behaviour for each report or question a host does not override. Callers go
 * through Host(), which follows BoundHost to the default object until BindLinkHost swaps it.
 * Static initialisation of this unit also sets FrameNotice, so frame builders' notices reach the
 * host bound at the time of the notice.
 */
#include "link_host.h"

#include "frame_codec.h"
#include "link_state.h"
#include "serial_port.h"
#include "text_codepage.h"
#include "transaction.h"

namespace {

LinkHost DefaultHost;
LinkHost* BoundHost = &DefaultHost;

// The frame builders are Windows-free; their notices become the plain
// "ASCII string" box of the host.
void ShowFrameNotice(const char* text) { Host().ShowBox(Utf8ToWide(text).c_str(), L"ASCII string", MB_OK); }

}  // namespace

void BindLinkHost(LinkHost& host) { BoundHost = &host; }

LinkHost& Host() { return *BoundHost; }

int LinkHost::ShowBox(const wchar_t*, const wchar_t*, UINT type) {
  // The mask drops icon and default-button bits, so MB_YESNO | MB_ICONQUESTION still answers
  // IDYES, while MB_OKCANCEL answers IDOK.
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

std::wstring LinkHost::MakerSite() { return L""; }
void LinkHost::LinkFailed() {}
void LinkHost::DeviceError(const DeviceErrorReport& report) { Report.LastErrorText = report.message; }
void LinkHost::TransferUnanswered(int) {}
void LinkHost::LinkTransferEnded(const TransferOutcome& outcome) { FollowTransferOutcome(outcome); }
void LinkHost::ExplainRefusal(const Code71Box&, TransferSide) {}
void LinkHost::WrongInstrumentForRun() {}
void LinkHost::LinkLostWhileAutotuning() {}
void LinkHost::LogTransferLine(const std::wstring&) {}
void LinkHost::StepProgress() {}
void LinkHost::RecreatePageTooltips() {}
void LinkHost::ApplyRules(bool) {}
void LinkHost::ApplyKeyRule(int) {}
SendForm LinkHost::LineSendForm() { return ConfiguredSendForm(); }
int LinkHost::ReopenPort() { return ReopenComPort(); }
bool LinkHost::StopRequested() { return false; }
void LinkHost::TakeBus(DWORD) {}
void LinkHost::ReleaseBus() {}

// Whoever links the link gets the frame builders' notices to its host.
static const bool FrameNoticeInstalled = (FrameNotice = ShowFrameNotice, true);
