#include "shell/comm_page.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/identification.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "shell/config_names.h"
#include "shell/network_adoption.h"
#include "shell/page_host.h"
#include "shell/page_steps.h"
#include "shell/value_fields.h"
#include "shell/worker_slot.h"

std::atomic<bool> CommGroupWriteActive{false};

namespace {

constexpr DWORD kPauseBeforeApply = 28;
constexpr int kAddressCharacters = 4;
constexpr int kValueRefused = 6;

// The Comm page of the running model: bound when its page is made (one model per program).
const CommPageModel* Comm = nullptr;

// What the instrument made of the writes of the group write in hand (user-interface thread).
NetworkWrites GroupWrites;

// The up-down range follows the address length chosen (0 8-bit, 1 11-bit); another leaves it.
void SetAddressRange(HWND page, int addressLength) {
  if (addressLength != Address8Bit && addressLength != Address11Bit) return;
  const unsigned high = addressLength == Address11Bit ? Comm->highestAddress : kMax8BitAddress;
  SendDlgItemMessageW(page, Comm->addressSpinId, UDM_SETRANGE32, 0, static_cast<LPARAM>(high));
}

int SelectedAddressLength(HWND page) {
  HWND list = GetDlgItem(page, Comm->addressLengthListId);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// A.LEn chosen: the address field must fit an 8-bit length before A.LEn is written.
bool AddressLengthChosen(HWND page) {
  const int record = Comm->network.addressLength;
  const int length = SelectedAddressLength(page);
  SetAddressRange(page, length);
  Request.CurrentParamIndex = record;
  std::snprintf(WorkTable[record].value, sizeof WorkTable[record].value, "%d", length);
  if (length != Address8Bit) return true;

  wchar_t text[kAddressCharacters + 1] = L"";
  GetDlgItemTextW(page, Comm->addressFieldId, text, kAddressCharacters + 1);
  const std::wstring refusal = NetworkAddressRefusal(std::wcstoul(text, nullptr, 10), Address8Bit);
  if (refusal.empty()) return true;
  ParamStatusTable[record][ValueSide] = kValueRefused;
  Host().ShowBox(page, refusal.c_str(), ErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
  return false;
}

void CreateAddressSpin(HWND page) {
  HWND field = GetDlgItem(page, Comm->addressFieldId);
  SendMessageW(field, EM_LIMITTEXT, kAddressCharacters, 0);
  SendDlgItemMessageW(page, Comm->addressSpinId, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  SetAddressRange(page, SelectedAddressLength(page));
  CommAddressFieldId = Comm->addressFieldId;
}

// The up-down control moved the address: the field is the one being edited.
void AddressSpun(HWND page) {
  HWND field = GetDlgItem(page, Comm->addressFieldId);
  SetFocus(field);
  LastEditedField = {field, Comm->network.address, Comm->addressButtonId};
}

// A click on the page while the address field has the focus judges the field (the up-down
// control leaves it there).
void PageClicked(HWND page) {
  HWND field = GetDlgItem(page, Comm->addressFieldId);
  if (GetFocus() != field) return;
  MarkChangedControl(field, Comm->network.address, FieldCompareFromFieldProc);
  if (const PageParam* param = FindParamByButton(Comm->form.protocol, Comm->addressButtonId))
    AutoWriteParam(page, *param);
}

void ApplyAndFollow(HWND owner, const NetworkWrites& writes, DWORD pause) {
  if (Comm->applyOnlyAfterAcceptedWrite && !writes.anyAccepted) return;
  Sleep(pause);
  SendApplyCommand(owner);
  AdoptNetworkSettings(owner, writes, false, Comm->network);
}

}  // namespace

bool CommAfterListChange(HWND page, const PageParam& param) {
  return Comm && param.record == Comm->network.addressLength ? AddressLengthChosen(page) : true;
}

// The answer delay: a whole number within its range. Every write: the address must fit its
// length; a group write it refuses goes no further (no APLY, nothing adopted).
bool CommRefuseWrite(HWND page, const PageParam& param) {
  if (!Comm) return false;
  if (param.record == Comm->answerDelayRecord && (RejectNonIntegerValue() != 0 || RefuseOutOfRange(page, param)))
    return true;
  if (ValidateNetworkAddress(page, Comm->network)) return false;
  if (WorkerSlotBusy()) StopWorker();
  CommGroupWriteActive = false;
  return true;
}

// After a write: the group notes what the instrument took; a single write while connected is
// followed by APLY and the program follows what the instrument took.
void CommAfterTransfer(HWND page, const PageParam*, int record, int command) {
  if (command != WriteParamCommand || !Comm) return;
  const int result = ParamInfoTable[record].valueColour == WrittenColour ? 0 : 1;
  if (CommGroupWriteActive) {
    GroupWrites.Note(record, result, Comm->network);
    return;
  }
  if (!DeviceConnected()) return;
  NetworkWrites written;
  written.Note(record, result, Comm->network);
  ApplyAndFollow(page, written, kPauseBeforeApply);
}

void BeginCommGroupWrite() {
  GroupWrites = NetworkWrites{};
  CommGroupWriteActive = true;
}

void FinishCommGroupWrite() {
  CommGroupWriteActive = false;
  if (!DeviceConnected() || !Comm) return;
  ApplyAndFollow(CurrentPage, GroupWrites, kCommGroupPauseMs);
}

namespace {

void AddParamCommands(StepList& run, const PageProtocol& protocol) {
  for (int i = 0; i < protocol.count; ++i) run.Add(CommandStep(protocol.params[i].buttonId));
}

}  // namespace

DWORD RunCommPageRead(const CommPageModel& model, int pageType, LPVOID workerOperation) {
  StepList run;
  AddParamCommands(run, model.form.protocol);
  run.Add(MarkReadStep(pageType));
  run.Add(CallStep(ApplyPageAccessLevel));
  return RunPageSteps(run.Run(), workerOperation);
}

DWORD RunCommGroupWrite(const CommPageModel& model, LPVOID workerOperation) {
  StepList run;
  run.Add(CallStep(BeginCommGroupWrite));
  AddParamCommands(run, model.form.protocol);
  run.Add(CallStep(FinishCommGroupWrite));
  const DWORD result = RunPageSteps(run.Run(kCommGroupPauseMs), workerOperation);
  // A group write stopped before its end leaves the page's single writes as they were.
  CommGroupWriteActive = false;
  return result;
}

INT_PTR CommPageMessage(HWND page, const CommPageModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  Comm = &model;
  const INT_PTR result = PageFormMessage(page, model.form, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      CreateAddressSpin(page);
      break;
    case StorePageMsg:
      SetRtsHoldDelay(std::atoi(WorkTable[model.answerDelayRecord].value));
      break;
    case WM_DESTROY:
      CommAddressFieldId = 0;
      break;
    case WM_VSCROLL:
      AddressSpun(page);
      return 1;
    case WM_LBUTTONUP:
      PageClicked(page);
      return 1;
    default:
      break;
  }
  return result;
}
