/*
 * Carries a transfer's outcome to the screen. Texts and colours pass through a replaceable pair of
 * functions, while list selections and control texts go straight to the control as window calls.
 * When a control is given, it is updated before the status texts, and whatever the outcome leads
 * to runs last, so a question box opens over a page that already shows the result.
 */
#include "shell/transfer/transfer_display.h"

#include <commctrl.h>

#include "link/link_state.h"
#include "link/transaction.h"
#include "shell/bulk/progress_feed.h"
#include "shell/app/toolbar_status.h"
#include "shell/pages/value_fields.h"

namespace {

void ShowInStatusBar(int part, const wchar_t* text) {
  // The feed gets an empty string in place of null; with no feed and no status bar the text is
  // dropped.
  if (FeedingFromWorker())
    FeedStatus(part, text ? text : L"");
  else if (StatusBar)
    SendMessageW(StatusBar, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}

const TransferDisplaySink kWindowSink{ShowInStatusBar, PaintStatusColour};
TransferDisplaySink Sink = kWindowSink;

void ApplyToList(HWND list, const TransferOutcome& outcome) {
  switch (outcome.list) {
    case ListFate::Keep:
      break;
    case ListFate::SelectItem:
      SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(outcome.listItem), 0);
      break;
    case ListFate::Reselect:
      // Sets the index the list already has. With nothing selected CB_GETCURSEL gives CB_ERR (-1),
      // and setting -1 keeps the list without a selection.
      SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(SendMessageW(list, CB_GETCURSEL, 0, 0)), 0);
      break;
  }
}

}  // namespace

void BindTransferDisplaySink(const TransferDisplaySink& sink) { Sink = sink; }
void UnbindTransferDisplaySink() { Sink = kWindowSink; }
const TransferDisplaySink& WindowDisplaySink() { return kWindowSink; }

void ShowStatusText(int part, const wchar_t* text) { Sink.status(part, text); }

void PaintControl(HWND control, uint32_t colour) {
  if (control) Sink.paint(control, colour);
}

void ShowTransferStatus(const TransferOutcome& outcome) {
  for (const StatusText& line : outcome.status) ShowStatusText(line.part, line.text.c_str());
  // A worker's texts reach the progress dialog through the feed: on screen before a box.
  if ((outcome.explanation || outcome.linkFailed) && FeedingFromWorker()) FlushProgressFeed();
  FollowTransferOutcome(outcome);
}

void ApplyTransferOutcome(HWND control, const TransferOutcome& outcome) {
  // An outcome not marked as shown leaves the control alone, yet its status texts still go out
  // below.
  if (control && outcome.shown) {
    if (outcome.colour != kNoPaint) PaintControl(control, outcome.colour);
    if (outcome.hasControlText) SetWindowTextW(control, outcome.controlText.c_str());
    ApplyToList(control, outcome);
  }
  ShowTransferStatus(outcome);
}

TransferOutcome TransferAttributeShown(AttributeTransferRoutine routine, int record, uint16_t tag, HWND list) {
  // Has to come before the routine, since applying the outcome may change the selection.
  if (list) SetSavedAttributeSelection(record, static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
  const TransferOutcome outcome = routine(record, tag, list != nullptr);
  ApplyTransferOutcome(list, outcome);
  return outcome;
}
