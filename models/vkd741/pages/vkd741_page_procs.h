// The VKD741's own page procedures and threads. Its Lvin, LvoU, Comm and calibration pages are
// the VKD742's procedures on this instrument's templates (io_pages.h, vkd742_pages.h); what
// differs (the LvoP page, the steps of the input and calibration runs) is here.
#pragma once

#include <windows.h>

namespace vkd741 {

// Группа LvoP и Adu: PV, SP, r-L, r.oUt, rESt.
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);

// Lvin: the single input's runs (the page has no iLU).
DWORD WINAPI Init1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Init1WriteGroupThread(LPVOID workerOperation);

// Калибровка: wxC and, with the analog output, its two points.
DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation);
DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation);

}  // namespace vkd741
