// The re-reads after an input's type, decimal point or logic-unit input changed on Lvin 1 or
// Lvin 2: the VKD742's input pages start them, with the meter's own sets of dependent values
// (no regulator or recorder ranges; the setpoint limits of logic unit 1 only).
#include "io_pages.h"
#include "shell/page_steps.h"
#include "vkd740_page_procs.h"
#include "vkd742_records.h"

namespace vkd740 {
namespace {

using namespace vkd742;

constexpr int kIn2 = kSecondBlockOffset;

#define TYPE_READS(o, tag, sensor, signal)                                                                       \
  {                                                                                                              \
    SilentReadStep(kSP + (o), tag), SilentReadStep(kDisplayPrecision + (o), tag, sensor),                        \
        SilentReadStep(kDecimalPoint + (o), tag, signal), SilentReadStep(kLowLimit + (o), tag, signal),          \
        SilentReadStep(kHighLimit + (o), tag, signal), SilentReadStep(kSquareRoot + (o), tag, signal),           \
        SilentReadStep(kShift + (o), tag), SilentReadStep(kFilterBand + (o), tag)                                \
  }
const PageStep kInput1TypeReads[] = TYPE_READS(0, kChannel1, Input1Sensor, Input1Signal);
const PageStep kInput2TypeReads[] = TYPE_READS(kIn2, kChannel2, Input2Sensor, Input2Signal);
#undef TYPE_READS

#define DECIMAL_POINT_READS(o, tag)                                                                              \
  {                                                                                                              \
    SilentValueReadStep(kSP + (o), tag), SilentValueReadStep(kLowLimit + (o), tag),                              \
        SilentValueReadStep(kHighLimit + (o), tag), SilentValueReadStep(kShift + (o), tag),                      \
        SilentValueReadStep(kFilterBand + (o), tag)                                                              \
  }
const PageStep kInput1DecimalPointReads[] = DECIMAL_POINT_READS(0, kChannel1);
const PageStep kInput2DecimalPointReads[] = DECIMAL_POINT_READS(kIn2, kChannel2);
#undef DECIMAL_POINT_READS

// iLU of either input: the instrument moves the setpoint limits of logic unit 1.
const PageStep kSetpointLimitsReads[] = {SilentValueReadStep(kSetpointLow, kChannel1),
                                         SilentValueReadStep(kSetpointHigh, kChannel1)};

const InputRereadThreads kRereads{{Input1TypeRereadThread, Input2TypeRereadThread},
                                  {Input1DecimalPointRereadThread, Input2DecimalPointRereadThread},
                                  SetpointLimitsRereadThread};

// The input pages and their group writes are the only starters of re-reads: binding the
// meter's as they are made covers every start.
void BindOwnRereads(UINT message) {
  if (message == WM_INITDIALOG) BindInputRereads(kRereads);
}

}  // namespace

DWORD WINAPI Input1TypeRereadThread(LPVOID op) {
  return RunReread({kInputTypeButtons[0], false, RunOf(kInput1TypeReads), CloseInput1TypeReread}, op);
}
DWORD WINAPI Input2TypeRereadThread(LPVOID op) {
  return RunReread({kInputTypeButtons[1], false, RunOf(kInput2TypeReads), CloseInput2TypeReread}, op);
}
DWORD WINAPI Input1DecimalPointRereadThread(LPVOID op) {
  return RunReread({kDecimalPointButtons[0], true, RunOf(kInput1DecimalPointReads)}, op);
}
DWORD WINAPI Input2DecimalPointRereadThread(LPVOID op) {
  return RunReread({kDecimalPointButtons[1], true, RunOf(kInput2DecimalPointReads)}, op);
}
DWORD WINAPI SetpointLimitsRereadThread(LPVOID op) {
  return RunReread({kLogicInputButtons, true, RunOf(kSetpointLimitsReads)}, op);
}

INT_PTR CALLBACK Init1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnRereads(message);
  return Lvin1PageDlgProc(page, message, wParam, lParam);
}

INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  BindOwnRereads(message);
  return Lvin2PageDlgProc(page, message, wParam, lParam);
}

}  // namespace vkd740
