// The VKD742 parameter pages: the model's page set, and the pages with their threads.
#pragma once

#include <windows.h>

#include "shell/pages/page_host.h"

struct PageForm;

namespace vkd742 {

// The eight pages in PageType order (the tab index).
constexpr int kPageCount = 8;
constexpr int kLvopPageType = 0;
constexpr int kLvin1PageType = 1;
constexpr int kLvin2PageType = 2;
constexpr int kLvou1PageType = 3;
constexpr int kLvou2PageType = 4;
constexpr int kCommPageType = 5;
constexpr int kCalibrationPageType = 6;
constexpr int kSecrecyPageType = 7;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;
// The group-code gate of the family's calibration and secrecy tabs: false when the code of the
// page's group was not given.
bool AskGroupCodeOfPage(int pageType, int calibrationPageType, int secrecyPageType);

// Worker routines; the parameter is the address of WorkerOperation.

// Page LvoP и Adu: working values, setpoints and remote control of both channels, display.
INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI LvopPageReadThread(LPVOID workerOperation);
DWORD WINAPI LvopWriteGroupThread(LPVOID workerOperation);
// The dialog procedure of an LvoP page of the family described by `form` (the VKD741's and
// VKD740's pages are other tables on the same template).
INT_PTR LvopFormMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam);

// Page Comm: the instrument's RS-485 parameters.
INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI CommPageReadThread(LPVOID workerOperation);
DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation);

// Калибровка: compensation and the calibration points of both analog outputs.
INT_PTR CALLBACK CalibrationPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation);
DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation);
// Whether channel 1 (2) has the analog output (toU 0): its calibration points apply.
bool AnalogOutput1();
bool AnalogOutput2();
// The calibration points of an output usable only with its analog output (safe whatever page is
// on show; for the access view too).
void ApplyCalibrationOutputRules();

// Параметры секретности: EdPt, oAPt, wtPt.
INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI SecrPageReadThread(LPVOID workerOperation);
DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation);

}  // namespace vkd742
