// Line settings of the pseudo-terminal as the program set them (Wine applies a Windows
// program's SetCommState to the terminal).
#pragma once

#include <string>

namespace vkdsim {

struct LineSettings {
  int baud = 0;
  int dataBits = 8;
  char parity = 'N';
  int stopBits = 1;

  std::string Mode() const {
    return std::to_string(dataBits) + parity + std::to_string(stopBits);
  }
  bool operator==(const LineSettings& other) const {
    return baud == other.baud && dataBits == other.dataBits && parity == other.parity &&
           stopBits == other.stopBits;
  }
  bool operator!=(const LineSettings& other) const { return !(*this == other); }
};

// Reads the settings of a terminal; false when it is no terminal.
bool ReadLineSettings(int fd, LineSettings& settings);

}  // namespace vkdsim
