// The applicability rules of the VKD640 (and VKD750) pages: which parameters exist under the
// instrument's input type, control mode, output kinds, alarm type, loop-break time and run
// state. Each rule acts on the controls of whichever page is on show (a control of a page that
// is not on show has no window) and on KeyParamCache. User-interface thread or page worker.
#pragma once

#include <windows.h>

#include <cstdint>

#include "vkd640_state.h"  // the input-type flags

namespace vkd640 {

// Init I: dPt for a sensor (0..20); dP, in-L, in-H for a signal (21..25); the cached type is
// the list's while the page is on show. A type outside the list changes nothing.
void ApplyInput1TypeRules();
// Adv I and Adv II: the on/off or the PID parameters by CntL; CntL itself only while the
// regulator is stopped.
void ApplyControlModeRules();
// Init II: the second output's range (analogue) or the comparator (key) by toU2.
void ApplyOutput2KindRules();
// Init II: the comparator's threshold and hysteresis while ALt is set (the list's on show).
void ApplyAlarmTypeRules();
// Adv II: the loop-break band by LBA under PID control.
void ApplyLoopBreakRules();
// Calibration: each output's calibration points by its kind (Output1Analog, Output2Analog),
// whatever the path: page load, the access view at every level, "Новый" and the bulk runs.
void ApplyPerOutputRules();
// LvoP: autotuning only while a PID regulator runs; the manual output by r-S, At and CntL.
void ApplyRunStateRules();
// After "Новый": the rules that follow the instrument's values, in their order.
void ApplyEveryRule();
// After the connected start read the key setting of `record`: the control mode's rule.
void ApplyKeyRule(int record);

// KeyParamCache[record] := the selection of its list while its page is on show (a read's reply
// goes there), else the number in WorkTable.
int32_t RefreshKeyFromPage(int record);

// After an in-t default load: the input-scaled values read back from the instrument
// (auto-read on, connected) or reformatted for the new decimal point.
void ReformatInputValues();

// ---------------------------------------------------------------------------
// What the settings pages give the Init pages (settings_pages.h): the type defaults and the two
// re-reads.
void LoadInput1TypeDefaults();
DWORD WINAPI Input1TypeRereadThread(LPVOID workerOperation);
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID workerOperation);
// The comparator's re-read after a written ALt (auto-read on, connected).
void StartAlarmReread();

}  // namespace vkd640
