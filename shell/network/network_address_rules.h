// Which network addresses an address length allows, and the box text of one it does not.
// Shared by every dialog and page that edits an address, the loader's included.
#pragma once

#include <string>

constexpr unsigned kHighest11BitAddress = 2047;  // the highest address 11 bits hold
constexpr unsigned kMax8BitAddress = 255;

// The refusal text of `address` at `addressLength` (0 8-bit, 1 11-bit): "Недействительный
// адрес.  " above `highest` (the model's highest address), the 11-bit advice above 255 at 8
// bits; empty when the address fits. A negative address, passed in wrapped, is above every bound.
std::wstring NetworkAddressRefusal(unsigned long address, int addressLength, unsigned long highest);
