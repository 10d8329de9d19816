// The Comm page every configurator shows: the instrument's RS-485 parameters (address, address
// length, baud rate, answer delay). Every write first checks the address against the address
// length; a single write is followed by APLY, and the program follows the instrument to the
// address, address length or baud rate it took. Storing the page sets the RTS hold delay from
// the answer delay. The group write sends APLY once at its end.
//
// A model gives its page table (a PageForm whose protocol names the rules below) and a
// CommPageModel; its dialog procedure is one line:
//
//   INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT m, WPARAM w, LPARAM l) {
//     return CommPageMessage(page, kCommPage, m, w, l);
//   }
#pragma once

#include <windows.h>

#include <atomic>

#include "shell/network_address.h"
#include "shell/page_form.h"
#include "shell/page_steps.h"

struct CommPageModel {
  const PageForm& form;
  NetworkRecords network;
  int answerDelayRecord;
  // The address row's button and field, its up-down control, the address-length list.
  int addressButtonId;
  int addressFieldId;
  int addressSpinId;
  int addressLengthListId;
  unsigned highestAddress;  // the top of the up-down range at 11 bits
  // APLY after a single write only when the instrument took the write, and after the group write
  // only when it took one of them (otherwise after every write made while connected).
  bool applyOnlyAfterAcceptedWrite;
};

// The dialog procedure of the Comm page described by `model`.
INT_PTR CommPageMessage(HWND page, const CommPageModel& model, UINT message, WPARAM wParam, LPARAM lParam);

// The Comm page's rules, for its PageProtocol.
void CommAfterTransfer(HWND page, const PageParam* param, int record, int command);
bool CommAfterListChange(HWND page, const PageParam& param);
bool CommRefuseWrite(HWND page, const PageParam& param);

// Set for the length of the Comm group write: its writes leave APLY and the adoption to its end.
extern std::atomic<bool> CommGroupWriteActive;
constexpr DWORD kCommGroupPauseMs = 56;
// The opening and closing steps of the Comm group write (user-interface thread): the closing
// one, while connected, pauses, sends APLY and follows what the instrument took.
void BeginCommGroupWrite();
void FinishCommGroupWrite();
// The bodies of the Comm page's threads: the page read (its parameters in order, then the page
// of `pageType` counts as read and the access level applies) and the group write (its parameters
// 56 ms apart between the opening and the closing above).
DWORD RunCommPageRead(const CommPageModel& model, int pageType, LPVOID workerOperation);
DWORD RunCommGroupWrite(const CommPageModel& model, LPVOID workerOperation);
