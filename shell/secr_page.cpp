/*
 * Runs the secrecy page: its colours, its input rules and the step lists of its read and write
 * threads. The read and the group write queue the same rows; the read then adds the steps that
 * mark the page and apply the access level. Choosing the record edPtRecord applies the level
 * directly, without a transfer.
 */
#include "shell/secr_page.h"

#include <cstdlib>

#include "link/link_model.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "shell/page_steps.h"
#include "shell/value_fields.h"

namespace {

// A COLORREF holds blue in its high byte, so this is blue 0xB0 with no green or red.
constexpr COLORREF kStaticTextColour = 0xB00000;

void AddOfferedRows(StepList& run, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i)
    if (protocol.params[i].editAttrListId) run.Add(CommandStep(protocol.params[i].buttonId));
}

}  // namespace

bool SecrRefuseFraction(HWND, const PageParam& param) {
  return param.shape == ParamShape::Field && RejectNonIntegerValue() != 0;
}

bool SecrAfterListChange(HWND page, const PageParam& param) {
  // Other lists need nothing more here and are simply accepted.
  if (param.record != Model().edPtRecord) return true;
  HWND list = GetDlgItem(page, param.controlId);
  // The level below is read back from the working table, so the choice has to be stored first.
  StoreListIndex(param, list);
  SetSavedSelection(param.record, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
  // Only a stored 1 gives the user level; atoi turns text without a number into 0, the operator
  // level.
  Run.CurrentAccessLevel = std::atoi(WorkTable[param.record].value) == 1 ? UserLevel : OperatorLevel;
  ApplyPageAccessLevel();
  return true;
}

INT_PTR SecrPageMessage(HWND page, const PageForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
      // The plain brush stands in while the error brush does not exist.
      return reinterpret_cast<INT_PTR>(PageBrushes[ErrorBrush] ? PageBrushes[ErrorBrush] : PlainPageBrush());
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wParam), kStaticTextColour);
      return reinterpret_cast<INT_PTR>(PlainPageBrush());
    default:
      return PageFormMessage(page, form, message, wParam, lParam);
  }
}

DWORD RunSecrPageRead(const PageForm& form, int pageType, LPVOID workerOperation) {
  StepList run;
  AddOfferedRows(run, form.protocol);
  run.Add(MarkReadStep(pageType));
  // Queued last, so that the level follows the values just read.
  run.Add(CallStep(ApplyPageAccessLevel));
  return RunPageSteps(run.Run(), workerOperation);
}

DWORD RunSecrGroupWrite(const PageForm& form, LPVOID workerOperation) {
  StepList run;
  AddOfferedRows(run, form.protocol);
  return RunPageSteps(run.Run(), workerOperation);
}
