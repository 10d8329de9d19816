/*
 * Shows recorded samples as rows of a list in a modeless window that is made on first request and
 * only hidden when closed, so its rows remain. A sample travels as a pointer in a WM_COMMAND sent
 * to that window; its dialog procedure, on the window's own thread, picks the appending or the
 * wrapping way, and both end in the same row insertion. The list's columns and the cells of a row
 * follow the same channel-column setting and must agree in order. The registration dialog
 * registers itself here so that closing the history can enable its show button again.
 */
#include "shell/registration/registration_history.h"

#include <windows.h>
#include <commctrl.h>

#include "link/text_codepage.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/registration/registration_ids.h"
#include "shell/registration/registration_odbc.h"

namespace {

constexpr COLORREF kTextBackground = 0xC0FFC0;  // the password field's colour

HWND History = nullptr;
HWND ButtonOwner = nullptr;
HistoryWrap Wrap;  // the history list's, for a model whose list wraps

// The model's table has the "Канал" column, and so has the list.
bool ChannelColumn() { return Configurator().registration.channelColumn; }

void AddColumns(HWND list) {
  const struct {
    const wchar_t* title;
    int width;
  } columns[] = {{L"Дата", 80}, {L"Время", 80}, {L"Параметр", 80}, {L"Канал", 70}, {L"Значение", 90}};
  int position = 0;
  for (const auto& shown : columns) {
    // Position counts only the columns inserted, so without "Канал" the column "Значение" moves
    // from 4 to 3, where InsertHistoryRow puts the value for such a model.
    if (!ChannelColumn() && &shown == &columns[3]) continue;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(shown.title);
    column.cx = shown.width;
    column.iSubItem = position;
    SendMessageW(list, LVM_INSERTCOLUMNW, position, reinterpret_cast<LPARAM>(&column));
    ++position;
  }
  SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kTextBackground);
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
}

void FitList(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  MoveWindow(GetDlgItem(dialog, IDC_REG_HISTORY_LIST), 0, 0, client.right, client.bottom, TRUE);
}

INT_PTR CALLBACK HistoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      AddColumns(GetDlgItem(dialog, IDC_REG_HISTORY_LIST));
      FitList(dialog);
      return TRUE;
    case WM_SIZE:
      FitList(dialog);
      return TRUE;
    case WM_COMMAND:
      // A null lParam carries no sample and is left unhandled.
      if (LOWORD(wParam) == IDC_REG_ADD_HISTORY_ROW && lParam) {
        HWND list = GetDlgItem(dialog, IDC_REG_HISTORY_LIST);
        const auto& sample = *reinterpret_cast<const RegistrationSample*>(lParam);
        if (Configurator().registration.historyWrapsToTop)
          WrapHistoryRow(list, sample, Wrap, kHistoryRowLimit, ChannelColumn());
        else
          AppendHistoryRow(list, sample, kHistoryRowLimit, ChannelColumn());
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ShowWindow(dialog, SW_HIDE);
        if (ButtonOwner) EnableWindow(GetDlgItem(ButtonOwner, IDC_REG_SHOW_HISTORY), TRUE);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND RegistrationHistoryWindow(HWND mainWindow) {
  // IsWindow catches a handle whose window has been destroyed meanwhile; a new window is then
  // made.
  if (!History || !IsWindow(History))
    History = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_REGISTRATION_HISTORY), mainWindow, HistoryDlgProc, 0);
  return History;
}

void SetHistoryButtonOwner(HWND registrationDialog) { ButtonOwner = registrationDialog; }

namespace {

void InsertHistoryRow(HWND list, const RegistrationSample& sample, int position, bool channelColumn) {
  const char* withChannel[] = {sample.date, sample.time, sample.parameter, sample.channel, sample.value};
  const char* withoutChannel[] = {sample.date, sample.time, sample.parameter, sample.value};
  const char* const* texts = channelColumn ? withChannel : withoutChannel;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = position;
  for (int column = 0; column < (channelColumn ? 5 : 4); ++column) {
    // Holds the converted text until the message below has returned; the item only points into it.
    std::wstring text = Cp1251ToWide(texts[column]);
    item.iSubItem = column;
    item.pszText = text.data();
    // Column 0 creates the row, the others fill its subitems. The index the list returns is used
    // for them, as it is the list that decides where the row lands.
    if (column == 0)
      item.iItem = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    else
      SendMessageW(list, LVM_SETITEMTEXTW, item.iItem, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

// Inserts first and trims afterwards: with a limit of 3 and 3 rows present, the new row goes in at
// index 3, 4 exceeds 3, and row 0 is deleted.
void AppendHistoryRow(HWND list, const RegistrationSample& sample, int limit, bool channelColumn) {
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  InsertHistoryRow(list, sample, count, channelColumn);
  // A full list keeps the latest rows: the oldest one makes room.
  if (count + 1 > limit) SendMessageW(list, LVM_DELETEITEM, 0, 0);
}

// With a limit of 3 the samples go to positions 0, 1, 2 and 3; the one at 3 sets trimIndex to 4
// and rowIndex to 0. The next goes in at the top, and the row pushed down to index 4 is deleted.
// trimIndex is not cleared here, so the list then stays at limit + 1 rows.
void WrapHistoryRow(HWND list, const RegistrationSample& sample, HistoryWrap& wrap, int limit, bool channelColumn) {
  const int position = wrap.rowIndex;
  wrap.rowIndex = position + 1;
  if (wrap.rowIndex > limit) {
    wrap.trimIndex = wrap.rowIndex;
    wrap.rowIndex = 0;
  }
  InsertHistoryRow(list, sample, position, channelColumn);
  if (wrap.trimIndex != 0) SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(wrap.trimIndex), 0);
}

// Sent, not posted: the sample is read through the pointer before this returns, so it may be a
// local of the caller. A caller on another thread waits here until the window's thread serves the
// message.
void SendHistoryRow(HWND history, const RegistrationSample& sample) {
  SendMessageW(history, WM_COMMAND, IDC_REG_ADD_HISTORY_ROW, reinterpret_cast<LPARAM>(&sample));
}
