// The VKD752 parameter pages: the model's page table and the LvoP page with its threads.
#pragma once

#include <windows.h>

#include "shell/page_host.h"
#include "shell/value_fields.h"

namespace vkd752 {

// The ten pages in PageType order; give it to SetActivePageTable at start-up.
constexpr int kPageCount = 10;
extern const PageTableEntry PageTable[kPageCount];
// Buttons whose tooltip names the values the output kind allows. The pages install it
// (SetTooltipSwapTable) when they are created.
extern const TooltipSwap TooltipSwaps[];
extern const int TooltipSwapCount;

// Page LvoP (PageType 0): working values, setpoint, run/stop, autotuning, remote control.
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Worker routines; the parameter is the address of WorkerOperation.
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);

// The LvoP page's rule: autotuning only while the regulator runs (and not under CntL 1),
// output power only with analog outputs. Refreshes the r-S and tdev keys first. Safe from
// any thread and whatever page is on show.
void ApplyRunStateRules();

// Opens the autotuning dialog modally over `page`; null while the program has none, and
// then choosing or writing At = 1 only marks the list and the record.
extern void (*OpenAutotuneDialog)(HWND page);

// The pages that are not built yet: they answer the page messages and nothing else, and their
// threads end at once.
INT_PTR CALLBACK PlaceholderPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI PlaceholderPageThread(LPVOID workerOperation);

}  // namespace vkd752
