// The VKD640 pages of the regulation settings (Adv I, Adv II), of the link (Comm) and of the
// protected groups (calibration, secrecy, SELF), their access-level view, the factory values and
// the re-reads after an input change. The VKD750 program runs them unchanged.
#pragma once

#include <windows.h>

#include "vkd640_pages.h"
#include "vkd640_state.h"

namespace vkd640 {

// Page procedures and their read (worker operation 1) and write-group (2) threads; the thread
// parameter is the address of WorkerOperation.
INT_PTR CALLBACK Adv1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Adv1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Adv1WriteGroupThread(LPVOID workerOperation);
INT_PTR CALLBACK Adv2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Adv2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Adv2WriteGroupThread(LPVOID workerOperation);
INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI CommPageReadThread(LPVOID workerOperation);
DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation);
INT_PTR CALLBACK CalibrationPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI CalibrationPageReadThread(LPVOID workerOperation);
DWORD WINAPI CalibrationWriteGroupThread(LPVOID workerOperation);
INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI SecrPageReadThread(LPVOID workerOperation);
DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation);
INT_PTR CALLBACK SelfPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI SelfPageReadThread(LPVOID workerOperation);
DWORD WINAPI SelfWriteGroupThread(LPVOID workerOperation);

// The step conditions on the key values (KeyParamCache) as they are when a step is reached.
bool SensorInput();        // in-t 0..20
bool SignalInput();        // in-t 21..25
bool AlarmOn();            // ALt ≠ 0
bool RegulatorStopped();   // r-S 0
bool PidControl();         // CntL 0
bool OnOffControl();       // CntL 1
bool LoopBreakWatched();   // CntL 0 and LBA ≥ 1
// The output kinds: Output1Analog, Output2Analog (vkd640_state.h).
// LBA as the page on show has it (the value a read has just put into its field), else the
// table's; into KeyParamCache.
void TakeLoopBreakTime();

// The model's view of the page on show by the access level (PageHostRules::applyAccessLevel).
void ApplyPageAccessLevel640();

// Command 110 "Новый": the factory configuration of the input type in use (KeyParamCache in-t).
void LoadFactoryDefaults();
// The factory value text of `record` (0..100) for input type `inputType` (its DefaultBlock);
// null where the factory gives none.
const char* FactoryValue(int record, int inputType);
// After a new in-t was chosen on Init I: that type's input range, setpoint limits and analog
// output range, then the scaled values reformatted or re-read.
void LoadInput1TypeDefaults();

// The re-reads after the instrument rescaled its values (worker operation 11): after a new
// input type, and after dP was written.
DWORD WINAPI Input1TypeRereadThread(LPVOID workerOperation);
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID workerOperation);

}  // namespace vkd640
