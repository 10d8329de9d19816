// The VKD740's own page procedures and threads. Its Lvin 1, Lvin 2, Comm and calibration pages
// are the VKD742's procedures on this instrument's templates; what differs (the LvoP page, the
// calibration runs, what the re-reads after an input change read) is here.
#pragma once

#include <windows.h>

namespace vkd740 {

// Группа LvoP и Adu: PV1, LuPV1, PV2, LuPV2 (read only) and rESt.
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);

// Lvin 1 and Lvin 2: the VKD742's input pages, re-reading what this instrument moves by itself.
INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Калибровка: wxC only.
DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation);
DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation);

}  // namespace vkd740
