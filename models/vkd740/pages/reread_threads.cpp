// The re-reads after an input's type, decimal point or logic-unit input changed on Lvin 1 or
// Lvin 2: the VKD742's input pages start them, with the meter's own sets of dependent values
// (no regulator or recorder ranges; the setpoint limits of logic unit 1 only). Read into the
// tables only, 750 ms after the change and 14 ms apart; the page on show is loaded at the end
// and the trigger's controls stay disabled meanwhile.
#include "io_pages.h"
#include "resources/vkd742/page_ids.h"
#include "shell/page_steps.h"
#include "vkd740_page_procs.h"
#include "vkd742_records.h"

namespace vkd740 {
namespace {

using namespace vkd742;

constexpr DWORD kSettlePause = 750;
constexpr int kIn2 = kSecondBlockOffset;

#define TYPE_STEPS(n, o, tag, sensor, signal)                                                               \
  {                                                                                                         \
    SwitchParamStep(IDC_LVIN##n##_TYPE, false), PauseStep(kSettlePause), SilentReadStep(kSP + (o), tag),    \
        SilentReadStep(kDisplayPrecision + (o), tag, sensor), SilentReadStep(kDecimalPoint + (o), tag, signal), \
        SilentReadStep(kLowLimit + (o), tag, signal), SilentReadStep(kHighLimit + (o), tag, signal),         \
        SilentReadStep(kSquareRoot + (o), tag, signal), SilentReadStep(kShift + (o), tag),                   \
        SilentReadStep(kFilterBand + (o), tag), CallStep(CloseInput##n##TypeReread),                         \
        CallStep(SaveCurrentConfig), LoadPageStep(), SwitchParamStep(IDC_LVIN##n##_TYPE, true)               \
  }
const PageStep kInput1TypeSteps[] = TYPE_STEPS(1, 0, kChannel1, Input1Sensor, Input1Signal);
const PageStep kInput2TypeSteps[] = TYPE_STEPS(2, kIn2, kChannel2, Input2Sensor, Input2Signal);
#undef TYPE_STEPS

#define DECIMAL_POINT_STEPS(n, o, tag)                                                                      \
  {                                                                                                         \
    SwitchParamStep(IDC_LVIN##n##_DP, false), StorePageStep(), PauseStep(kSettlePause),                     \
        SilentValueReadStep(kSP + (o), tag), SilentValueReadStep(kLowLimit + (o), tag),                     \
        SilentValueReadStep(kHighLimit + (o), tag), SilentValueReadStep(kShift + (o), tag),                 \
        SilentValueReadStep(kFilterBand + (o), tag), CallStep(SaveCurrentConfig), LoadPageStep(),           \
        SwitchParamStep(IDC_LVIN##n##_DP, true)                                                             \
  }
const PageStep kInput1DecimalPointSteps[] = DECIMAL_POINT_STEPS(1, 0, kChannel1);
const PageStep kInput2DecimalPointSteps[] = DECIMAL_POINT_STEPS(2, kIn2, kChannel2);
#undef DECIMAL_POINT_STEPS

// iLU of either input: the instrument moves the setpoint limits of logic unit 1.
const PageStep kSetpointLimitsSteps[] = {
    SwitchParamStep(IDC_LVIN1_ILU, false),
    SwitchParamStep(IDC_LVIN2_ILU, false),
    StorePageStep(),
    PauseStep(kSettlePause),
    SilentValueReadStep(kSetpointLow, kChannel1),
    SilentValueReadStep(kSetpointHigh, kChannel1),
    CallStep(SaveCurrentConfig),
    LoadPageStep(),
    SwitchParamStep(IDC_LVIN1_ILU, true),
    SwitchParamStep(IDC_LVIN2_ILU, true),
};

const InputRereadThreads kRereads{{Input1TypeRereadThread, Input2TypeRereadThread},
                                  {Input1DecimalPointRereadThread, Input2DecimalPointRereadThread},
                                  SetpointLimitsRereadThread};

// The input pages and their group writes are the only starters of re-reads: binding the
// meter's as they are made covers every start.
void BindOwnRereads(UINT message) {
  if (message == WM_INITDIALOG) BindInputRereads(kRereads);
}

}  // namespace

DWORD WINAPI Input1TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1TypeSteps), op); }
DWORD WINAPI Input2TypeRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2TypeSteps), op); }
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput1DecimalPointSteps), op); }
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) { return RunPageSteps(RunOf(kInput2DecimalPointSteps), op); }
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) { return RunPageSteps(RunOf(kSetpointLimitsSteps), op); }

INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnRereads(message);
  return Lvin1PageDlgProc(page, message, wParam, lParam);
}

INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnRereads(message);
  return Lvin2PageDlgProc(page, message, wParam, lParam);
}

}  // namespace vkd740
