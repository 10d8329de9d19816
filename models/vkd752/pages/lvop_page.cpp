// Page LvoP: the instrument's working values (read only), the setpoint, regulation and
// autotuning run/stop and the remote control of the regulator output. The page is its tables
// (page_form.h does the rest); its own are the r.oUt and At special cases and its rule.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "link/link_state.h"
#include "link/link_host.h"
#include "page_ids.h"
#include "shell/autotune/autotune_dialog.h"
#include "shell/autotune/autotune_start.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/value_fields.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {

void AutotuneDialogNotBuilt(HWND) {}
void (*OpenAutotuneDialog)(HWND page) = RunAutotuneDialog;

namespace {

const PageParam kLvopParams[] = {
    {IDC_LVOP_PV1, IDC_LVOP_PV1_FIELD, kPV, kNoIndexTag, ParamShape::MeasuredValue},
    // Input 2's reading is answered on the network address + 1.
    {IDC_LVOP_PV2, IDC_LVOP_PV2_FIELD, kPV2, kNextAddressTag, ParamShape::MeasuredValue},
    {IDC_LVOP_LUPV, IDC_LVOP_LUPV_FIELD, kLuPV, kNoIndexTag, ParamShape::MeasuredValue},
    {IDC_LVOP_SETP, IDC_LVOP_SETP_FIELD, kSetpointInForce, kNoIndexTag, ParamShape::MeasuredValue},
    {IDC_LVOP_O, IDC_LVOP_O_FIELD, kOutputPower, kNoIndexTag, ParamShape::MeasuredValue},
    {IDC_LVOP_SP, IDC_LVOP_SP_FIELD, kSP, kNoIndexTag, ParamShape::Field, IDC_LVOP_SP_EDIT_ATTR, 0, true},
    {IDC_LVOP_RS, IDC_LVOP_RS_LIST, kRunStop, kNoIndexTag, ParamShape::List, IDC_LVOP_RS_EDIT_ATTR},
    {IDC_LVOP_AT, IDC_LVOP_AT_LIST, kAutotune, kNoIndexTag, ParamShape::List, IDC_LVOP_AT_EDIT_ATTR},
    {IDC_LVOP_RL, IDC_LVOP_RL_LIST, kRemoteControl, kNoIndexTag, ParamShape::List, IDC_LVOP_RL_EDIT_ATTR},
    // r.oUt runs at once even while registration runs: the regulator output must not wait.
    {IDC_LVOP_ROUT, IDC_LVOP_ROUT_FIELD, kRemoteOutput, kNoIndexTag, ParamShape::Field, IDC_LVOP_ROUT_EDIT_ATTR, 0,
     true, true},
};

const wchar_t* const kStopRunItems[] = {L"StoP", L"rUn"};
const wchar_t* const kRemoteControlItems[] = {L"Управление от прибора", L"Управление от ПК, RS-485"};
const ValueListItems kValueLists[] = {
    {IDC_LVOP_RS_LIST, kStopRunItems},
    {IDC_LVOP_AT_LIST, kStopRunItems},
    {IDC_LVOP_RL_LIST, kRemoteControlItems},
};

// The remote output signal is never shown from the file, like the measured values.
const int kRecordsShownOnlyWhenRead[] = {kRemoteOutput};
const int kKeysRefreshedOnLoad[] = {kInput2Function, kFormula, kGraphPointCount};

const PageParam& ParamOfRecord(int record) {
  for (const PageParam& param : kLvopParams)
    if (param.record == record) return param;
  return kLvopParams[0];
}

// ---------------------------------------------------------------------------
// What the page adds to the parameter protocol

const AutotuneStart kAutotuneStart{kAutotune, IDC_LVOP_AT_LIST, ApplyRunStateRules, [](HWND page) {
                                     OpenAutotuneDialog(page);
                                   }};

void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  AfterWorkingPageTransfer(page, kAutotuneStart, kLvopPageType, record, command);
}

bool AfterListChange(HWND page, const PageParam& param) {
  switch (param.record) {
    case kRunStop:
      ApplyRunStateRules();
      return true;
    case kAutotune:
      ApplyRunStateRules();
      return AutotuneListChosen(page, kAutotuneStart);
    default:
      return true;
  }
}

// r.oUt may be written only while the PC controls the output (r-L = 1): the page asks the
// instrument first and otherwise turns the command into a read.
int BeforeParamCommand(HWND page, const PageParam& param, int origin) {
  if (param.record != kRemoteOutput || !DeviceConnected()) return origin;

  const uint32_t remoteControlColour = ParamInfoTable[kRemoteControl].valueColour;
  Request.ChannelTag = kNoIndexTag;
  Request.CurrentParamIndex = kRemoteControl;
  Request.ValueControl = nullptr;
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(ReadParamCommand, 0), 0);
  ParamInfoTable[kRemoteControl].valueColour = remoteControlColour;

  if (std::atoi(WorkTable[kRemoteControl].value) != 0) return origin;
  if (origin == WriteOrigin && AutoWriteMode && ParamInfoTable[kRemoteOutput].valueColour == ChangedColour) {
    HWND focus = GetFocus();
    Host().ShowBox(page, L"В режиме 'Управление от прибора' запись параметра r.oUt невозможна. ",
                  L"VKD752 редактирование параметра r.oUt недоступно ", MB_OK | MB_ICONEXCLAMATION);
    LastEditedField.control = nullptr;
    if (focus) SetFocus(focus);
  }
  return ReadOrigin;
}

void AfterLoad(HWND) {
  ApplyRunStateRules();
  ApplyStructureRules();
}

const PageProtocol kLvopProtocol{kLvopParams, static_cast<int>(std::size(kLvopParams)), AfterTransfer,
                                 AfterListChange, BeforeParamCommand};

const PageForm kLvopForm{kLvopProtocol, kValueLists, IDC_LVOP_ATTR_HEADING, kRecordsShownOnlyWhenRead,
                         kKeysRefreshedOnLoad, AfterLoad};

}  // namespace

void ApplyRunStateRules() {
  KeyParamCache[kRunStop] = std::atoi(WorkTable[kRunStop].value);
  if (HWND list = FormControl(kLvopForm, IDC_LVOP_RS_LIST))
    KeyParamCache[kRunStop] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));

  const int32_t running = KeyParamCache[kRunStop];
  const bool externalControl = KeyParamCache[kControlMode] == 1;
  if (running == 0 || externalControl)
    SwitchDependentParam(kLvopForm, ParamOfRecord(kAutotune), false);
  else if (running == 1)
    SwitchDependentParam(kLvopForm, ParamOfRecord(kAutotune), true);

  KeyParamCache[kOutputKind] = std::atoi(WorkTable[kOutputKind].value);
  const int32_t outputKind = KeyParamCache[kOutputKind];
  if (outputKind == 0 || outputKind == 1) {
    EnableWindow(FormControl(kLvopForm, IDC_LVOP_O), outputKind == 1);
    EnableWindow(FormControl(kLvopForm, IDC_LVOP_O_FIELD), outputKind == 1);
  }
}

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kLvopForm, message, wParam, lParam);
}

}  // namespace vkd752
