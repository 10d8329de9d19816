/*
 * Keeps port events in a shared list, in the order they take the lock. An atomic flag decides
 * whether an event is recorded, and one mutex guards all access to the list. Readers get a copy,
 * so recording can go on while they look through it.
 */
#include "port_trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<bool> traceEnabled{false};
std::mutex traceLock;
std::vector<std::string> traceEntries;

}  // namespace

void EnablePortTrace(bool enabled) {
  std::lock_guard<std::mutex> guard(traceLock);
  // Switching off clears the list too, so entries must be read before that.
  traceEntries.clear();
  traceEnabled = enabled;
}

bool PortTraceEnabled() {
  return traceEnabled;
}

void RecordPortEvent(const std::string& entry) {
  // Tested before the lock, so a disabled trace never makes port calls wait for each other.
  if (!traceEnabled)
    return;
  std::lock_guard<std::mutex> guard(traceLock);
  traceEntries.push_back(entry);
}

std::vector<std::string> PortTraceEntries() {
  std::lock_guard<std::mutex> guard(traceLock);
  return traceEntries;
}

void ClearPortTrace() {
  std::lock_guard<std::mutex> guard(traceLock);
  traceEntries.clear();
}

std::string DescribePortBytes(const void* bytes, unsigned long count) {
  std::string text;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (unsigned long i = 0; i < count; ++i) {
    const unsigned char c = p[i];
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c < 0x20 || c >= 0x7F || c == '\\' || c == '"') {
      // A quote becomes \x22 and a backslash \x5C, so neither can be confused with the quotes or
      // escapes of an entry. Four characters and the NUL fit the buffer.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}
