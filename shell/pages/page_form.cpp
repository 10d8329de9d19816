/*
 * Runs a parameter page from its constant tables, from creation to destruction. Messages enter at
 * PageFormMessage; creation fills the lists, hooks the fields and then sends the page its own load
 * message, so the first load takes the same path as later ones. Values travel from WorkTable to
 * the controls in LoadForm and back in StoreForm. FormOnShow and FormPage are set at the start of
 * creation and cleared at destruction; the field procedure and the functions that switch
 * parameters find the page through them and do nothing without it.
 */
#include "shell/pages/page_form.h"

#include <cstdlib>

#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_attribute_lists.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_template.h"
#include "shell/pages/value_fields.h"

void NoPageRule(HWND) {}
void NoFieldCheck(HWND, const PageParam&) {}

namespace {

// Only one page exists at a time: the form of the page that exists and its window.
const PageForm* FormOnShow = nullptr;
HWND FormPage = nullptr;
// One procedure serves all hooked fields, so they must share the same original window procedure.
// It is kept after a page ends.
WNDPROC PreviousFieldProc = nullptr;

bool HasFieldProcedure(const PageParam& param) {
  return param.shape == ParamShape::Field || param.shape == ParamShape::MeasuredValue;
}

// Measured values count here whatever the form lists. LoadForm empties these fields, and StoreForm
// takes an empty one as "not read", not as a value.
bool ShownOnlyWhenRead(const PageForm& form, const PageParam& param) {
  if (param.shape == ParamShape::MeasuredValue) return true;
  for (int record : form.recordsShownOnlyWhenRead)
    if (record == param.record) return true;
  return false;
}

// A value field of the page's table: one the field procedure knows by record and button.
const PageParam* KnownField(HWND window) {
  // Control ids are unique only within one dialog, so a window with another parent is refused
  // before its id is looked up.
  if (!FormOnShow || !window || GetParent(window) != FormPage) return nullptr;
  const PageParam* param = FindParamByControl(FormOnShow->protocol, GetDlgCtrlID(window));
  return param && param->shape == ParamShape::Field ? param : nullptr;
}

// A field is judged when it is left, but the work runs in the next hooked field: WM_SETFOCUS
// carries the window losing focus in wParam. Leaving a field for a list or a button does not come
// through here, since those are not hooked.
LRESULT CALLBACK FormFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (ActiveConfigModel) SaveConfigFile(field, ConfigNames.CurrentConfigPath.c_str());
    const auto lost = reinterpret_cast<HWND>(wParam);
    if (const PageParam* param = KnownField(lost)) {
      MarkChangedControl(lost, param->record, FieldCompareFromFieldProc);
      // Sends the page the command of the parameter's own button, as if it had been clicked;
      // WriteOrigin takes the place of the button handle in lParam.
      if (AutoWriteMode && DeviceConnected() && CurrentPage)
        SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(param->buttonId, 0), WriteOrigin);
    }
  } else if (message == WM_KEYUP) {
    // A key-up goes to the window that has the focus by then, so after Tab the field just entered
    // is recorded, not the one left.
    HWND focus = GetFocus();
    if (const PageParam* param = KnownField(focus)) {
      LastEditedField = {focus, param->record, param->buttonId};
      FormOnShow->fieldKeyUp(focus, *param);
    }
  }
  return CallWindowProcW(PreviousFieldProc, field, message, wParam, lParam);
}

void SubclassFields(HWND page, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i) {
    if (!HasFieldProcedure(protocol.params[i])) continue;
    HWND field = GetDlgItem(page, protocol.params[i].controlId);
    if (!field) continue;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FormFieldProc)));
    // Two parameters may name the same control, which is then met already hooked. Keeping
    // FormFieldProc as the previous procedure would make it call itself without end.
    if (previous != FormFieldProc) PreviousFieldProc = previous;
  }
}

// Works during WM_DESTROY because a dialog gets that message before its child windows are
// destroyed. With no procedure stored there is nothing to put back.
void UnsubclassFields(HWND page, const PageProtocol& protocol) {
  if (!PreviousFieldProc) return;
  for (int i = 0; i < protocol.count; ++i)
    if (HasFieldProcedure(protocol.params[i]))
      if (HWND field = GetDlgItem(page, protocol.params[i].controlId))
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousFieldProc));
}

void FillValueLists(HWND page, const PageForm& form) {
  for (const ValueListItems& values : form.valueLists) {
    HWND list = GetDlgItem(page, values.listId);
    for (int i = 0; i < values.items.count; ++i) {
      const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(values.items.items[i]));
      // The item data is the position in the table. Loading selects by index, so these lists must
      // keep the order of insertion and not be sorted.
      SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
    }
  }
}

// The read buttons of measured values need the instrument (and the bus, which registration holds).
void EnableMeasuredValueButtons(HWND page, const PageProtocol& protocol, bool enable) {
  for (int i = 0; i < protocol.count; ++i)
    if (protocol.params[i].shape == ParamShape::MeasuredValue)
      EnableWindow(GetDlgItem(page, protocol.params[i].buttonId), enable);
}

void LoadForm(HWND page, const PageForm& form) {
  // Done before any control is filled, so that afterLoad finds the keys in step with the tables.
  // Text that does not start with a number gives 0.
  for (int record : form.keysRefreshedOnLoad) KeyParamCache[record] = std::atoi(WorkTable[record].value);
  const PageProtocol& protocol = form.protocol;
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    HWND control = GetDlgItem(page, param.controlId);
    // The value is used as an item index: "3" selects the fourth item, while "7" in a list of four
    // clears the selection.
    if (param.shape == ParamShape::List)
      SelectItemOrNothing(control, std::atoi(WorkTable[param.record].value));
    else if (ShownOnlyWhenRead(form, param))
      SetWindowTextW(control, L"");
    else
      SetWindowTextW(control, Cp1251ToWide(WorkTable[param.record].value).c_str());
    PaintStatusColour(control, ParamInfoTable[param.record].valueColour);
  }
  LoadAttributeLists(page, protocol);
  // Runs once the controls and attribute lists are loaded, so the page's rules act on what is now
  // shown. The cursor goes back to 1 after them.
  form.afterLoad(page);
  Request.CurrentParamIndex = 1;
}

void StoreForm(HWND page, const PageForm& form) {
  const PageProtocol& protocol = form.protocol;
  for (int i = 0; i < protocol.count; ++i) {
    const PageParam& param = protocol.params[i];
    // A parameter the program's template leaves out keeps its value.
    HWND control = GetDlgItem(page, param.controlId);
    if (!control) continue;
    // A field emptied at load, and not filled since, keeps the table's value (r.oUt of the
    // file must not become 0 by a page switch).
    if (ShownOnlyWhenRead(form, param) && GetWindowTextLengthW(control) == 0) continue;
    // Measured values match neither branch, so they are not stored from here even when the field
    // holds text.
    if (param.shape == ParamShape::Field) StoreFieldText(param, control);
    else if (param.shape == ParamShape::List) StoreListIndex(param, control);
  }
  StoreAttributeLists(page, protocol);
  Request.CurrentParamIndex = 1;
}

// The order matters: the form and window are known before anything can look them up, and the value
// lists are filled before the load, since an empty list could select nothing.
void CreateForm(HWND page, const PageForm& form) {
  FormOnShow = &form;
  FormPage = page;
  FillValueLists(page, form);
  CreateAttributeLists(page, form.protocol, form.attributeHeadingId);
  SubclassFields(page, form.protocol);
  if (!DeviceConnected() && form.measuredValuesNeedInstrument) EnableMeasuredValueButtons(page, form.protocol, false);
  BindPageProtocol(page, &form.protocol);
  SendMessageW(page, LoadPageMsg, 0, 0);
  // Comes after the load so that it has the last word over the page's rules, and applies even to
  // forms whose measured values need no instrument.
  if (IsRegistrationRunning()) EnableMeasuredValueButtons(page, form.protocol, false);
  MakePageTooltips(page);
}

void DestroyForm(HWND page, const PageForm& form) {
  UnsubclassFields(page, form.protocol);
  // The handle is about to become invalid; the record and button id stay.
  LastEditedField.control = nullptr;
  UnbindPageProtocol(page);
  // Clears the shared state only if it still belongs to this page, so the end of one page cannot
  // wipe out another's.
  if (FormPage == page) {
    FormPage = nullptr;
    FormOnShow = nullptr;
  }
}

// A dialog procedure's answer to an ordinary message reaches the sender through DWLP_MSGRESULT.
INT_PTR AnswerOne(HWND page) {
  SetWindowLongPtrW(page, DWLP_MSGRESULT, 1);
  return 1;
}

}  // namespace

INT_PTR PageFormMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CreateForm(page, form);
      return 1;
    case LoadPageMsg:
      LoadForm(page, form);
      return AnswerOne(page);
    case StorePageMsg:
      StoreForm(page, form);
      return AnswerOne(page);
    case WM_DESTROY:
      DestroyForm(page, form);
      return 0;
    default: {
      INT_PTR result = 0;
      // A 0 for an unhandled message leaves it to the default processing of dialogs.
      return HandlePageMessage(page, form.protocol, message, wParam, lParam, &result) ? result : 0;
    }
  }
}

// Forms are compared by address, so callers must pass the very object the page was created with;
// an equal copy finds nothing.
HWND FormControl(const PageForm& form, int id) {
  return FormOnShow == &form && FormPage ? GetDlgItem(FormPage, id) : nullptr;
}

HWND FormAttributeList(const PageForm& form, const PageParam& param, bool owner) {
  return FormOnShow == &form && FormPage ? AttributeList(FormPage, param, owner) : nullptr;
}

HWND AttributeListOnShow(int id) {
  if (!FormOnShow || !FormPage) return nullptr;
  bool owner = false;
  // The search also sets owner, which tells which of the parameter's two lists has this id.
  if (const PageParam* param = FindParamByAttrList(FormOnShow->protocol, id, &owner))
    return AttributeList(FormPage, *param, owner);
  return PageControlOnDemand(FormPage, id);
}

void SelectItemOrNothing(HWND list, int index) {
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  // Valid indexes run from 0 to count - 1, so index 4 of four items becomes -1, which clears the
  // selection.
  SendMessageW(list, CB_SETCURSEL, index >= 0 && index < count ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

void SwitchDependentParam(const PageForm& form, const PageParam& param, bool on) {
  EnableWindow(FormControl(form, param.buttonId), on);
  EnableWindow(FormControl(form, param.controlId), on);
  if (!on) {
    // A list only hidden needs none made.
    for (int id : {param.editAttrListId, param.ownerAttrListId})
      if (id) ShowWindow(FormControl(form, id), SW_HIDE);
    return;
  }
  // Other access levels change only the button and the value control. At the factory level the
  // lists are made here if the page left them out.
  if (Run.CurrentAccessLevel == FactoryLevel) {
    for (bool owner : {false, true})
      if (HWND list = FormAttributeList(form, param, owner)) ShowWindow(list, SW_SHOW);
  } else if (Run.CurrentAccessLevel == UserLevel) {
    HWND list = FormAttributeList(form, param, false);
    const int owner = std::atoi(WorkTable[param.record].owner);
    // Owner "1" enables and shows the edit list and "0" disables and hides it; another number
    // leaves it as it was. The owner list is not touched at this level.
    if (list && (owner == 1 || owner == 0)) {
      EnableWindow(list, owner == 1);
      ShowWindow(list, owner == 1 ? SW_SHOW : SW_HIDE);
    }
  }
}

void SwitchDependentRecord(const PageForm& form, int record, bool on) {
  if (const PageParam* param = FindParamByRecord(form.protocol, record)) SwitchDependentParam(form, *param, on);
}

const PageForm* PageFormOnShow() { return FormPage ? FormOnShow : nullptr; }

HWND ValueControlOnShow(int record) {
  const PageForm* form = PageFormOnShow();
  const PageParam* param = form ? FindParamByRecord(form->protocol, record) : nullptr;
  return param ? GetDlgItem(FormPage, param->controlId) : nullptr;
}

void SwitchRecordOnShow(int record, bool on) {
  if (const PageForm* form = PageFormOnShow()) SwitchDependentRecord(*form, record, on);
}

// Reaches the two windows directly instead of through SwitchDependentParam, so the access level is
// not consulted and no attribute list is made, shown or hidden.
void SwitchRecordPlainOnShow(int record, bool on) {
  const PageForm* form = PageFormOnShow();
  const PageParam* param = form ? FindParamByRecord(form->protocol, record) : nullptr;
  if (!param) return;
  EnableWindow(GetDlgItem(FormPage, param->buttonId), on);
  EnableWindow(GetDlgItem(FormPage, param->controlId), on);
}
