// The 84-byte header of a configuration file: link settings, the instrument type, the
// settings pending for the instrument, the loader's hand-over fields and the signature.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/link_state.h"

constexpr size_t ConfigHeaderSize = 84;
constexpr size_t ConfigSignatureOffset = 80;

struct ConfigHeader {
  NetworkSettings network;          // bytes 0..31: the settings the serial port uses
  int32_t instrumentType = 12;
  int32_t pendingAddress = 0;
  int32_t pendingBaudRate = 115200;
  int32_t pendingAddressLength = 0;
  int32_t handoverConnected = 0;
  int32_t offlineOutputKind = 0;
  int32_t handoverAutoIdentified = 0;
  int32_t unsupportedFirmware = 0;
  int32_t reserved64 = 0;
  int32_t reserved68 = 0;
  int32_t reserved72 = 32000;
  int32_t reserved76 = 1;
  int32_t signature = 0;
};

using ConfigHeaderImage = std::array<uint8_t, ConfigHeaderSize>;

ConfigHeaderImage SerializeConfigHeader(const ConfigHeader& header);
ConfigHeader ParseConfigHeader(const uint8_t* image);  // image holds ConfigHeaderSize bytes
