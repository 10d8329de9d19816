// The program follows the instrument's network settings: once the instrument has taken a write
// of its address, address length or baud rate, the written value becomes the program's own
// (where the instrument lets the user change it) and the port is reopened with it. A refused or
// unanswered write leaves the program's settings and its open port as they were, so that the
// program never talks at settings the instrument does not have.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/network_address.h"

// What became of the writes of the network records (the bulk model's network records) in one
// write: the Comm page's single write or group write, a bulk write, the network dialog.
struct NetworkWrites {
  enum State : uint8_t { NotWritten, Accepted, Refused };
  State address = NotWritten;
  State addressLength = NotWritten;
  State baudRate = NotWritten;
  bool anyAccepted = false;  // any write of the run went through (rSdL as well)

  // Notes the transaction result of a write of `record` (0: the instrument took it), among the
  // bulk model's network records or the given ones.
  void Note(int record, int result);
  void Note(int record, int result, const NetworkRecords& records);
};

// Whether the instrument lets the user change `record`: edit attribute non-zero and owner
// attribute non-zero or the factory level in force.
bool NetworkValueAdoptable(int record);

// Makes the accepted network values the program's own (unwrittenToo: also those the write did
// not send, which the instrument already holds), where NetworkValueAdoptable; a bPS index
// outside the list leaves the rate. Reopens the port when the instrument took any write.
void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo);
void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo, const NetworkRecords& records);
