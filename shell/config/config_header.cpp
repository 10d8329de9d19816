/*
 * Converts the header between its structure and its 84 bytes in the file. Writing and reading walk
 * the same two member tables, network settings first, and move four bytes per field, so a field's
 * place in a table is its place in the file.
 */
#include "shell/config/config_header.h"

#include <iterator>

#include "link/byte_image.h"

namespace {

// Reordering these entries changes the file format: parity, the third, occupies bytes 8 to 11.
constexpr int32_t NetworkSettings::*const NetworkFields[] = {
    &NetworkSettings::port,          &NetworkSettings::baudRate,
    &NetworkSettings::parity,        &NetworkSettings::dataBits,
    &NetworkSettings::stopBits,      &NetworkSettings::converter,
    &NetworkSettings::addressLength, &NetworkSettings::address,
};

// The header's fields after the network settings, in file order; one table serves both
// directions.
constexpr int32_t ConfigHeader::*const HeaderFields[] = {
    &ConfigHeader::instrumentType, &ConfigHeader::pendingAddress,
    &ConfigHeader::pendingBaudRate, &ConfigHeader::pendingAddressLength,
    &ConfigHeader::handoverConnected, &ConfigHeader::offlineOutputKind,
    &ConfigHeader::handoverAutoIdentified, &ConfigHeader::unsupportedFirmware,
    &ConfigHeader::reserved64,     &ConfigHeader::reserved68,
    &ConfigHeader::reserved72,     &ConfigHeader::reserved76,
    &ConfigHeader::signature,
};
// (8 + 13) * 4 = 84. This catches a missing or extra field, but not two that are swapped.
static_assert((std::size(NetworkFields) + std::size(HeaderFields)) * 4 == ConfigHeaderSize);

}  // namespace

ConfigHeaderImage SerializeConfigHeader(const ConfigHeader& header) {
  ConfigHeaderImage image{};
  size_t at = 0;
  for (auto field : NetworkFields) {
    byteimage::PutI32(image.data() + at, header.network.*field);
    at += 4;
  }
  for (auto field : HeaderFields) {
    byteimage::PutI32(image.data() + at, header.*field);
    at += 4;
  }
  return image;
}

// Checks nothing, so the caller must supply all 84 bytes; every member default is overwritten.
ConfigHeader ParseConfigHeader(const uint8_t* image) {
  ConfigHeader header;
  size_t at = 0;
  for (auto field : NetworkFields) {
    header.network.*field = byteimage::GetI32(image + at);
    at += 4;
  }
  for (auto field : HeaderFields) {
    header.*field = byteimage::GetI32(image + at);
    at += 4;
  }
  return header;
}
