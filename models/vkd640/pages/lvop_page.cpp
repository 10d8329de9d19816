// Page LvoP: the regulator's working values and the manual-control group. The page is its
// tables; its own are the run state rule, the autotuning start and the r-S menu while the
// additional input starts and stops the regulator.
#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "link/link_state.h"
#include "link/text_codepage.h"
#include "lvop_init_pages.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "shell/autotune/autotune_dialog.h"
#include "shell/autotune/autotune_start.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_host.h"
#include "vkd640_records.h"

namespace vkd640 {

void (*OpenAutotuneDialog)(HWND page) = RunAutotuneDialog;

namespace {

constexpr uint16_t kTag = kNoIndexTag;
constexpr ParamShape M = ParamShape::MeasuredValue;
constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;
constexpr bool kCommaToPoint = true;

// PV and o are measured: their attribute lists only take the user's pick, and a read leaves
// their attributes alone. o-Ed and o. are set on the instrument only: the buttons read them.
const PageParam kLvopParams[] = {
    {IDC_LVOP_PV, IDC_LVOP_PV_FIELD, kPV, kTag, M, IDC_LVOP_PV_EDIT_ATTR, 0, false, false, false, 0, 0, false, true},
    {IDC_LVOP_SP, IDC_LVOP_SP_FIELD, kSP, kTag, F, IDC_LVOP_SP_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_LVOP_RS, IDC_LVOP_RS_LIST, kRunStop, kTag, L, IDC_LVOP_RS_EDIT_ATTR},
    {IDC_LVOP_AT, IDC_LVOP_AT_LIST, kAutotune, kTag, L, IDC_LVOP_AT_EDIT_ATTR},
    {IDC_LVOP_O, IDC_LVOP_O_FIELD, kOutputPower, kTag, M, IDC_LVOP_O_EDIT_ATTR, 0, false, false, false, 0, 0, false,
     true},
    {IDC_LVOP_OED, IDC_LVOP_OED_FIELD, kEditedOutput, kTag, F, IDC_LVOP_OED_EDIT_ATTR, 0, false, false, false, 0, 0,
     true},
    {IDC_LVOP_ODOT, IDC_LVOP_ODOT_FIELD, kManualOutput, kTag, F, IDC_LVOP_ODOT_EDIT_ATTR, 0, false, false, false,
     0, 0, true},
};

const wchar_t* const kStopRunItems[] = {L"StoP", L"rUn"};
const ValueListItems kValueLists[] = {
    {IDC_LVOP_RS_LIST, kStopRunItems},
    {IDC_LVOP_AT_LIST, kStopRunItems},
};

const AutotuneStart kAutotuneStart{kAutotune, IDC_LVOP_AT_LIST, ApplyRunStateRules,
                                   [](HWND page) { OpenAutotuneDialog(page); }};

void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  AfterWorkingPageTransfer(page, kAutotuneStart, kLvopPageType, record, command);
}

bool AfterListChange(HWND page, const PageParam& param) {
  if (param.record != kRunStop && param.record != kAutotune) return true;
  ApplyRunStateRules();
  return param.record == kRunStop || AutotuneListChosen(page, kAutotuneStart);
}

// While the additional input starts and stops the regulator (Ev-1 1 or 2), r-S is only read.
bool WriteBarred(const PageParam& param) {
  const int32_t eventInput = KeyParamCache[kEventOutput];
  return param.record == kRunStop && (eventInput == 1 || eventInput == 2);
}

// The output power is shown from the tables like the page's other values (a measured value's
// field is emptied by the form); o. is not in use: its row stays unusable and out of sight (its
// attribute list is made at once for that).
void AfterLoad(HWND page) {
  SetWindowTextW(GetDlgItem(page, IDC_LVOP_O_FIELD), Cp1251ToWide(WorkTable[kOutputPower].value).c_str());
  for (int id : {IDC_LVOP_ODOT, IDC_LVOP_ODOT_FIELD, IDC_LVOP_ODOT_EDIT_ATTR}) {
    HWND control = id == IDC_LVOP_ODOT_EDIT_ATTR ? AttributeListOnShow(id) : GetDlgItem(page, id);
    EnableWindow(control, FALSE);
    ShowWindow(control, SW_HIDE);
  }
  ApplyRunStateRules();
}

const PageProtocol kLvopProtocol{kLvopParams,     static_cast<int>(std::size(kLvopParams)), AfterTransfer,
                                 AfterListChange, KeepOrigin,                              NoRefusal,
                                 WriteBarred};

const PageForm kLvopForm{kLvopProtocol, kValueLists, IDC_LVOP_ATTR_HEADING, {}, {}, AfterLoad};

}  // namespace

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kLvopForm, message, wParam, lParam);
}

}  // namespace vkd640
