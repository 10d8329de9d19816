/*
 * Edits the link settings in a modal dialog and, with an instrument connected, writes address,
 * address length and baud rate to it. InitDialog fills the controls from Network(); OK runs Apply,
 * which puts those three values either into Network() or into the pending fields of
 * LiveConfigHeader, checks the addresses, saves the configuration and opens the port.
 * WritePendingNetworkSettings then sends the pending values while the program still uses the old
 * ones, and switches over afterwards. A failed check, save or port opening returns before the
 * dialog is closed with IDOK.
 */
#include "shell/network/network_settings_dialog.h"

#include <commctrl.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "link/frame_codec.h"
#include "link/identification.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "link/window_utils.h"
#include "shell/network/baud_rates.h"
#include "shell/bulk/bulk_model.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/app/main_window_state.h"
#include "shell/network/network_address.h"
#include "shell/network/network_adoption.h"
#include "shell/network/network_settings_ids.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/worker_slot.h"

namespace {

constexpr int kPortCount = 32;
// Each rate offered here must also be known to BaudRateListIndex, or PendingText finds no index to
// write for it.
constexpr int kBaudRates[] = {2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
constexpr const wchar_t* kConverters[] = {L"Авто", L"QL5"};
constexpr const wchar_t* kAddressLengths[] = {L"8 бит", L"11 бит"};
// Four characters are enough for 2047 but also admit 9999 or -1, so the length limit does not
// replace the address check.
constexpr int kAddressCharacters = 4;
constexpr DWORD kPauseBeforeApply = 28;
constexpr wchar_t kFrameNotFormed[] = L"Failed to form parcel to send.  ";

// The model named in the caption by the loader's instrument-type row.
const wchar_t* CaptionModel(int instrumentType) {
  switch (instrumentType) {
    case 0: case 1: case 9: return L"VKD740";
    case 2: case 3: case 10: return L"VKD741";
    case 4: case 5: case 6: return L"VKD742";
    case 7: case 11: return L"VKD640";
    case 8: return L"VKD750";
    case 12: return L"VKD752";
    default: return nullptr;
  }
}

void AddItem(HWND list, const wchar_t* text, LPARAM data) {
  // The returned index is used because a sorted list may insert the item anywhere. The value
  // travels as item data, which SelectedData reads back.
  const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

int SelectedData(HWND dialog, int id, int fallback) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, and the fallback then keeps the caller's
  // value. A stored port 40, for example, selects nothing in a list of 32 and stays 40 after OK.
  return index < 0 ? fallback : static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

int SelectedLength(HWND dialog) { return SelectedData(dialog, IDC_NET_ADDRESS_LENGTH, Address8Bit); }

unsigned HighestAddress() { return ActiveBulkModel().network.highestAddress; }

std::wstring AddressRefusal(unsigned long address, int addressLength) {
  return NetworkAddressRefusal(address, addressLength, HighestAddress());
}

// The range limits the spin control's arrows only; typed text can still exceed it, which is why
// the field is checked separately.
void SetAddressRange(HWND dialog, int addressLength) {
  const unsigned high = addressLength == Address11Bit ? HighestAddress() : kMax8BitAddress;
  SendDlgItemMessageW(dialog, IDC_NET_ADDRESS_SPIN, UDM_SETRANGE32, 0, static_cast<LPARAM>(high));
}

// The field's number as the check reads it: at most four characters, a negative text wraps.
unsigned long FieldAddress(HWND dialog) {
  wchar_t text[kAddressCharacters + 1] = L"";
  GetDlgItemTextW(dialog, IDC_NET_ADDRESS, text, kAddressCharacters + 1);
  // Empty text reads as 0, and "-1" as 4294967295.
  return std::wcstoul(text, nullptr, 10);
}

int Warn(HWND dialog, const std::wstring& text) {
  return MessageBoxW(dialog, text.c_str(), ErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
}

void InitDialog(HWND dialog) {
  const NetworkSettings& net = Network();
  HWND ports = GetDlgItem(dialog, IDC_NET_PORT);
  for (int port = 1; port <= kPortCount; ++port) AddItem(ports, (L"COM" + std::to_wstring(port)).c_str(), port);
  // The list starts at COM1, so the position is one less than the port number, while the item data
  // is the number itself.
  SendMessageW(ports, CB_SETCURSEL, static_cast<WPARAM>(net.port - 1), 0);

  HWND rates = GetDlgItem(dialog, IDC_NET_BAUD);
  for (int rate : kBaudRates) AddItem(rates, std::to_wstring(rate).c_str(), rate);
  // The search compares leading text, which is enough because no listed rate begins with another
  // one.
  SendMessageW(rates, CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(std::to_wstring(net.baudRate).c_str()));

  HWND converters = GetDlgItem(dialog, IDC_NET_CONVERTER);
  for (int i = 0; i < static_cast<int>(std::size(kConverters)); ++i) AddItem(converters, kConverters[i], i);
  SendMessageW(converters, CB_SETCURSEL, static_cast<WPARAM>(net.converter), 0);

  HWND lengths = GetDlgItem(dialog, IDC_NET_ADDRESS_LENGTH);
  for (int i = 0; i < static_cast<int>(std::size(kAddressLengths)); ++i) AddItem(lengths, kAddressLengths[i], i);
  SendMessageW(lengths, CB_SETCURSEL, static_cast<WPARAM>(net.addressLength), 0);

  SendDlgItemMessageW(dialog, IDC_NET_ADDRESS, EM_LIMITTEXT, kAddressCharacters, 0);
  SetDlgItemTextW(dialog, IDC_NET_ADDRESS, std::to_wstring(net.address).c_str());
  HWND spin = GetDlgItem(dialog, IDC_NET_ADDRESS_SPIN);
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_NET_ADDRESS)), 0);
  SetAddressRange(dialog, net.addressLength);

  const std::wstring label = L"Базовый адрес прибора \r\n( 8b - 0..." + std::to_wstring(kMax8BitAddress) +
                             L"; 11b - 0..." + std::to_wstring(HighestAddress()) + L" )";
  SetDlgItemTextW(dialog, IDC_NET_ADDRESS_LABEL, label.c_str());
  const wchar_t* model = CaptionModel(LiveConfigHeader.instrumentType);
  // The name for the instrument type takes precedence; ModelName fills in for types without one.
  const std::wstring caption = L"  " + (model ? std::wstring(model) : ModelName) + L" - Сетевые параметры программы";
  SetWindowTextW(dialog, caption.c_str());
}

void AddressLengthChosen(HWND dialog) {
  const int length = SelectedLength(dialog);
  SetAddressRange(dialog, length);
  // Only a switch to 8 bits is checked at once: 300 fits 11 bits but not 8. The box then appears
  // and both stored addresses become 0 before OK is pressed, while the field keeps its text. Other
  // cases wait for Apply.
  if (length != Address8Bit) return;
  const std::wstring refusal = AddressRefusal(FieldAddress(dialog), Address8Bit);
  if (refusal.empty()) return;
  Warn(dialog, refusal);
  Network().address = 0;
  LiveConfigHeader.pendingAddress = 0;
}

// Step 3 of OK: an address that does not fit its length becomes 0, with the box. false: refused.
bool CheckAddress(HWND dialog, int32_t& address, int addressLength) {
  const std::wstring refusal = AddressRefusal(static_cast<uint32_t>(address), addressLength);
  if (refusal.empty()) return true;
  // The reference leads to the live or pending setting itself, so the refused value is gone from
  // there before the box opens.
  address = 0;
  Warn(dialog, refusal);
  return false;
}

void Apply(HWND dialog) {
  NetworkSettings& net = Network();
  // Port and converter belong to the PC side, so they go straight into the settings in force,
  // connected or not.
  net.port = SelectedData(dialog, IDC_NET_PORT, net.port);
  net.converter = SelectedData(dialog, IDC_NET_CONVERTER, net.converter);

  const int rate = SelectedData(dialog, IDC_NET_BAUD, net.baudRate);
  const int length = SelectedLength(dialog);
  const auto address = static_cast<int32_t>(FieldAddress(dialog));
  // A connected instrument still listens at its old settings. The new ones wait in the pending
  // fields, because changing Network() here would cut the link before they could be sent.
  if (Run.DeviceDisconnected == 1) {
    net.baudRate = rate;
    net.addressLength = length;
    net.address = address;
  } else {
    LiveConfigHeader.pendingBaudRate = rate;
    LiveConfigHeader.pendingAddressLength = length;
    LiveConfigHeader.pendingAddress = address;
  }
  if (!CheckAddress(dialog, net.address, net.addressLength)) return;
  // Both sets are checked, whichever was just filled. An unsuitable address left in the other set
  // also stops this OK, but it is zeroed on the way and passes next time.
  if (!CheckAddress(dialog, LiveConfigHeader.pendingAddress, LiveConfigHeader.pendingAddressLength)) return;

  if (SaveConfigFile(dialog, ConfigNames.DefaultConfigName.c_str()) != 0) {
    MessageBoxW(nullptr, L"Программа не может сохранить настройку сетевых параметров и будет закрыта.  ",
                ErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
    if (HWND main = GetParent(dialog)) SendMessageW(main, WM_DESTROY, 0, 0);
    return;
  }
  // The writes below need the open port; any result but 1 leaves the dialog up for another choice.
  if (OpenConfiguredPort(dialog) != 1) return;
  if (Run.DeviceDisconnected == 0) WritePendingNetworkSettings(dialog);
  EndDialog(dialog, IDOK);
}

// The pending value of a network record as its WorkTable text; false when it has none.
bool PendingText(int record, std::string* text) {
  // The baud rate record takes a list index, not the rate: a pending 19200 becomes "4". On false
  // the caller's text is untouched.
  const NetworkRecords& records = ActiveBulkModel().network;
  if (record == records.address) *text = std::to_string(LiveConfigHeader.pendingAddress);
  else if (record == records.addressLength) *text = std::to_string(LiveConfigHeader.pendingAddressLength);
  else if (const int index = BaudRateListIndex(LiveConfigHeader.pendingBaudRate); index >= 0)
    *text = std::to_string(index);
  else
    return false;
  return true;
}

}  // namespace

int WritePendingNetworkSettings(HWND owner) {
  // The bus is held until GiveBackBus at the end, across the writes, APLY and the reopening. An
  // early return added in between would have to give it back too.
  TakeBus(kShortBusWait);
  const NetworkRecords& records = ActiveBulkModel().network;
  NetworkWrites writes;
  bool sent = false;
  for (int record : {records.address, records.addressLength, records.baudRate}) {
    // A record the user may not change is not sent and stays NotWritten, which still lets the
    // program switch to its pending value below.
    if (!NetworkValueAdoptable(record)) continue;
    std::string text;
    // Without a pending text the record is sent with the value WorkTable already holds.
    if (PendingText(record, &text)) CopyRecordText(WorkTable[record].value, text.c_str());
    const ValueTransfer transfer = TransferValue(owner, {record, Model().noIndexTag, WriteOperation, nullptr});
    if (transfer.frame != FrameBuilt) {
      ShowAsciiMessage(owner, kFrameNotFormed);
      // A frame that could not be built is not noted as Refused, and the remaining records are
      // still tried.
      continue;
    }
    // Counts transactions, not successes, so APLY follows even if every reply was a refusal.
    sent = true;
    writes.Note(record, transfer.result);
  }
  if (sent) {
    // The instrument takes the new settings with APLY, still at the old ones.
    Sleep(kPauseBeforeApply);
    SendApplyCommand(owner);
  }
  // The program switches to the pending settings whatever the attributes (the way to reach an
  // instrument whose settings were changed elsewhere), but not to one the instrument refused.
  NetworkSettings& net = Network();
  // Each setting is decided separately. If address 5 is accepted and the new rate refused, the
  // program goes to address 5 at its old rate; an unanswered write counts as taken.
  if (writes.address != NetworkWrites::Refused) net.address = LiveConfigHeader.pendingAddress;
  if (writes.addressLength != NetworkWrites::Refused) net.addressLength = LiveConfigHeader.pendingAddressLength;
  if (writes.baudRate != NetworkWrites::Refused) net.baudRate = LiveConfigHeader.pendingBaudRate;
  ReopenComPort(owner);
  // A page on show (the Comm page) shows what the instrument now holds.
  if (CurrentPage) SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
  GiveBackBus();
  return 0;
}

INT_PTR CALLBACK NetworkSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_NET_ADDRESS_LENGTH:
          // Reacts once the user has confirmed a choice in the list, not while the highlight
          // moves.
          if (HIWORD(wParam) == CBN_SELENDOK) AddressLengthChosen(dialog);
          return TRUE;
        case IDOK:
          Apply(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      // For these colour messages a dialog procedure returns the brush handle itself instead of
      // TRUE.
      return HatchedDialogColour(message, wParam);
    default:
      return FALSE;
  }
}

INT_PTR OpenNetworkSettingsDialog(HWND owner) {
  // Blocks until EndDialog and passes its value on; DialogBoxParamW returns -1 if the dialog
  // cannot be created.
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NETWORK_SETTINGS), owner,
                         NetworkSettingsDlgProc, 0);
}
