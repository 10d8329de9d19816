// The rules that follow the instrument's structure across pages: input 2 in use (inP2), the
// formula (CALC) and the output kind (tdev). They decide the Init 2 and GrAF tabs and the
// parameters of every page that exist only in some structures; a parameter of a page that is
// not on show is left to that page's own load.
#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "link/link_state.h"
#include "page_ids.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_host.h"
#include "step_conditions.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int kInit2PageType = 2;
constexpr int kAdv1PageType = 3;

// The parameters that exist by the structure: on when the condition holds, else off.
struct StructureDependent {
  int record;
  bool (*exists)();
};
const StructureDependent kStructureDependents[] = {
    {kWeight1, WeightsInUse},       {kWeight2, WeightsInUse},        {kPowerLow, OutputLimitsInUse},
    {kPowerHigh, OutputLimitsInUse}, {kLoopBreakTime, OutputLimitsInUse}, {kValveBacklash, ValveTimesInUse},
    {kValveReversal, ValveTimesInUse}, {kTrimPause, ValveTimesInUse},  {kDisplay2, Display2InUse},
    {kDisplay3, Display3InUse},     {kDisplay4, Display4InUse},      {kDisplay5, Display5InUse},
};

// While Adv I is on show its lists hold the structure being edited.
void TakeStructureFromAdv1Lists() {
  if (CurrentPageType != kAdv1PageType) return;
  if (HWND list = ValueControlOnShow(kInput2Function))
    KeyParamCache[kInput2Function] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  if (HWND list = ValueControlOnShow(kFormula))
    KeyParamCache[kFormula] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

int NumberIn(int record) { return std::atoi(WorkTable[record].value); }

}  // namespace

void ApplyStructureDependents() {
  for (const StructureDependent& dependent : kStructureDependents)
    SwitchRecordOnShow(dependent.record, dependent.exists());
}

int ApplyCalcRules() {
  TakeStructureFromAdv1Lists();
  SwitchRecordOnShow(kWeight1, WeightsInUse());
  SwitchRecordOnShow(kWeight2, WeightsInUse());
  if (TabControl) SetPageTabPresent(kGrafPageType, GraphInUse(), kAdv1PageType);
  return 1;
}

int ApplyStructureRules() {
  TakeStructureFromAdv1Lists();
  if (TabControl) SetPageTabPresent(kInit2PageType, Input2InUse(), kAdv1PageType);
  SwitchRecordOnShow(kFormula, Input2InUse());
  ApplyStructureDependents();
  return ApplyCalcRules();
}

void ApplyInP2Rules() {
  if (HWND list = ValueControlOnShow(kInput2Function)) {
    const int32_t outputKind = KeyParamCache[kOutputKind];
    if (outputKind == 0 || outputKind == 1) {
      for (int item : {4, 3})
        if (SendMessageW(list, CB_GETCOUNT, 0, 0) > item) SendMessageW(list, CB_DELETESTRING, item, 0);
    }
    if (outputKind == 0) {
      const wchar_t* const valveItems[] = {L"V.PTR", L"V.CS"};
      for (int item : {3, 4}) {
        SendMessageW(list, CB_INSERTSTRING, item, reinterpret_cast<LPARAM>(valveItems[item - 3]));
        SendMessageW(list, CB_SETITEMDATA, item, item);
      }
    }
    SelectItemOrNothing(list, NumberIn(kInput2Function));
  }
  if (HWND list = ValueControlOnShow(kFormula)) SelectItemOrNothing(list, NumberIn(kFormula));
  const int32_t runState = KeyParamCache[kRunStop];
  if (runState == 0 || runState == 1) SwitchRecordOnShow(kInput2Function, runState == 0);
}

void ApplyEveryRule() {
  ApplyAlarmTypeRules();
  ApplyInP2Rules();
  ApplyLoopBreakRules();
  ApplyOutputKindRules();
  ApplyRunStateRules();
  ApplyStructureRules();
  ApplyCalcRules();
  ApplyGraphPointCount();
}

}  // namespace vkd752
