// The Comm page every configurator shows: the instrument's RS-485 parameters (address, address
// length, baud rate, answer delay). Every write first checks the address against the address
// length; a single write is followed by APLY, and the program follows the instrument to the
// address, address length or baud rate it took. Storing the page sets the RTS hold delay from
// the answer delay. The group write sends APLY once at its end.
//
// A model names its records and its few differences in a CommPageModel; its dialog procedure
// and threads are one line each:
//
//   INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT m, WPARAM w, LPARAM l) {
//     return CommPageMessage(page, kCommPage, m, w, l);
//   }
#pragma once

#include <windows.h>

#include <atomic>

#include "shell/pages/comm_page_ids.h"
#include "shell/network/network_address.h"
#include "shell/pages/page_attribute_lists.h"

struct CommPageModel {
  NetworkRecords network;
  int answerDelayRecord;
  // The owner lists show their records' owner colour (false: an instrument that exchanges only
  // edit attributes, whose owner lists stay plain).
  bool ownerListsColoured = true;
};

// The dialog procedure of the Comm page of `model`.
INT_PTR CommPageMessage(HWND page, const CommPageModel& model, UINT message, WPARAM wParam, LPARAM lParam);

// The bodies of the Comm page's threads: the page read (the four parameters in order, then the
// page of `pageType` counts as read and the access level applies) and the group write (the four
// 56 ms apart, APLY and the adoption at its end).
DWORD RunCommPageRead(int pageType, LPVOID workerOperation);
DWORD RunCommGroupWrite(LPVOID workerOperation);

// Set for the length of the Comm group write: its writes leave APLY and the adoption to its end.
extern std::atomic<bool> CommGroupWriteActive;
constexpr DWORD kCommGroupPauseMs = 56;
