// Page Comm: the instrument's RS-485 parameters on the shared Comm page (shell/comm_page.h), and
// its read and write-group runs. The VKD742 sends APLY only after a write the instrument took.
#include <windows.h>

#include <iterator>

#include "page_ids.h"
#include "shell/comm_page.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

// Bounds of the answer delay, carried by its row in kCommParams alone; the address and the two
// lists give no range there.
constexpr int kMinAnswerDelay = 1;
constexpr int kMaxAnswerDelay = 45;
// The largest number 11 bits can hold: 2^11 - 1 = 2047.
constexpr unsigned kHighest11BitAddress = 2047;

constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;

// All four rows use kNoIndexTag because the network parameters belong to the instrument, not to
// one channel. The answer delay row goes on past its attributes: no comma-to-point conversion, no
// exemption from parking, then its range of 1 to 45.
const PageParam kCommParams[] = {
    {IDC_COMM_ADDR, IDC_COMM_ADDR_FIELD, kAddress, kNoIndexTag, F, IDC_COMM_ADDR_EDIT_ATTR, IDC_COMM_ADDR_OWNER_ATTR},
    {IDC_COMM_ALEN, IDC_COMM_ALEN_LIST, kAddressLength, kNoIndexTag, L, IDC_COMM_ALEN_EDIT_ATTR,
     IDC_COMM_ALEN_OWNER_ATTR},
    {IDC_COMM_BPS, IDC_COMM_BPS_LIST, kBaudRate, kNoIndexTag, L, IDC_COMM_BPS_EDIT_ATTR, IDC_COMM_BPS_OWNER_ATTR},
    {IDC_COMM_RSDL, IDC_COMM_RSDL_FIELD, kAnswerDelay, kNoIndexTag, F, IDC_COMM_RSDL_EDIT_ATTR,
     IDC_COMM_RSDL_OWNER_ATTR, false, false, true, kMinAnswerDelay, kMaxAnswerDelay},
};

// Nothing here pairs a text with an instrument value, so changing the order of these lists needs
// care.
const wchar_t* const kAddressLengthItems[] = {L"8 бит", L"11 бит"};
const wchar_t* const kBaudRateItems[] = {L"2.4", L"4.8", L"9.6", L"14.4", L"19.2", L"28.8", L"38.4", L"57.6", L"115.2"};
const ValueListItems kValueLists[] = {
    {IDC_COMM_ALEN_LIST, kAddressLengthItems},
    {IDC_COMM_BPS_LIST, kBaudRateItems},
};

// The slot given KeepOrigin is the one where the LvoP page may turn a write into a read.
const PageProtocol kCommProtocol{kCommParams,         static_cast<int>(std::size(kCommParams)), CommAfterTransfer,
                                 CommAfterListChange, KeepOrigin,                               CommRefuseWrite};

const PageForm kCommForm{kCommProtocol, kValueLists,  IDC_COMM_ATTR_HEADING,        {}, {}, NoPageRule,
                         NoFieldCheck,  BlankAttributeList::KeepsText};

// Comes last because it is built from the form, the form from the protocol and the protocol from
// the parameter table. The dialog and both worker runs take this one object, so a change to the
// tables reaches all three.
const CommPageModel kCommPage{kCommForm,          NetworkRecords{kAddress, kAddressLength, kBaudRate},
                              kAnswerDelay,       IDC_COMM_ADDR,
                              IDC_COMM_ADDR_FIELD, IDC_COMM_ADDR_SPIN,
                              IDC_COMM_ALEN_LIST, kHighest11BitAddress,
                              true};

}  // namespace

INT_PTR CALLBACK CommPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return CommPageMessage(page, kCommPage, message, wParam, lParam);
}

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) {
  return RunCommPageRead(kCommPage, kCommPageType, workerOperation);
}

DWORD WINAPI CommWriteGroupThread(LPVOID workerOperation) { return RunCommGroupWrite(kCommPage, workerOperation); }

}  // namespace vkd742
