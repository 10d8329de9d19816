/*
 * Serves a page whose rows come from a SecrPageModel, and supplies the bodies of its read and
 * write threads. Two colour messages are answered directly; the others go to PageFormMessage with
 * the form that BindSecr builds and keeps for the current model. The threads take their rows from
 * that same binding, so a message that binds the model has to come before a run.
 */
#include "shell/pages/secr_page.h"

#include <cstdlib>
#include <memory>

#include "link/link_model.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"
#include "shell/pages/value_fields.h"

namespace {

// A COLORREF is 0x00BBGGRR, so this is blue 176 with no red or green.
constexpr COLORREF kStaticTextColour = 0xB00000;

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
// An entry's place is its index, 0 for oFF and 1 for on; AfterListChange gives the user level for
// a stored 1.
const ValueListItems kValueLists[] = {{IDC_SECR_EDPT_LIST, kOffOnItems}};

// EdPt chosen: the access level follows at once, before anything is written.
bool AfterListChange(HWND page, const PageParam& param) {
  if (param.controlId != IDC_SECR_EDPT_LIST) return true;
  HWND list = GetDlgItem(page, param.controlId);
  StoreListIndex(param, list);
  SetSavedSelection(param.record, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
  // Read after the store above, so that the new choice counts. Text that does not start with the
  // number 1, empty text included, gives the operator level.
  Run.CurrentAccessLevel = std::atoi(WorkTable[param.record].value) == 1 ? UserLevel : OperatorLevel;
  ApplyPageAccessLevel();
  return true;
}

// The page's table, made from the model's records once the link model is in force: the rows
// the model has, in the page's order.
struct SecrForm {
  PageParam params[5];
  int count = 0;
  PageProtocol protocol;
  PageForm form;

  // The protection levels are whole numbers.
  explicit SecrForm(const SecrPageModel& model)
      : protocol{params, 0, NoFollowUp, AfterListChange, KeepOrigin, RefuseFractionInAnyField},
        form{protocol, kValueLists, IDC_SECR_ATTR_HEADING, {}, {}, NoPageRule, NoFieldCheck} {
    const PageParam rows[] = {
        {IDC_SECR_EDPT, IDC_SECR_EDPT_LIST, model.protection, Model().noIndexTag, ParamShape::List,
         IDC_SECR_EDPT_EDIT_ATTR, IDC_SECR_EDPT_OWNER_ATTR},
        {IDC_SECR_OAPT, IDC_SECR_OAPT_FIELD, model.viewProtection, Model().noIndexTag, ParamShape::Field,
         IDC_SECR_OAPT_EDIT_ATTR, IDC_SECR_OAPT_OWNER_ATTR},
        {IDC_SECR_WTPT, IDC_SECR_WTPT_FIELD, model.changeProtection, Model().noIndexTag, ParamShape::Field,
         IDC_SECR_WTPT_EDIT_ATTR, IDC_SECR_WTPT_OWNER_ATTR},
        // Never offered to the user (their rows are hidden), but loaded and stored with the page.
        {IDC_SECR_MSTR, IDC_SECR_MSTR_FIELD, model.master, Model().noIndexTag, ParamShape::Field},
        {IDC_SECR_ATTR, IDC_SECR_ATTR_FIELD, model.attr, Model().noIndexTag, ParamShape::Field},
    };
    // Kept rows close up: with viewProtection 0 the other four fill params[0] to params[3] and
    // count ends at 4.
    for (const PageParam& row : rows)
      if (row.record != 0) params[count++] = row;
    protocol.count = count;
  }
  // The protocol is given this object's own params, so a copy would go on using the rows of the
  // object it came from.
  SecrForm(const SecrForm&) = delete;
  SecrForm& operator=(const SecrForm&) = delete;
};

const SecrPageModel* Secr = nullptr;
std::unique_ptr<SecrForm> SecrTable;

// Models are told apart by address, not content, and the pointer is kept, so a model must outlive
// its binding. Binding another model destroys the form returned earlier.
const PageForm& BindSecr(const SecrPageModel& model) {
  if (Secr != &model || !SecrTable) {
    SecrTable = std::make_unique<SecrForm>(model);
    Secr = &model;
  }
  return SecrTable->form;
}

void AddOfferedRows(StepList& run) {
  // With no model bound yet the run gets no commands.
  if (!Secr) return;
  const struct {
    int button;
    int record;
  } offered[] = {{IDC_SECR_EDPT, Secr->protection},
                 {IDC_SECR_OAPT, Secr->viewProtection},
                 {IDC_SECR_WTPT, Secr->changeProtection}};
  for (const auto& row : offered)
    if (row.record != 0) run.Add(CommandStep(row.button));
}

}  // namespace

INT_PTR SecrPageMessage(HWND page, const SecrPageModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(PageBrushes[ErrorBrush] ? PageBrushes[ErrorBrush] : PlainPageBrush());
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wParam), kStaticTextColour);
      return reinterpret_cast<INT_PTR>(PlainPageBrush());
    default:
      return PageFormMessage(page, BindSecr(model), message, wParam, lParam);
  }
}

DWORD RunSecrPageRead(int pageType, LPVOID workerOperation) {
  StepList run;
  AddOfferedRows(run);
  // This and the next are not final steps, so a stopped run neither marks the page read nor
  // applies the level.
  run.Add(MarkReadStep(pageType));
  run.Add(CallStep(ApplyPageAccessLevel));
  return RunPageSteps(run.Run(), workerOperation);
}

DWORD RunSecrGroupWrite(LPVOID workerOperation) {
  StepList run;
  AddOfferedRows(run);
  return RunPageSteps(run.Run(), workerOperation);
}
