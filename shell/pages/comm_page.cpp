#include "shell/pages/comm_page.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "link/identification.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "shell/config/config_names.h"
#include "shell/network/network_adoption.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_steps.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"

std::atomic<bool> CommGroupWriteActive{false};

namespace {

constexpr DWORD kPauseBeforeApply = 28;
constexpr int kAddressCharacters = 4;
constexpr int kValueRefused = 6;

constexpr int kMinAnswerDelay = 1;
constexpr int kMaxAnswerDelay = 45;

const wchar_t* const kAddressLengthItems[] = {L"8 бит", L"11 бит"};
const wchar_t* const kBaudRateItems[] = {L"2.4", L"4.8", L"9.6", L"14.4", L"19.2", L"28.8", L"38.4", L"57.6", L"115.2"};
const ValueListItems kValueLists[] = {
    {IDC_COMM_ALEN_LIST, kAddressLengthItems},
    {IDC_COMM_BPS_LIST, kBaudRateItems},
};

bool AfterListChange(HWND page, const PageParam& param);
bool RefuseWrite(HWND page, const PageParam& param);
void AfterTransfer(HWND page, const PageParam* param, int record, int command);

// The page's table, made from the model's records once the link model is in force.
struct CommForm {
  PageParam params[4];
  PageProtocol protocol;
  PageForm form;

  explicit CommForm(const CommPageModel& model)
      : params{
            {IDC_COMM_ADDR, IDC_COMM_ADDR_FIELD, model.network.address, Model().noIndexTag, ParamShape::Field,
             IDC_COMM_ADDR_EDIT_ATTR, IDC_COMM_ADDR_OWNER_ATTR},
            {IDC_COMM_ALEN, IDC_COMM_ALEN_LIST, model.network.addressLength, Model().noIndexTag, ParamShape::List,
             IDC_COMM_ALEN_EDIT_ATTR, IDC_COMM_ALEN_OWNER_ATTR},
            {IDC_COMM_BPS, IDC_COMM_BPS_LIST, model.network.baudRate, Model().noIndexTag, ParamShape::List,
             IDC_COMM_BPS_EDIT_ATTR, IDC_COMM_BPS_OWNER_ATTR},
            {IDC_COMM_RSDL, IDC_COMM_RSDL_FIELD, model.answerDelayRecord, Model().noIndexTag, ParamShape::Field,
             IDC_COMM_RSDL_EDIT_ATTR, IDC_COMM_RSDL_OWNER_ATTR, false, false, true, kMinAnswerDelay,
             kMaxAnswerDelay},
        },
        protocol{params, 4, AfterTransfer, AfterListChange, KeepOrigin, RefuseWrite, NoWriteBar,
                 model.ownerListsColoured},
        form{protocol, kValueLists, IDC_COMM_ATTR_HEADING, {}, {}, NoPageRule, NoFieldCheck} {}
  CommForm(const CommForm&) = delete;
  CommForm& operator=(const CommForm&) = delete;
};

// The Comm page of the running model: bound when its page is made (one model per program).
const CommPageModel* Comm = nullptr;
std::unique_ptr<CommForm> CommTable;

const PageForm& BindComm(const CommPageModel& model) {
  if (Comm != &model || !CommTable) {
    CommTable = std::make_unique<CommForm>(model);
    Comm = &model;
  }
  return CommTable->form;
}

// What the instrument made of the writes of the group write in hand (user-interface thread).
NetworkWrites GroupWrites;

// The up-down range follows the address length chosen (0 8-bit, 1 11-bit); another leaves it.
void SetAddressRange(HWND page, int addressLength) {
  if (addressLength != Address8Bit && addressLength != Address11Bit) return;
  const unsigned high = addressLength == Address11Bit ? Comm->network.highestAddress : kMax8BitAddress;
  SendDlgItemMessageW(page, IDC_COMM_ADDR_SPIN, UDM_SETRANGE32, 0, static_cast<LPARAM>(high));
}

int SelectedAddressLength(HWND page) {
  HWND list = GetDlgItem(page, IDC_COMM_ALEN_LIST);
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
  GetDlgItemTextW(page, IDC_COMM_ADDR_FIELD, text, kAddressCharacters + 1);
  const std::wstring refusal = NetworkAddressRefusal(std::wcstoul(text, nullptr, 10), Address8Bit, Comm->network.highestAddress);
  if (refusal.empty()) return true;
  ParamStatusTable[record][ValueSide] = kValueRefused;
  Host().ShowBox(page, refusal.c_str(), ErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
  return false;
}

void CreateAddressSpin(HWND page) {
  HWND field = GetDlgItem(page, IDC_COMM_ADDR_FIELD);
  SendMessageW(field, EM_LIMITTEXT, kAddressCharacters, 0);
  SendDlgItemMessageW(page, IDC_COMM_ADDR_SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  SetAddressRange(page, SelectedAddressLength(page));
  CommAddressFieldId = IDC_COMM_ADDR_FIELD;
}

// The up-down control moved the address: the field is the one being edited.
void AddressSpun(HWND page) {
  HWND field = GetDlgItem(page, IDC_COMM_ADDR_FIELD);
  SetFocus(field);
  LastEditedField = {field, Comm->network.address, IDC_COMM_ADDR};
}

// A click on the page while the address field has the focus judges the field (the up-down
// control leaves it there).
void PageClicked(HWND page) {
  HWND field = GetDlgItem(page, IDC_COMM_ADDR_FIELD);
  if (GetFocus() != field) return;
  MarkChangedControl(field, Comm->network.address, FieldCompareFromFieldProc);
  AutoWriteParam(page, CommTable->params[0]);
}

void ApplyAndFollow(HWND owner, const NetworkWrites& writes, DWORD pause) {
  Sleep(pause);
  SendApplyCommand(owner);
  AdoptNetworkSettings(owner, writes, false, Comm->network);
}

bool AfterListChange(HWND page, const PageParam& param) {
  return Comm && param.record == Comm->network.addressLength ? AddressLengthChosen(page) : true;
}

// The answer delay: a whole number within its range. Every write: the address must fit its
// length; a group write it refuses goes no further (no APLY, nothing adopted).
bool RefuseWrite(HWND page, const PageParam& param) {
  if (!Comm) return false;
  if (param.record == Comm->answerDelayRecord && (RejectNonIntegerValue() != 0 || RefuseOutOfRange(page, param)))
    return true;
  if (ValidateNetworkAddress(page, Comm->network)) return false;
  if (WorkerSlotBusy()) StopWorker();
  CommGroupWriteActive = false;
  return true;
}

// After a write: the group notes what became of it; a single write while connected is followed
// by APLY, and the program follows the written value unless the instrument refused it. The
// write's colour tells: an error reply, a reply that failed its checks and a refusal before
// sending leave ErrorColour, an unanswered write NoAnswerColour.
void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  if (command != WriteParamCommand || !Comm) return;
  const NetworkWrites::State state =
      ParamInfoTable[record].valueColour == ErrorColour ? NetworkWrites::Refused : NetworkWrites::Sent;
  if (CommGroupWriteActive) {
    GroupWrites.Mark(record, state, Comm->network);
    return;
  }
  if (!DeviceConnected()) return;
  NetworkWrites written;
  written.Mark(record, state, Comm->network);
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

const int kCommButtons[] = {IDC_COMM_ADDR, IDC_COMM_ALEN, IDC_COMM_BPS, IDC_COMM_RSDL};

void AddParamCommands(StepList& run) {
  for (int button : kCommButtons) run.Add(CommandStep(button));
}

}  // namespace

DWORD RunCommPageRead(int pageType, LPVOID workerOperation) {
  StepList run;
  AddParamCommands(run);
  run.Add(MarkReadStep(pageType));
  run.Add(CallStep(ApplyPageAccessLevel));
  return RunPageSteps(run.Run(), workerOperation);
}

DWORD RunCommGroupWrite(LPVOID workerOperation) {
  StepList run;
  run.Add(CallStep(BeginCommGroupWrite));
  AddParamCommands(run);
  run.Add(CallStep(FinishCommGroupWrite));
  const DWORD result = RunPageSteps(run.Run(kCommGroupPauseMs), workerOperation);
  // A group write stopped before its end leaves the page's single writes as they were.
  CommGroupWriteActive = false;
  return result;
}

INT_PTR CommPageMessage(HWND page, const CommPageModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR result = PageFormMessage(page, BindComm(model), message, wParam, lParam);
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
