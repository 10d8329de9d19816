/*
 * Maps a baud rate to its position in one table and back: 9600 gives 2, and 2 gives 9600.
 */
#include "shell/network/baud_rates.h"

#include <algorithm>
#include <iterator>

namespace {

// The position is the index that gets written, so reordering entries changes its meaning.
constexpr int kBaudRates[] = {2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

}  // namespace

int BaudRateListIndex(int baudRate) {
  const auto found = std::find(std::begin(kBaudRates), std::end(kBaudRates), baudRate);
  return found == std::end(kBaudRates) ? -1 : static_cast<int>(found - std::begin(kBaudRates));
}

int BaudRateAtListIndex(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kBaudRates)) ? kBaudRates[index] : 0;
}
