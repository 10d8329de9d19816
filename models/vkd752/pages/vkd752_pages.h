// The VKD752 parameter pages: the model's page set and the LvoP page with its threads.
#pragma once

#include <windows.h>

#include <atomic>

#include "shell/report/chart_hook.h"
#include "shell/pages/comm_page.h"
#include "shell/pages/page_host.h"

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

// Pages Init 1 and Init 2 (PageType 1, 2): the two inputs' types, ranges and filters.
INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Init1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Init1WriteGroupThread(LPVOID workerOperation);
DWORD WINAPI Init2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Init2WriteGroupThread(LPVOID workerOperation);
// An input's rule: dPt for a sensor, dP, in.L, in.H and Sqr for a signal (the cached type is
// the list's while the page is on show).
void ApplyInput1TypeRules();
void ApplyInput2TypeRules();
// After the type changed: the type's factory dP, in.L, in.H (and for input 1 SL-L, SL-H), then
// the dependent values re-read (auto-read on, connected) or reformatted.
void LoadInput1TypeDefaults();
void LoadInput2TypeDefaults();

// Pages Adv I and Adv II (PageType 3, 4): the regulation parameters.
INT_PTR CALLBACK Adv1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Adv2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI Adv1PageReadThread(LPVOID workerOperation);
DWORD WINAPI Adv1WriteGroupThread(LPVOID workerOperation);
DWORD WINAPI Adv2PageReadThread(LPVOID workerOperation);
DWORD WINAPI Adv2WriteGroupThread(LPVOID workerOperation);

// The re-reads of what depends on a written parameter (worker operation 11).
DWORD WINAPI Input1TypeRereadThread(LPVOID workerOperation);
DWORD WINAPI Input2TypeRereadThread(LPVOID workerOperation);
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID workerOperation);
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID workerOperation);
DWORD WINAPI SetpointLimitsRereadThread(LPVOID workerOperation);
DWORD WINAPI InP2RereadThread(LPVOID workerOperation);
DWORD WINAPI CalcRereadThread(LPVOID workerOperation);
DWORD WINAPI AlarmRereadThread(LPVOID workerOperation);
DWORD WINAPI GraphPointsRereadThread(LPVOID workerOperation);
// Start their re-reads while auto-read is on and the instrument connected; the setpoint limits'
// not from a run that was asked to stop.
void StartAlarmReread();
void StartSetpointLimitsReread();

// Page VALV и DISP (PageType 5): valve drive and display modes.
constexpr int kValvPageType = 5;
INT_PTR CALLBACK ValvPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI ValvPageReadThread(LPVOID workerOperation);
DWORD WINAPI ValvWriteGroupThread(LPVOID workerOperation);
// The valve rows only with key outputs, the display rows by inP2, CALC and the output kind.
void ApplyValvRules();

// The rules that follow the structure (user-interface thread; a control of a page that is not
// on show is left alone). The structure: the Init 2 tab with inP2 = 1 (Adv I shown first when
// Init 2 is on show), CALC, then every parameter that exists by inP2, CALC and tdev; it ends
// with the formula's rules: the weights and the GrAF tab with the graph formula.
int ApplyStructureRules();
int ApplyCalcRules();
// The structure's parameters alone (the pages' own loads).
void ApplyStructureDependents();
// The inP2 list's items by the output kind (V.PTR and V.CS only with key outputs), the inP2
// and CALC lists from the tables, inP2 changeable only while the regulator is stopped.
void ApplyInP2Rules();
// Adv II: the loop-break band by LBA, the output kind and CntL; the comparator's threshold
// and hysteresis by ALt (the list's while Adv II is on show, into the table); the parameters
// of analog outputs.
void ApplyLoopBreakRules();
void ApplyAlarmTypeRules();
void ApplyOutputKindRules();
// Every rule that follows the instrument's values, in the order the bulk runs end with.
void ApplyEveryRule();
// The model's view of the page on show by the access level (PageSet::rules.applyAccessLevel).
void ApplyPageAccessLevel752();

// Page GrAF (PageType 6): the setpoint-correction graph and its chart.
constexpr int kGrafPageType = 6;
INT_PTR CALLBACK GrafPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The graph points in use by nOdE usable, the others not (point 1 is always usable).
void ApplyGraphPointCount();
// The chart of the graph points (caption, decimals from dP, nOdE, X and Y records).
extern const ChartModel SetpointCorrectionChart;
DWORD WINAPI GrafPageReadThread(LPVOID workerOperation);
DWORD WINAPI GrafWriteGroupThread(LPVOID workerOperation);

// Page Comm (PageType 7): the instrument's RS-485 parameters.
constexpr int kCommPageType = 7;
INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI CommPageReadThread(LPVOID workerOperation);
DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation);
// The shared Comm page's group-write state (shell/pages/comm_page.h).
using ::CommGroupWriteActive;
using ::kCommGroupPauseMs;

// Page "Параметры секретности" (PageType 8) and page SELF (PageType 9).
constexpr int kSecrPageType = 8;
INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI SecrPageReadThread(LPVOID workerOperation);
DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation);
constexpr int kSelfPageType = 9;
INT_PTR CALLBACK SelfPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI SelfPageReadThread(LPVOID workerOperation);
DWORD WINAPI SelfWriteGroupThread(LPVOID workerOperation);

// The pages that are not built yet: they answer the page messages and nothing else, and their
// threads end at once.
INT_PTR CALLBACK PlaceholderPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI PlaceholderPageThread(LPVOID workerOperation);

}  // namespace vkd752
