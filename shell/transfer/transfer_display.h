// What the user sees of a transfer: its outcome applied to the control that shows the
// parameter and to the status bar. The link only fills the outcome; this is the one place
// that turns it into colours, texts and list selections.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link/transfer_outcome.h"

// Where status-bar texts and control colours go. The windows by default; a test that watches
// the link may record them instead.
struct TransferDisplaySink {
  void (*status)(int part, const wchar_t* text);
  void (*paint)(HWND control, uint32_t colour);
};
void BindTransferDisplaySink(const TransferDisplaySink& sink);
// Back to the windows.
void UnbindTransferDisplaySink();
// The windows' own: the status bar (or a bulk worker's feed) and PaintStatusColour.
const TransferDisplaySink& WindowDisplaySink();

// A text in status-bar part 0 or 1. From any thread: a bulk worker's texts go to the
// progress dialog's thread in order, without waiting for it.
void ShowStatusText(int part, const wchar_t* text);
// A control's StatusColour (through the sink, as the outcome's).
void PaintControl(HWND control, uint32_t colour);
// The outcome's status texts, in order (any thread, as ShowStatusText), then what follows the
// transfer once they show (FollowTransferOutcome: an explanation, the link-failure question).
void ShowTransferStatus(const TransferOutcome& outcome);
// The whole outcome: on `control` (null: none) its colour, its text and what becomes of a list,
// then as ShowTransferStatus. User-interface thread only.
void ApplyTransferOutcome(HWND control, const TransferOutcome& outcome);

// An attribute transfer for a parameter whose edit-attribute list is `list` (null: none):
// the list's selection is saved first so that a failure can put it back, and the outcome is
// applied to it. User-interface thread only.
using AttributeTransferRoutine = TransferOutcome (*)(int record, uint16_t tag, bool listShown);
TransferOutcome TransferAttributeShown(AttributeTransferRoutine routine, int record, uint16_t tag, HWND list);
