// The VKD742's input pages Lvin 1 and Lvin 2, output pages LvoU 1 and LvoU 2, and the rules,
// defaults and re-reads that go with them. Channel 0 is input/logic unit 1, channel 1 the
// twin.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"
#include "vkd742_pages.h"

namespace vkd742 {

INT_PTR CALLBACK Lvin1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Lvin2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Lvou1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Lvou2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The forms, for the rules that reach a page's controls while it exists.
const PageForm& InputPageForm(int channel);
const PageForm& OutputPageForm(int channel);

// Page read and write-group threads (the parameter is the address of WorkerOperation).
DWORD WINAPI Lvin1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Lvin1WriteGroupThread(LPVOID workerOperation);
DWORD WINAPI Lvin2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Lvin2WriteGroupThread(LPVOID workerOperation);
DWORD WINAPI Lvou1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Lvou1WriteGroupThread(LPVOID workerOperation);
DWORD WINAPI Lvou2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Lvou2WriteGroupThread(LPVOID workerOperation);

// The re-reads the input pages and their group writes start (worker operation 11): the
// changed input's own values (setpoint, display precision or signal range, shift, filter
// band), then what else the program's instrument moves with them.
struct InputRereadThreads {
  LPTHREAD_START_ROUTINE type[2];
  LPTHREAD_START_ROUTINE decimalPoint[2];
  LPTHREAD_START_ROUTINE setpointLimits;  // after iLU of either input
};
extern const InputRereadThreads InputRereads;
// What a program's instrument moves by itself besides the changed input's own values. The
// VKD742's (each logic unit's ranges after its input; both units' setpoint limits after an iLU)
// are in force until a program binds its own before its input pages run.
struct InputDependents {
  PageRun afterType[2];          // read with their edit attributes
  PageRun afterDecimalPoint[2];  // values only
  PageRun afterLogicInput;       // values only
};
void BindInputDependents(const InputDependents& dependents);

// The body of an input page's read (the steps, then the page marked read, the access level,
// the file saved) and of its group write (in.t written with its rules but not its defaults,
// re-reads held back until the end, then the setpoint limits re-read).
DWORD RunInputPageRead(const PageRun& steps, LPVOID workerOperation);
DWORD RunInputGroupWrite(const PageRun& steps, LPVOID workerOperation);

// The calibration page's runs: wxC, then the points of the program's analog outputs (their
// steps carry their conditions); the read ends with the page marked read and the access level.
DWORD RunCalibrationPageRead(const PageRun& points, LPVOID workerOperation);
DWORD RunCalibrationGroupWrite(const PageRun& points, LPVOID workerOperation);

// Flags the input pages share with their group writes and re-reads.
// 1 after in.t of either input was written and came back written, until a type re-read
// painted it.
extern uint8_t InputTypeWritten;
// 1 while an input page's group write is about to write in.t: its write takes the type's
// rules but not its defaults.
extern int InputTypeGroupWrite;
// 0 while an input page's group write runs.
extern int InputGroupWriteIdle;
// After the page host stopped a worker.
void ResetInputGroupWriteFlags();

// Input type rules: dPt for a sensor, dP, in.L, in.H and Sqr for a signal; the type taken
// from the page's list while it is on show, else the cached one.
void ApplyInputTypeRules(int channel);
// The type's defaults for the input, then its dependents re-read or reformatted.
void LoadInputTypeDefaults(int channel);

// Output-mode rules (toU and dAC of the channel).
extern int DacRegulatorRows[2];     // CtL and XP in use
extern int DacRegistrationRows[2];  // An.L and An.H in use
void ApplyOutputKind(int channel);
// The DAC mode from the page's dAC list (from WorkTable while the page is closed), then the rule.
void ApplyDacModeSelection(int channel);
// The rule with the cached DAC mode.
void ApplyDacMode(int channel);
// The structure keys taken from new tables, then the output rules (PageHostRules).
void FollowReplacedTables();
// After the instrument's output kind of a channel was read: its DAC mode rule.
void FollowOutputKindRead(int record);

// Command 110: the factory values of every parameter for the cached input types.
void LoadFactoryDefaults();
// The factory value text of `record` (channel 1 numbering, 0..100) for input type `type`;
// null where the factory table has none or the type is outside it.
const char* FactoryValue(int record, int type);

// The access-level view of the page on show.
void ApplyPageAccessLevel742();
// Pages whose attributes were read at the user and at the factory level.
extern uint16_t UserAttrReadMask;
extern uint16_t FactoryAttrReadMask;
// Read all: no page's attributes need reading any more.
void MarkEveryPageAttributesRead();

// Conditions of the page runs on the cached keys.
bool Input1Sensor();
bool Input1Signal();
bool Input2Sensor();
bool Input2Signal();
bool KeyOutput1();
bool KeyOutput2();
bool DacOutput1();
bool DacOutput2();
bool DacRegulator1();
bool DacRegulator2();
bool DacRegistration1();
bool DacRegistration2();

}  // namespace vkd742
