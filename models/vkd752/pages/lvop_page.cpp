// Page LvoP: the instrument's working values (read only), the setpoint, regulation and
// autotuning run/stop and the remote control of the regulator output. The parameter command
// protocol is the shell's (page_protocol.h); this file holds what is the page's own: its
// controls, its lists, the r.oUt and At special cases and its rule.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/link_state.h"
#include "link/link_host.h"
#include "link/text_codepage.h"
#include "lvop_page_internal.h"
#include "page_ids.h"
#include "shell/config_file.h"
#include "shell/mode_flags.h"
#include "shell/page_protocol.h"
#include "shell/value_fields.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {

void (*OpenAutotuneDialog)(HWND page) = nullptr;

namespace {

constexpr uint16_t kNoIndex = '!';
// Input 2's reading is answered on the network address + 1.
constexpr uint16_t kNextAddress = ',';

const PageParam kLvopParams[] = {
    {IDC_LVOP_PV1, IDC_LVOP_PV1_FIELD, kPV, kNoIndex, ParamShape::MeasuredValue},
    {IDC_LVOP_PV2, IDC_LVOP_PV2_FIELD, kPV2, kNextAddress, ParamShape::MeasuredValue},
    {IDC_LVOP_LUPV, IDC_LVOP_LUPV_FIELD, kLuPV, kNoIndex, ParamShape::MeasuredValue},
    {IDC_LVOP_SETP, IDC_LVOP_SETP_FIELD, kSetpointInForce, kNoIndex, ParamShape::MeasuredValue},
    {IDC_LVOP_O, IDC_LVOP_O_FIELD, kOutputPower, kNoIndex, ParamShape::MeasuredValue},
    {IDC_LVOP_SP, IDC_LVOP_SP_FIELD, kSP, kNoIndex, ParamShape::Field, IDC_LVOP_SP_EDIT_ATTR, 0, true},
    {IDC_LVOP_RS, IDC_LVOP_RS_LIST, kRunStop, kNoIndex, ParamShape::List, IDC_LVOP_RS_EDIT_ATTR},
    {IDC_LVOP_AT, IDC_LVOP_AT_LIST, kAutotune, kNoIndex, ParamShape::List, IDC_LVOP_AT_EDIT_ATTR},
    {IDC_LVOP_RL, IDC_LVOP_RL_LIST, kRemoteControl, kNoIndex, ParamShape::List, IDC_LVOP_RL_EDIT_ATTR},
    // r.oUt runs at once even while registration runs: the regulator output must not wait.
    {IDC_LVOP_ROUT, IDC_LVOP_ROUT_FIELD, kRemoteOutput, kNoIndex, ParamShape::Field, IDC_LVOP_ROUT_EDIT_ATTR, 0,
     true, true},
};
constexpr int kLvopParamCount = static_cast<int>(sizeof kLvopParams / sizeof kLvopParams[0]);

// Value lists: item index = item data = the parameter's value.
struct ValueListItems {
  int listId;
  const wchar_t* items[2];
};
const ValueListItems kValueLists[] = {
    {IDC_LVOP_RS_LIST, {L"StoP", L"rUn"}},
    {IDC_LVOP_AT_LIST, {L"StoP", L"rUn"}},
    {IDC_LVOP_RL_LIST, {L"Управление от прибора", L"Управление от ПК, RS-485"}},
};

const wchar_t* const kEditAttributeItems[2] = {L"не редактируемый", L"редактируемый"};

// Fields given the page's field procedure: the two the procedure knows by record (SP, r.oUt)
// and the read-only ones, which only save the configuration when they take the focus.
const int kSubclassedFields[] = {IDC_LVOP_PV1_FIELD, IDC_LVOP_PV2_FIELD, IDC_LVOP_LUPV_FIELD,
                                 IDC_LVOP_SP_FIELD,  IDC_LVOP_SETP_FIELD, IDC_LVOP_O_FIELD,
                                 IDC_LVOP_ROUT_FIELD};
// Buttons that need the instrument (and the bus, which registration holds).
const int kMeasuredValueButtons[] = {IDC_LVOP_PV1, IDC_LVOP_PV2, IDC_LVOP_LUPV, IDC_LVOP_SETP, IDC_LVOP_O};
// Records never shown from the file: measured values and the remote output signal.
const int kRecordsShownOnlyWhenRead[] = {kPV, kPV2, kLuPV, kSetpointInForce, kOutputPower, kRemoteOutput};

HWND LvopPage = nullptr;  // the page while it exists (only one page exists at a time)
WNDPROC PreviousFieldProc = nullptr;

bool Connected() { return Run.DeviceDisconnected == 0; }

int LeadingNumber(const char* text) { return std::atoi(text); }

template <size_t N>
void StoreDecimal(char (&field)[N], long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", value);
  CopyRecordText(field, text);
}

// The selected item's data; -1 with no selection.
long SelectedItemData(HWND list) {
  const LRESULT selection = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return selection == CB_ERR ? -1 : static_cast<long>(SendMessageW(list, CB_GETITEMDATA, selection, 0));
}

const PageParam& ParamOfRecord(int record) {
  for (const PageParam& param : kLvopParams)
    if (param.record == record) return param;
  return kLvopParams[0];
}

HWND Control(int id) { return LvopPage ? GetDlgItem(LvopPage, id) : nullptr; }

// An index that is no item leaves the list blank (Wine keeps the old selection on CB_ERR).
void SelectItemOrNothing(HWND list, int index) {
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  SendMessageW(list, CB_SETCURSEL, index >= 0 && index < count ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

// ---------------------------------------------------------------------------
// Edit-attribute lists

void CreateLvopAttrCombos(HWND page) {
  for (const PageParam& param : kLvopParams) {
    if (!param.editAttrListId) continue;
    HWND list = GetDlgItem(page, param.editAttrListId);
    for (int i = 0; i < 2; ++i) {
      const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEditAttributeItems[i]));
      SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
    }
    ShowWindow(list, SW_HIDE);
  }
  ShowWindow(GetDlgItem(page, IDC_LVOP_ATTR_HEADING), SW_HIDE);
}

void LoadLvopAttrCombos(HWND page) {
  for (const PageParam& param : kLvopParams) {
    if (!param.editAttrListId) continue;
    Request.CurrentParamIndex = param.record;
    SelectItemOrNothing(GetDlgItem(page, param.editAttrListId), LeadingNumber(WorkTable[param.record].edit));
  }
}

void StoreLvopAttrCombos(HWND page) {
  for (const PageParam& param : kLvopParams) {
    if (!param.editAttrListId) continue;
    Request.CurrentParamIndex = param.record;
    StoreEditAttrFromCombo(GetDlgItem(page, param.editAttrListId));
  }
}

// ---------------------------------------------------------------------------
// Field procedure

const PageParam* KnownField(HWND window) {
  if (!LvopPage || !window || GetParent(window) != LvopPage) return nullptr;
  const int id = GetDlgCtrlID(window);
  if (id != IDC_LVOP_SP_FIELD && id != IDC_LVOP_ROUT_FIELD) return nullptr;
  for (const PageParam& param : kLvopParams)
    if (param.controlId == id) return &param;
  return nullptr;
}

LRESULT CALLBACK LvopFieldSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (ActiveConfigModel) SaveConfigFile(field, ConfigNames.CurrentConfigPath.c_str());
    const auto lost = reinterpret_cast<HWND>(wParam);
    if (const PageParam* param = KnownField(lost)) {
      MarkChangedControl(lost, param->record, FieldCompareFromFieldProc);
      if (AutoWriteMode && Connected() && CurrentPage)
        SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(param->buttonId, 0), WriteOrigin);
    }
  } else if (message == WM_KEYUP) {
    HWND focus = GetFocus();
    if (const PageParam* param = KnownField(focus)) LastEditedField = {focus, param->record, param->buttonId};
  }
  return CallWindowProcW(PreviousFieldProc, field, message, wParam, lParam);
}

void SubclassLvopFields(HWND page) {
  for (int id : kSubclassedFields) {
    HWND field = GetDlgItem(page, id);
    if (!field) continue;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LvopFieldSubclassProc)));
    if (previous != LvopFieldSubclassProc) PreviousFieldProc = previous;
  }
}

void UnsubclassLvopFields(HWND page) {
  if (!PreviousFieldProc) return;
  for (int id : kSubclassedFields)
    if (HWND field = GetDlgItem(page, id))
      SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousFieldProc));
}

// ---------------------------------------------------------------------------
// What the page adds to the parameter protocol

void OpenAutotuning(HWND page) {
  if (OpenAutotuneDialog) OpenAutotuneDialog(page);
}

void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  if (command == ReadParamCommand) {
    if (PageFlagsSet(PageReadMask, kLvopPageType)) ApplyRunStateRules();
    return;
  }
  if (command != WriteParamCommand) return;
  ApplyRunStateRules();
  KeyParamCache[kAutotune] = LeadingNumber(WorkTable[kAutotune].value);
  if (record == kAutotune && ParamInfoTable[kAutotune].valueColour == WrittenColour &&
      KeyParamCache[kAutotune] == 1) {
    Run.AutotuneStartedFromPage = 1;
    OpenAutotuning(page);
  }
}

// At: refused outright when the instrument forbids its editing; "rUn" chosen while connected
// hands over to the autotuning dialog, which starts the tuning itself.
bool AutotuneListChanged(HWND page) {
  HWND list = GetDlgItem(page, IDC_LVOP_AT_LIST);
  if (std::strcmp(WorkTable[kAutotune].edit, "0") == 0) {
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    ParamInfoTable[kAutotune].valueColour = ErrorColour;
    PaintStatusColour(list, ErrorColour);
    Host().ShowBox(page, L"EACC Редактирование параметра запрещено. ", L"VKD752  Ошибка", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int selection = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  KeyParamCache[kAutotune] = selection;
  if (selection == 1 && Connected()) {
    OpenAutotuning(page);
    return false;
  }
  return true;
}

bool AfterListChange(HWND page, const PageParam& param) {
  switch (param.record) {
    case kRunStop:
      ApplyRunStateRules();
      return true;
    case kAutotune:
      ApplyRunStateRules();
      return AutotuneListChanged(page);
    default:
      return true;
  }
}

// r.oUt may be written only while the PC controls the output (r-L = 1): the page asks the
// instrument first and otherwise turns the command into a read.
int BeforeParamCommand(HWND page, const PageParam& param, int origin) {
  if (param.record != kRemoteOutput || !Connected()) return origin;

  const uint32_t remoteControlColour = ParamInfoTable[kRemoteControl].valueColour;
  Request.ChannelTag = kNoIndex;
  Request.CurrentParamIndex = kRemoteControl;
  Request.ValueControl = nullptr;
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(ReadParamCommand, 0), 0);
  ParamInfoTable[kRemoteControl].valueColour = remoteControlColour;

  if (LeadingNumber(WorkTable[kRemoteControl].value) != 0) return origin;
  if (origin == WriteOrigin && AutoWriteMode && ParamInfoTable[kRemoteOutput].valueColour == ChangedColour) {
    HWND focus = GetFocus();
    Host().ShowBox(page, L"В режиме 'Управление от прибора' запись параметра r.oUt невозможна. ",
                  L"VKD752 редактирование параметра r.oUt недоступно ", MB_OK | MB_ICONEXCLAMATION);
    LastEditedField.control = nullptr;
    if (focus) SetFocus(focus);
  }
  return ReadOrigin;
}

const PageProtocol kLvopProtocol = {kLvopParams, kLvopParamCount, AfterTransfer, AfterListChange,
                                    BeforeParamCommand};

// ---------------------------------------------------------------------------
// Page messages

void FillValueLists(HWND page) {
  for (const ValueListItems& values : kValueLists) {
    HWND list = GetDlgItem(page, values.listId);
    for (int i = 0; i < 2; ++i) {
      const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(values.items[i]));
      SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
    }
  }
}

void EnableButtons(HWND page, const int* ids, size_t count, bool enable) {
  for (size_t i = 0; i < count; ++i) EnableWindow(GetDlgItem(page, ids[i]), enable);
}

void LoadPage(HWND page) {
  for (int record : {kInput2Function, kFormula, kGraphPointCount})
    KeyParamCache[record] = LeadingNumber(WorkTable[record].value);

  for (int record : kRecordsShownOnlyWhenRead) {
    HWND field = GetDlgItem(page, ParamOfRecord(record).controlId);
    SetWindowTextW(field, L"");
    PaintStatusColour(field, ParamInfoTable[record].valueColour);
  }
  HWND setpoint = GetDlgItem(page, IDC_LVOP_SP_FIELD);
  SetWindowTextW(setpoint, Cp1251ToWide(WorkTable[kSP].value).c_str());
  PaintStatusColour(setpoint, ParamInfoTable[kSP].valueColour);

  for (const PageParam& param : kLvopParams) {
    if (param.shape != ParamShape::List) continue;
    HWND list = GetDlgItem(page, param.controlId);
    SelectItemOrNothing(list, LeadingNumber(WorkTable[param.record].value));
    PaintStatusColour(list, ParamInfoTable[param.record].valueColour);
  }
  LoadLvopAttrCombos(page);
  ApplyRunStateRules();
  Request.CurrentParamIndex = 1;
}

void StorePage(HWND page) {
  for (const PageParam& param : kLvopParams) {
    if (param.shape == ParamShape::Field) {
      StoreFieldText(GetDlgItem(page, param.controlId), WorkTable[param.record].value);
    } else if (param.shape == ParamShape::List) {
      StoreDecimal(WorkTable[param.record].value, SelectedItemData(GetDlgItem(page, param.controlId)));
    }
  }
  StoreLvopAttrCombos(page);
  Request.CurrentParamIndex = 1;
}

void InitPage(HWND page) {
  LvopPage = page;
  FillValueLists(page);
  CreateLvopAttrCombos(page);
  SubclassLvopFields(page);
  constexpr size_t kButtons = sizeof kMeasuredValueButtons / sizeof kMeasuredValueButtons[0];
  if (!Connected()) EnableButtons(page, kMeasuredValueButtons, kButtons, false);
  BindPageProtocol(page, &kLvopProtocol);
  SendMessageW(page, LoadPageMsg, 0, 0);
  if (IsRegistrationRunning()) EnableButtons(page, kMeasuredValueButtons, kButtons, false);
  SetTooltipSwapTable(TooltipSwaps, TooltipSwapCount);
  RecreatePageTooltips(page, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(page, GWLP_HINSTANCE)));
}

void DestroyPage(HWND page) {
  UnsubclassLvopFields(page);
  LastEditedField.control = nullptr;
  UnbindPageProtocol(page);
  if (LvopPage == page) LvopPage = nullptr;
}

// "on" of a dependent parameter: button and value control usable, its attribute list as the
// access level and its owner attribute allow; "off": all unusable, the list hidden.
void SwitchParam(const PageParam& param, bool on) {
  EnableWindow(Control(param.buttonId), on);
  EnableWindow(Control(param.controlId), on);
  HWND list = Control(param.editAttrListId);
  if (!list) return;
  if (!on) {
    ShowWindow(list, SW_HIDE);
    return;
  }
  if (Run.CurrentAccessLevel == FactoryLevel) {
    ShowWindow(list, SW_SHOW);
  } else if (Run.CurrentAccessLevel == UserLevel) {
    const int owner = LeadingNumber(WorkTable[param.record].owner);
    if (owner == 1 || owner == 0) {
      EnableWindow(list, owner == 1);
      ShowWindow(list, owner == 1 ? SW_SHOW : SW_HIDE);
    }
  }
}

// A dialog procedure's answer to an ordinary message reaches the sender through DWLP_MSGRESULT.
INT_PTR AnswerOne(HWND page) {
  SetWindowLongPtrW(page, DWLP_MSGRESULT, 1);
  return 1;
}

}  // namespace

void StoreFieldText(HWND field, char (&value)[16]) {
  wchar_t text[kStoredCharacters + 1] = L"";
  if (field) GetWindowTextW(field, text, kStoredCharacters + 1);
  char stored[kStoredCharacters + 1] = "";
  WideCharToMultiByte(1251, 0, text, -1, stored, sizeof stored, "?", nullptr);
  stored[kStoredCharacters] = '\0';
  CopyRecordText(value, stored);
}

void StoreEditAttrFromCombo(HWND list) {
  StoreDecimal(WorkTable[Request.CurrentParamIndex].edit, SelectedItemData(list));
}

void ApplyRunStateRules() {
  KeyParamCache[kRunStop] = LeadingNumber(WorkTable[kRunStop].value);
  if (HWND list = Control(IDC_LVOP_RS_LIST))
    KeyParamCache[kRunStop] = static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));

  const int32_t running = KeyParamCache[kRunStop];
  const bool externalControl = KeyParamCache[kControlMode] == 1;
  if (running == 0 || externalControl)
    SwitchParam(ParamOfRecord(kAutotune), false);
  else if (running == 1)
    SwitchParam(ParamOfRecord(kAutotune), true);

  KeyParamCache[kOutputKind] = LeadingNumber(WorkTable[kOutputKind].value);
  const int32_t outputKind = KeyParamCache[kOutputKind];
  if (outputKind == 0 || outputKind == 1) {
    EnableWindow(Control(IDC_LVOP_O), outputKind == 1);
    EnableWindow(Control(IDC_LVOP_O_FIELD), outputKind == 1);
  }
}

INT_PTR CALLBACK LvopPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitPage(page);
      return 1;
    case LoadPageMsg:
      LoadPage(page);
      return AnswerOne(page);
    case StorePageMsg:
      StorePage(page);
      return AnswerOne(page);
    case WM_DESTROY:
      DestroyPage(page);
      return 0;
    default: {
      INT_PTR result = 0;
      if (HandlePageMessage(page, kLvopProtocol, message, wParam, lParam, &result)) return result;
      return 0;
    }
  }
}

}  // namespace vkd752
