/*
 * Hands display changes from the worker to the dialog's thread through a queue under a lock. The
 * worker appends an item and posts one message when the queue was empty; the dialog's thread then
 * takes items until none is left. The feed takes changes only between opening and closing, and
 * both must happen around the run on the dialog's side.
 */
#include "shell/bulk/progress_feed.h"

#include <commctrl.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "shell/bulk/progress_dialog.h"
#include "shell/app/toolbar_status.h"
#include "shell/transfer/transfer_error_log.h"

namespace {

// `number` is the step count, the range's maximum or the status-bar part, by kind. A Log item
// carries no text: the log is read when the item is applied.
struct FeedItem {
  enum Kind { Caption, Steps, Range, Log, Status } kind;
  int number = 0;
  std::wstring text;
};

std::mutex FeedLock;
std::deque<FeedItem> Feed;
std::atomic<DWORD> FeedThread{0};  // the dialog's thread while the feed is open; 0 when closed

void Queue(FeedItem item) {
  DWORD feedThread;
  bool wasEmpty;
  {
    std::lock_guard<std::mutex> hold(FeedLock);
    feedThread = FeedThread;
    if (!feedThread) return;
    // Only the first item of a batch needs a message: if three are queued before the handler runs,
    // one message shows all three.
    wasEmpty = Feed.empty();
    Feed.push_back(std::move(item));
  }
  // Until the dialog is made the queue waits: the dialog applies it as it starts.
  HWND dialog = ProgressDialogWindow;
  if (!dialog) return;
  // On the dialog's own thread the queue is emptied at once, earlier items first, so order is
  // kept.
  if (feedThread == GetCurrentThreadId())
    ApplyProgressFeed();
  else if (wasEmpty)
    PostMessageW(dialog, kProgressFeedMsg, 0, 0);
}

// PBM_STEPIT returns the position before the step. On a bar at 10 of 10 it returns 10 and the bar
// starts over, so the new position is below 10 and is set back to the maximum.
void StepBar(HWND bar, int steps) {
  for (int i = 0; i < steps; ++i) {
    const LRESULT before = SendMessageW(bar, PBM_STEPIT, 0, 0);
    if (SendMessageW(bar, PBM_GETPOS, 0, 0) < before)
      SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)), 0);
  }
}

void Apply(const FeedItem& item) {
  switch (item.kind) {
    case FeedItem::Caption:
      if (ProgressDialogWindow) SetWindowTextW(ProgressDialogWindow, item.text.c_str());
      break;
    case FeedItem::Steps:
      if (ProgressBarWindow) StepBar(ProgressBarWindow, item.number);
      break;
    case FeedItem::Range:
      if (ProgressBarWindow) {
        SendMessageW(ProgressBarWindow, PBM_SETRANGE32, 0, item.number);
        SendMessageW(ProgressBarWindow, PBM_SETSTEP, 1, 0);
      }
      break;
    case FeedItem::Log:
      if (ProgressLogField) {
        SetWindowTextW(ProgressLogField, TransferErrorLog.Wide().c_str());
        SendMessageW(ProgressLogField, WM_VSCROLL, SB_BOTTOM, 0);
      }
      break;
    case FeedItem::Status:
      if (StatusBar)
        SendMessageW(StatusBar, SB_SETTEXTW, static_cast<WPARAM>(item.number),
                     reinterpret_cast<LPARAM>(item.text.c_str()));
      break;
  }
}

}  // namespace

void FeedCaption(const std::wstring& text) { Queue({FeedItem::Caption, 0, text}); }
void FeedSteps(int steps) {
  if (steps > 0) Queue({FeedItem::Steps, steps, {}});
}
void FeedRange(int maximum) { Queue({FeedItem::Range, maximum, {}}); }
void FeedLog() { Queue({FeedItem::Log, 0, {}}); }
void FeedStatus(int part, const std::wstring& text) { Queue({FeedItem::Status, part, text}); }

bool FeedingFromWorker() {
  const DWORD feedThread = FeedThread;
  return feedThread && feedThread != GetCurrentThreadId();
}

void OpenProgressFeed() {
  std::lock_guard<std::mutex> hold(FeedLock);
  Feed.clear();
  FeedThread = GetCurrentThreadId();
}

// Clearing the thread id under the lock means an item is either queued before the clear and
// dropped with it, or refused.
void CloseProgressFeed() {
  std::lock_guard<std::mutex> hold(FeedLock);
  FeedThread = 0;
  Feed.clear();
}

// Each item is taken under the lock but applied without it, so the worker can go on queuing while
// the windows are updated.
void ApplyProgressFeed() {
  for (;;) {
    FeedItem item;
    {
      std::lock_guard<std::mutex> hold(FeedLock);
      if (Feed.empty()) return;
      item = std::move(Feed.front());
      Feed.pop_front();
    }
    Apply(item);
  }
}

void FlushProgressFeed() {
  WaitForProgressDialog();
  // Sent rather than posted, so it returns only after the handler has emptied the queue. Without a
  // dialog there is nothing to wait for.
  if (HWND dialog = ProgressDialogWindow) SendMessageW(dialog, kProgressFeedMsg, 0, 0);
}
