/*
 * Tests the upper bound first, then the 8-bit limit: with highest 2047, 300 passes only at 11
 * bits, 2048 never.
 */
#include "shell/network/network_address_rules.h"

#include "link/link_state.h"

std::wstring NetworkAddressRefusal(unsigned long address, int addressLength, unsigned long highest) {
  if (address > highest) return L"Недействительный адрес.  ";
  if (address > kMax8BitAddress && addressLength != Address11Bit)
    return L"Для значения адреса больше чем 255,  \nдолжен быть выбран тип адреса 11b.  ";
  return L"";
}
