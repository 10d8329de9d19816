// In-memory record of the port operations of the link.
//
// A pseudo-terminal has no modem lines, so the RTS handshake of the QL5
// converter cannot be seen on the far side of the line. The trace records
// each port call in the order it was made, so that tests (and a developer
// chasing a line problem) can read the sequence back. It is off by default
// and costs one flag test per call while off.
#pragma once

#include <string>
#include <vector>

// Switches the recorder on or off; switching it on forgets earlier entries.
void EnablePortTrace(bool enabled);
bool PortTraceEnabled();

// Appends one entry while the recorder is on ("purge", "rts up",
// "write \"#HGHG...\\r\"", "wait tx-empty", "read 5 -> 5", ...).
void RecordPortEvent(const std::string& entry);

// Entries recorded since the recorder was switched on or last cleared.
std::vector<std::string> PortTraceEntries();
void ClearPortTrace();

// The printable form of bytes written to or read from the port: control
// characters appear as \r, \n or \xNN so that an entry stays on one line.
std::string DescribePortBytes(const void* bytes, unsigned long count);
