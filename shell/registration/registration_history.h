// The registration history: a modeless dialog with the rows recorded, created hidden the first
// time registration opens and kept until the program ends.
#pragma once

#include <windows.h>

struct RegistrationSample;

constexpr int kHistoryRowLimit = 128000;

// The history dialog, created hidden on first use.
HWND RegistrationHistoryWindow(HWND mainWindow);
// Appends a row to a history list of at most `limit` rows: once full, the oldest row goes. The
// list has the "Канал" column, or not (`channelColumn`), as the model's table.
void AppendHistoryRow(HWND list, const RegistrationSample& sample, int limit = kHistoryRowLimit,
                      bool channelColumn = true);

// Where a wrapping history list puts its next row.
struct HistoryWrap {
  int rowIndex = 0;   // the position of the next row
  int trimIndex = 0;  // 0 until the list first wraps; then the position of the row that goes
};
// Adds a row to a history list that grows to `limit` + 1 rows and then puts each new row at the
// next position from its top, the bottom row making room.
void WrapHistoryRow(HWND list, const RegistrationSample& sample, HistoryWrap& wrap, int limit = kHistoryRowLimit,
                    bool channelColumn = true);
// Sent to the history dialog (from any thread): WM_COMMAND 1176 with the sample as lParam.
void SendHistoryRow(HWND history, const RegistrationSample& sample);
// The registration dialog's "История" button, enabled again when the history is hidden.
void SetHistoryButtonOwner(HWND registrationDialog);
