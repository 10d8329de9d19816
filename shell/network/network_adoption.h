// The program follows the instrument's network settings: after a write of its address, address
// length or baud rate the instrument is told to apply them (APLY), the written value becomes the
// program's own (where the instrument lets the user change it) and the port is reopened with
// it. A write the instrument refused with an error reply, or one the program refused before
// sending, is not followed: the instrument kept its old setting. An unanswered write is
// followed, since the instrument may well have taken it, and switching is then the only way
// to reach it again.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/network/network_address.h"

// What became of the writes of the network records (the bulk model's network records) in one
// write: the Comm page's single write or group write, a bulk write, the network dialog.
struct NetworkWrites {
  enum State : uint8_t { NotWritten, Sent, Refused };
  State address = NotWritten;
  State addressLength = NotWritten;
  State baudRate = NotWritten;

  // Notes the transaction result of a write of `record` among the bulk model's network records
  // or the given ones: Refused for any reply but the acceptance and for a refusal before
  // sending; Sent when accepted or unanswered.
  void Note(int record, int result);
  void Note(int record, int result, const NetworkRecords& records);
  void Mark(int record, State state, const NetworkRecords& records);
};

// Whether the instrument lets the user change `record`: edit attribute non-zero and owner
// attribute non-zero or the factory level in force.
bool NetworkValueAdoptable(int record);

// Makes the written network values of WorkTable the program's own (unwrittenToo: also those the
// write did not send, which the instrument already holds), where NetworkValueAdoptable and not
// refused; a bPS index outside the list leaves the rate. Then reopens the port.
void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo);
void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo, const NetworkRecords& records);
