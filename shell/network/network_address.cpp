/*
 * Checks whether the address and address length texts in WorkTable go together, leaving the rule
 * itself to NetworkAddressRefusal. RefusalOf yields the refusal text, empty for a fit;
 * NetworkAddressFits only tests it, while ValidateNetworkAddress also marks the record and shows
 * the box.
 */
#include "shell/network/network_address.h"

#include <cstdlib>

#include "link/link_state.h"
#include "shell/bulk/bulk_model.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/pages/value_fields.h"

int CommAddressFieldId = 0;

namespace {

constexpr int kAddressRefused = 6;

// strtoul as the check reads the field: a negative text wraps to a huge address.
unsigned long NumberIn(const char* text) { return std::strtoul(text, nullptr, 10); }

std::wstring RefusalOf(const NetworkRecords& records) {
  const unsigned long address = NumberIn(WorkTable[records.address].value);
  const unsigned long length = NumberIn(WorkTable[records.addressLength].value);
  // A length text other than 1 counts as 8-bit, so address 300 needs exactly 1 here.
  return NetworkAddressRefusal(address, length == 1 ? Address11Bit : Address8Bit, records.highestAddress);
}

}  // namespace

bool NetworkAddressFits() { return RefusalOf(ActiveBulkModel().network).empty(); }

int ValidateNetworkAddress(HWND owner) { return ValidateNetworkAddress(owner, ActiveBulkModel().network); }

int ValidateNetworkAddress(HWND owner, const NetworkRecords& records) {
  const std::wstring text = RefusalOf(records);
  if (text.empty()) return 1;
  if (CommAddressFieldId != 0 && CurrentPage) {
    if (HWND field = GetDlgItem(CurrentPage, CommAddressFieldId)) PaintStatusColour(field, ErrorColour);
  }
  // The record is marked whether or not a field was painted, and before the box blocks.
  ParamInfoTable[records.address].valueColour = ErrorColour;
  ParamStatusTable[records.address][ValueSide] = kAddressRefused;
  MessageBoxW(owner, text.c_str(), ErrorCaption().c_str(), MB_ICONWARNING);
  return 0;
}
