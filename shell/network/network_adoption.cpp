/*
 * Keeps the outcome of each network write and afterwards copies the values worth following from
 * WorkTable into the program's settings. A run starts with a fresh NetworkWrites, calls Note after
 * each write and finally AdoptNetworkSettings, which filters by outcome and by the record's
 * attributes before it reopens the port.
 */
#include "shell/network/network_adoption.h"

#include <cstdlib>

#include "link/link_result.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "shell/network/baud_rates.h"
#include "shell/bulk/bulk_model.h"

namespace {

int ValueOf(int record) { return std::atoi(WorkTable[record].value); }

bool Takes(NetworkWrites::State state, bool unwrittenToo) {
  // Refused fails in both modes; unwrittenToo only adds NotWritten.
  return state == NetworkWrites::Sent || (unwrittenToo && state == NetworkWrites::NotWritten);
}

// Only a write that got no answer may have been taken unseen: any reply but the acceptance, and
// a refusal before sending, leave the instrument's setting as it was.
bool RefusedWrite(int result) { return result != LinkAccepted && !IsTransportFailure(result); }

}  // namespace

void NetworkWrites::Note(int record, int result) { Note(record, result, ActiveBulkModel().network); }

void NetworkWrites::Note(int record, int result, const NetworkRecords& records) {
  Mark(record, RefusedWrite(result) ? Refused : Sent, records);
}

void NetworkWrites::Mark(int record, State state, const NetworkRecords& records) {
  // Records outside the three are ignored, so a bulk write can note every record it sends.
  if (record == records.address) address = state;
  else if (record == records.addressLength) addressLength = state;
  else if (record == records.baudRate) baudRate = state;
}

bool NetworkValueAdoptable(int record) {
  // The factory level overrides only the owner attribute; a zero edit attribute blocks adoption at
  // every level.
  return std::atoi(WorkTable[record].edit) != 0 &&
         (std::atoi(WorkTable[record].owner) != 0 || Run.CurrentAccessLevel == FactoryLevel);
}

void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo) {
  AdoptNetworkSettings(owner, writes, unwrittenToo, ActiveBulkModel().network);
}

void AdoptNetworkSettings(HWND owner, const NetworkWrites& writes, bool unwrittenToo, const NetworkRecords& records) {
  NetworkSettings& net = Network();
  if (Takes(writes.address, unwrittenToo) && NetworkValueAdoptable(records.address))
    net.address = ValueOf(records.address);
  if (Takes(writes.addressLength, unwrittenToo) && NetworkValueAdoptable(records.addressLength))
    net.addressLength = ValueOf(records.addressLength);
  if (Takes(writes.baudRate, unwrittenToo) && NetworkValueAdoptable(records.baudRate)) {
    // The record holds a list index: 8 becomes 115200, while 9 yields 0 and the current rate
    // stays.
    if (const int rate = BaudRateAtListIndex(ValueOf(records.baudRate))) net.baudRate = rate;
  }
  // Comes after all three settings so that the port opens once, with the final combination.
  ReopenComPort(owner);
}
