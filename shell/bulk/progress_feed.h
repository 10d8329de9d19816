// What a bulk run shows while its progress dialog is open — captions, bar steps, the bar's range,
// the transfer error log and the status bar — handed from the worker to the dialog's thread without waiting for it. The
// worker queues each change and goes on with the line; the dialog's thread applies the changes
// in the order they were queued. A round trip per change would cost the run several
// milliseconds a request, more than the line itself at high baud rates.
#pragma once

#include <windows.h>

#include <string>

// Posted to the progress dialog: apply what is queued.
constexpr UINT kProgressFeedMsg = WM_APP + 60;

void FeedCaption(const std::wstring& text);
// Bar steps; a step past the end keeps the bar full (the control would start it over).
void FeedSteps(int steps);
void FeedRange(int maximum);
// The transfer error log as it stands, scrolled to its end.
void FeedLog();
// Text of status-bar part `part`.
void FeedStatus(int part, const std::wstring& text);
// True when a change made on the calling thread must go through the feed: the feed is open and
// the calling thread is not the dialog's.
bool FeedingFromWorker();

// From the dialog's thread, before the run starts: changes queued from then on wait for the
// dialog, which applies them once it is made.
void OpenProgressFeed();
// Drops what is queued and takes no more (the dialog is gone).
void CloseProgressFeed();

// Applies what is queued, on the dialog's thread (its kProgressFeedMsg handler).
void ApplyProgressFeed();
// From the worker: returns once everything queued so far is shown (before the run's closing
// texts, which are sent directly).
void FlushProgressFeed();
