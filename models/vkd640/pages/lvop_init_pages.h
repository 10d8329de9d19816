// The VKD640 (and VKD750) pages LvoP, Init I and Init II with their read and write-group
// threads. Every page follows the parameter protocol of the shell (shell/pages/page_protocol.h) and
// is described by a PageForm (shell/pages/page_form.h); the threads are PageStep runs.
#pragma once

#include <windows.h>

#include "vkd640_pages.h"

namespace vkd640 {

// Page LvoP: measured value, setpoint, run/stop, autotuning, output power, manual output.
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);
// Opens the autotuning dialog modally over `page` (the shell's dialog with the model's data).
extern void (*OpenAutotuneDialog)(HWND page);

// Page Init I: the input's type and the scaling of the measured value.
INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Init1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Init1WriteGroupThread(LPVOID workerOperation);

// Page Init II: filter, second output, additional input, comparator, control direction, period.
INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Init2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Init2WriteGroupThread(LPVOID workerOperation);

}  // namespace vkd640
