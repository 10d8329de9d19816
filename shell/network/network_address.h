// The instrument address check made before the address is ever sent: by the
// Comm page before its writes and by write all and write changed before they
// start.
#pragma once

#include <windows.h>

#include <string>

#include "shell/network/network_address_rules.h"

// The records of a model's network settings (Addr, A.LEn: list index, 1 = 11
// bit; bPS: list index of the baud rate).
struct NetworkRecords {
  int address;
  int addressLength;
  int baudRate;
  unsigned highestAddress = kHighest11BitAddress;  // the model's highest with 11-bit addresses
};


// Control id of the Comm page's Addr field, set by that page; 0 while none.
// Looked up on CurrentPage, so nothing is painted while another page is on show.
extern int CommAddressFieldId;

// 1 when Addr and A.LEn of WorkTable (the bulk model's network records) go
// together; otherwise the field and the record turn ErrorColour, the record's
// value error becomes 6, a warning box owned by `owner` says why, and the
// result is 0.
int ValidateNetworkAddress(HWND owner);
// True when the bulk model's Addr and A.LEn go together: the check without its marks and box.
bool NetworkAddressFits();
// The same for the given records.
int ValidateNetworkAddress(HWND owner, const NetworkRecords& records);
