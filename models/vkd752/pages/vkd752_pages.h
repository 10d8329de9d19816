// The VKD752 parameter pages: the model's page set and the LvoP page with its threads.
#pragma once

#include <windows.h>

#include "shell/page_host.h"

namespace vkd752 {

// The ten pages in PageType order, and what the page host needs of the model beside them.
constexpr int kPageCount = 10;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;

// Page LvoP (PageType 0): working values, setpoint, run/stop, autotuning, remote control.
constexpr int kLvopPageType = 0;
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Worker routines; the parameter is the address of WorkerOperation.
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);

// The LvoP page's rule: autotuning only while the regulator runs (and not under CntL 1),
// output power only with analog outputs. Refreshes the r-S and tdev keys first. Safe whatever
// page is on show (user-interface thread).
void ApplyRunStateRules();

// Opens the autotuning dialog modally over `page`. AutotuneDialogNotBuilt while the program
// has none: then choosing or writing At = 1 only marks the list and the record.
extern void (*OpenAutotuneDialog)(HWND page);
void AutotuneDialogNotBuilt(HWND page);

// The pages that are not built yet: they answer the page messages and nothing else, and their
// threads end at once.
INT_PTR CALLBACK PlaceholderPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI PlaceholderPageThread(LPVOID workerOperation);

}  // namespace vkd752
