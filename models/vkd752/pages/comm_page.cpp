// Page Comm: the instrument's RS-485 parameters. Every write first checks the address against
// the address length; a single write is followed by APLY, and the program follows the
// instrument to the address, address length or baud rate it took. Storing the page sets the
// RTS hold delay from rSdL.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "link/identification.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/config_names.h"
#include "shell/network_address.h"
#include "shell/network_adoption.h"
#include "shell/page_form.h"
#include "shell/value_fields.h"
#include "shell/worker_slot.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {

std::atomic<bool> CommGroupWriteActive{false};

namespace {

enum CommRecord : int { kAddress = 43, kAddressLength = 44, kBaudRate = 45 };

constexpr DWORD kPauseBeforeApply = 28;
constexpr int kAddressCharacters = 4;
constexpr int kMinAnswerDelay = 1;
constexpr int kMaxAnswerDelay = 45;
constexpr int kValueRefused = 6;

constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;

const PageParam kCommParams[] = {
    {IDC_COMM_ADDR, IDC_COMM_ADDR_FIELD, kAddress, kNoIndexTag, F, IDC_COMM_ADDR_EDIT_ATTR, IDC_COMM_ADDR_OWNER_ATTR},
    {IDC_COMM_ALEN, IDC_COMM_ALEN_LIST, kAddressLength, kNoIndexTag, L, IDC_COMM_ALEN_EDIT_ATTR,
     IDC_COMM_ALEN_OWNER_ATTR},
    {IDC_COMM_BPS, IDC_COMM_BPS_LIST, kBaudRate, kNoIndexTag, L, IDC_COMM_BPS_EDIT_ATTR, IDC_COMM_BPS_OWNER_ATTR},
    {IDC_COMM_RSDL, IDC_COMM_RSDL_FIELD, kAnswerDelay, kNoIndexTag, F, IDC_COMM_RSDL_EDIT_ATTR,
     IDC_COMM_RSDL_OWNER_ATTR, false, false, true, kMinAnswerDelay, kMaxAnswerDelay},
};

const wchar_t* const kAddressLengthItems[] = {L"8 бит", L"11 бит"};
const wchar_t* const kBaudRateItems[] = {L"2.4", L"4.8", L"9.6", L"14.4", L"19.2", L"28.8", L"38.4", L"57.6", L"115.2"};
const ValueListItems kValueLists[] = {
    {IDC_COMM_ALEN_LIST, kAddressLengthItems},
    {IDC_COMM_BPS_LIST, kBaudRateItems},
};

// What the instrument made of the writes of the group write in hand (user-interface thread).
NetworkWrites GroupWrites;

const PageParam& AddressParam() { return kCommParams[0]; }

// The up-down range follows the address length chosen (0 8-bit, 1 11-bit); another leaves it.
void SetAddressRange(HWND page, int addressLength) {
  if (addressLength != Address8Bit && addressLength != Address11Bit) return;
  const unsigned high = addressLength == Address11Bit ? kMaxInstrumentAddress : kMax8BitAddress;
  SendDlgItemMessageW(page, IDC_COMM_ADDR_SPIN, UDM_SETRANGE32, 0, static_cast<LPARAM>(high));
}

int SelectedAddressLength(HWND page) {
  HWND list = GetDlgItem(page, IDC_COMM_ALEN_LIST);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// A.LEn chosen: the address field must fit an 8-bit length before A.LEn is written.
bool AddressLengthChosen(HWND page) {
  const int length = SelectedAddressLength(page);
  SetAddressRange(page, length);
  Request.CurrentParamIndex = kAddressLength;
  std::snprintf(WorkTable[kAddressLength].value, sizeof WorkTable[kAddressLength].value, "%d", length);
  if (length != Address8Bit) return true;

  wchar_t text[kAddressCharacters + 1] = L"";
  GetDlgItemTextW(page, IDC_COMM_ADDR_FIELD, text, kAddressCharacters + 1);
  const std::wstring refusal = NetworkAddressRefusal(std::wcstoul(text, nullptr, 10), Address8Bit);
  if (refusal.empty()) return true;
  ParamStatusTable[kAddressLength][ValueSide] = kValueRefused;
  Host().ShowBox(page, refusal.c_str(), ErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
  return false;
}

bool AfterListChange(HWND page, const PageParam& param) {
  return param.record == kAddressLength ? AddressLengthChosen(page) : true;
}

// rSdL: a whole number within 1..45. Every write: the address must fit its length; a group
// write it refuses goes no further (no APLY, nothing adopted).
bool RefuseWrite(HWND page, const PageParam& param) {
  if (param.record == kAnswerDelay && (RejectNonIntegerValue() != 0 || RefuseOutOfRange(page, param))) return true;
  if (ValidateNetworkAddress(page)) return false;
  if (WorkerSlotBusy()) StopWorker();
  CommGroupWriteActive = false;
  return true;
}

// After a write: the group notes what the instrument took; a single write while connected is
// followed by APLY and the program follows what the instrument took.
void AfterTransfer(HWND page, const PageParam*, int record, int command) {
  if (command != WriteParamCommand) return;
  const int result = ParamInfoTable[record].valueColour == WrittenColour ? 0 : 1;
  if (CommGroupWriteActive) {
    GroupWrites.Note(record, result);
    return;
  }
  if (!DeviceConnected()) return;
  Sleep(kPauseBeforeApply);
  SendApplyCommand(page);
  NetworkWrites written;
  written.Note(record, result);
  AdoptNetworkSettings(page, written, false);
}

const PageProtocol kCommProtocol{kCommParams,  static_cast<int>(std::size(kCommParams)), AfterTransfer,
                                 AfterListChange, KeepOrigin, RefuseWrite};

const PageForm kCommForm{kCommProtocol, kValueLists, IDC_COMM_ATTR_HEADING, {}, {}};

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
  LastEditedField = {field, kAddress, IDC_COMM_ADDR};
}

// A click on the page while the address field has the focus judges the field (the up-down
// control leaves it there).
void PageClicked(HWND page) {
  HWND field = GetDlgItem(page, IDC_COMM_ADDR_FIELD);
  if (GetFocus() != field) return;
  MarkChangedControl(field, kAddress, FieldCompareFromFieldProc);
  AutoWriteParam(page, AddressParam());
}

}  // namespace

void BeginCommGroupWrite() {
  GroupWrites = NetworkWrites{};
  CommGroupWriteActive = true;
}

void FinishCommGroupWrite() {
  CommGroupWriteActive = false;
  if (!DeviceConnected()) return;
  Sleep(kCommGroupPauseMs);
  SendApplyCommand(CurrentPage);
  AdoptNetworkSettings(CurrentPage, GroupWrites, false);
}

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR result = PageFormMessage(page, kCommForm, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      CreateAddressSpin(page);
      break;
    case StorePageMsg:
      SetRtsHoldDelay(std::atoi(WorkTable[kAnswerDelay].value));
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

}  // namespace vkd752
