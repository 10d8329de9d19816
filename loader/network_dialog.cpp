/*
 * Edits the port, rate, converter and address of the loader's link. RunLoaderNetworkDialog copies
 * LoaderHeader into Edit, the dialog's start fills the controls from that copy, and Apply reads
 * them back, checks both addresses, moves the result to LoaderHeader, writes the files and reopens
 * the port. Edit is a single static object, so it must be filled before the dialog starts and
 * serves one dialog at a time. Cancelling leaves LoaderHeader untouched.
 */
#include "loader/network_dialog.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "link/text_codepage.h"
#include "loader/instrument_types.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_state.h"
#include "loader/type_dialog.h"
#include "resources/loader/loader_ids.h"
#include "shell/network/network_address_rules.h"

namespace {

constexpr int kPortCount = 32;
constexpr int kMaxAddress = 2047;  // the loader also accepts the broadcast address
constexpr int kAddressDigits = 4;

// The text must begin with the digits of the rate, because InitNetworkDialog finds the current
// rate by that prefix. The number is what goes into the settings.
struct BaudItem {
  const wchar_t* text;
  int rate;
};

// The rates each firmware offers; V01.0015...18 lists 14400 and 28800 as switched off.
const BaudItem kFirstV01Rates[] = {{L"2400  ", 2400},   {L"4800  ", 4800},   {L"9600  ", 9600},
                                   {L"19200 ", 19200},  {L"38400 ", 38400},  {L"57600 ", 57600},
                                   {L"115200", 115200}};
const BaudItem kLaterV01Rates[] = {{L"2400  ", 2400},          {L"4800  ", 4800},   {L"9600  ", 9600},
                                   {L"14400 - выкл.", 14400},  {L"19200 ", 19200},  {L"28800 - выкл.", 28800},
                                   {L"38400 ", 38400},         {L"57600 ", 57600},  {L"115200", 115200}};
const BaudItem kNewerRates[] = {{L"2400  ", 2400},   {L"4800  ", 4800},   {L"9600  ", 9600},
                                {L"14400 ", 14400},  {L"19200 ", 19200},  {L"28800 ", 28800},
                                {L"38400 ", 38400},  {L"57600 ", 57600},  {L"115200", 115200}};

const wchar_t kCannotSaveText[] = L"Программа не может сохранить настройку сетевых параметров и будет закрыта.  ";

// The dialog's state: the type dialog it serves and the copy of the header being edited.
struct NetworkEdit {
  HWND typeDialog = nullptr;
  ConfigHeader header;
};
NetworkEdit Edit;

template <size_t N>
void FillBaudList(HWND list, const BaudItem (&items)[N]) {
  for (const BaudItem& item : items) {
    // The index returned by CB_ADDSTRING is used for the item data, so the rate stays with its own
    // text wherever the list places it.
    const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), item.rate);
  }
}

// Even rows up to 4 get the list of seven rates and odd rows up to 5 the one with the switched-off
// entries. Every other row, an invalid one included, gets the newer list.
void FillBaudListForRow(HWND list, int row) {
  if (row == 0 || row == 2 || row == 4)
    FillBaudList(list, kFirstV01Rates);
  else if (row == 1 || row == 3 || row == 5)
    FillBaudList(list, kLaterV01Rates);
  else
    FillBaudList(list, kNewerRates);
}

// Numbers the items from 0 in the order of the call, and these numbers are what the settings
// store: "Авто" is 0 and "QL5" is 1. Reordering the texts in a call would change the meaning of
// saved files.
void AddItems(HWND list, std::initializer_list<const wchar_t*> texts) {
  int data = 0;
  for (const wchar_t* text : texts) {
    const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), data++);
  }
}

// The item data of the list's selection; `kept` when nothing is selected (a rate the row does
// not offer, a port outside the list), so that such a setting is not replaced by 0.
int SelectedData(HWND dialog, int id, int kept) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT item = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return item == CB_ERR ? kept : static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

// The range limits only the arrows; a typed number is checked by AddressRefusal. An unknown length
// leaves the range as it was.
void SetAddressRange(HWND dialog, int addressLength) {
  HWND updown = GetDlgItem(dialog, IDC_ADDRESS_UPDOWN);
  if (addressLength == Address8Bit) SendMessageW(updown, UDM_SETRANGE32, 0, kMax8BitAddress);
  else if (addressLength == Address11Bit) SendMessageW(updown, UDM_SETRANGE32, 0, kMaxAddress);
}

// An empty or non-numeric field reads as 0, and digits are taken up to the first other character,
// so "12a" gives 12. The text is cut to four characters before it is converted.
int AddressFieldValue(HWND dialog) {
  wchar_t text[16] = {};
  GetDlgItemTextW(dialog, IDC_ADDRESS_FIELD, text, 16);
  text[kAddressDigits] = L'\0';
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// The address rules' text for `address` at `length`; empty when it fits.
std::wstring AddressRefusal(int address, int length) {
  // A negative number becomes a huge unsigned one: -5 is passed on as 4294967291, far above
  // kMaxAddress.
  return NetworkAddressRefusal(static_cast<unsigned long>(address), length, kMaxAddress);
}

void ShowAddressError(HWND dialog, const std::wstring& text) {
  MessageBoxW(dialog, text.c_str(), kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
}

void InitNetworkDialog(HWND dialog) {
  const NetworkSettings& net = Edit.header.network;
  HWND ports = GetDlgItem(dialog, IDC_PORT_LIST);
  for (int port = 1; port <= kPortCount; ++port) {
    const std::wstring text = L"COM" + std::to_wstring(port);
    const LRESULT at = SendMessageW(ports, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(ports, CB_SETITEMDATA, static_cast<WPARAM>(at), port);
  }
  // The ports were added from COM1 upwards, so COM5 sits at index 4. Port 0 gives index -1 and
  // port 40 gives 39; neither selects an item, and SelectedData later keeps the stored number.
  SendMessageW(ports, CB_SETCURSEL, static_cast<WPARAM>(net.port - 1), 0);

  HWND bauds = GetDlgItem(dialog, IDC_BAUD_LIST);
  FillBaudListForRow(bauds, Edit.header.instrumentType);
  const std::wstring rate = std::to_wstring(net.baudRate);
  const LRESULT count = SendMessageW(bauds, CB_GETCOUNT, 0, 0);
  // The texts carry padding or a remark after the number, so only the leading digits are compared:
  // 14400 finds both "14400 " and "14400 - выкл.". If no item matches, the list stays without a
  // selection.
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[32] = {};
    SendMessageW(bauds, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (std::wstring(text).compare(0, rate.size(), rate) == 0) {
      SendMessageW(bauds, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      break;
    }
  }

  AddItems(GetDlgItem(dialog, IDC_CONVERTER_LIST), {L"Авто", L"QL5"});
  SendDlgItemMessageW(dialog, IDC_CONVERTER_LIST, CB_SETCURSEL, static_cast<WPARAM>(net.converter), 0);
  // The positions given here must equal Address8Bit and Address11Bit, since SetAddressRange
  // compares the chosen item's data with those constants.
  AddItems(GetDlgItem(dialog, IDC_ADDRESS_LENGTH_LIST), {L"8 бит", L"11 бит"});
  SendDlgItemMessageW(dialog, IDC_ADDRESS_LENGTH_LIST, CB_SETCURSEL, static_cast<WPARAM>(net.addressLength), 0);

  SendDlgItemMessageW(dialog, IDC_ADDRESS_FIELD, EM_LIMITTEXT, kAddressDigits, 0);
  SetDlgItemTextW(dialog, IDC_ADDRESS_FIELD, std::to_wstring(net.address).c_str());
  SendDlgItemMessageW(dialog, IDC_ADDRESS_UPDOWN, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_ADDRESS_FIELD)), 0);
  SetAddressRange(dialog, net.addressLength);

  std::wstring caption = L"  Сетевые параметры программы";
  // With a type chosen by hand the caption starts with the first six characters of its
  // description. The text is converted from UTF-8 first, so that six counts characters and not
  // bytes.
  if (Edit.header.handoverAutoIdentified != 1 && IsInstrumentTypeRow(Edit.header.instrumentType))
    caption = L"  " + Utf8ToWide(InstrumentTypeTable[Edit.header.instrumentType].description).substr(0, 6) +
              L" - Сетевые параметры программы";
  SetWindowTextW(dialog, caption.c_str());
}

// Moving to 8 bits can leave an address that no longer fits, so that change is checked at once;
// for other lengths only the arrows' range is updated. A refusal clears both addresses in the
// copy, and Apply reads the field afresh.
void OnAddressLengthChosen(HWND dialog) {
  const int length = SelectedData(dialog, IDC_ADDRESS_LENGTH_LIST, Edit.header.network.addressLength);
  SetAddressRange(dialog, length);
  if (length != Address8Bit) return;
  const std::wstring refusal = AddressRefusal(AddressFieldValue(dialog), Address8Bit);
  if (refusal.empty()) return;
  Edit.header.network.address = 0;
  Edit.header.pendingAddress = 0;
  ShowAddressError(dialog, refusal);
}

// A refused address is cleared in the copy; false then.
bool CheckAddress(HWND dialog, int& address, int length) {
  const std::wstring refusal = AddressRefusal(address, length);
  if (refusal.empty()) return true;
  address = 0;
  ShowAddressError(dialog, refusal);
  return false;
}

// The address in use, then the one waiting to be written; the first refused one stops.
bool CheckAddresses(HWND dialog) {
  return CheckAddress(dialog, Edit.header.network.address, Edit.header.network.addressLength) &&
         CheckAddress(dialog, Edit.header.pendingAddress, Edit.header.pendingAddressLength);
}

// Puts the header in memory back to its state before Apply changed it, then closes the dialog with
// 0. The message box has no owner window.
void CannotSave(HWND dialog, const ConfigHeader& before) {
  LoaderHeader = before;
  MessageBoxW(nullptr, kCannotSaveText, kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
  EndDialog(dialog, 0);
}

void Apply(HWND dialog) {
  NetworkSettings& net = Edit.header.network;
  net.port = SelectedData(dialog, IDC_PORT_LIST, net.port);
  net.baudRate = SelectedData(dialog, IDC_BAUD_LIST, net.baudRate);
  net.converter = SelectedData(dialog, IDC_CONVERTER_LIST, net.converter);
  net.addressLength = SelectedData(dialog, IDC_ADDRESS_LENGTH_LIST, net.addressLength);
  net.address = AddressFieldValue(dialog);
  // A refused address leaves the dialog open for correction, with LoaderHeader and the files still
  // unchanged.
  if (!CheckAddresses(dialog)) return;

  const ConfigHeader before = LoaderHeader;
  // Just the network settings and the pending address are taken from the copy. The latter is
  // included because the address checks may have cleared it.
  LoaderHeader.network = net;
  LoaderHeader.pendingAddress = Edit.header.pendingAddress;
  if (WriteLoaderConfigFile(dialog, kLoaderSettingsFile) != 0) return CannotSave(dialog, before);
  // In automatic mode the type file is not written; in manual mode the settings also go into the
  // file of the chosen type.
  if (AutomaticModeChecked(Edit.typeDialog)) {
    LoaderHeader.handoverAutoIdentified = 1;
  } else {
    LoaderHeader.handoverAutoIdentified = 0;
    if (WriteTypeFile(dialog) != 0) return CannotSave(dialog, before);
  }
  // If the port does not open, the dialog stays so that another port can be tried. The settings
  // are already saved by then.
  if (OpenLoaderPort(dialog) == 1) EndDialog(dialog, 1);
}

}  // namespace

INT_PTR RunLoaderNetworkDialog(HWND typeDialog) {
  Edit.typeDialog = typeDialog;
  // The copy is made before the dialog exists, because WM_INITDIALOG already reads it. It also
  // drops whatever an earlier cancelled dialog left behind.
  Edit.header = LoaderHeader;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LOADER_NETWORK), typeDialog,
                         LoaderNetworkSettingsDlgProc, 0);
}

INT_PTR CALLBACK LoaderNetworkSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitNetworkDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          Apply(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_ADDRESS_LENGTH_LIST:
          if (HIWORD(wParam) == CBN_SELENDOK) OnAddressLengthChosen(dialog);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    // For the colour messages Windows takes the dialog procedure's return value itself as the
    // brush, so it is passed on instead of TRUE.
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return PaintLoaderDialog(message, wParam);
    default:
      return FALSE;
  }
}
