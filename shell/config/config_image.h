// Byte images of the configuration file: the 84-byte header followed by the 202 records of
// the work table, 11 396 bytes in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/link_state.h"
#include "shell/config/config_header.h"

constexpr size_t ParamRecordSize = 56;
constexpr size_t ConfigRecordsSize = ParamRecordSize * kRecordCount;       // 11 312
constexpr size_t ConfigFileSize = ConfigHeaderSize + ConfigRecordsSize;    // 11 396

using ParamRecordImage = std::array<uint8_t, ParamRecordSize>;
using ConfigFileImage = std::array<uint8_t, ConfigFileSize>;

ParamRecordImage SerializeParamRecord(const ParamRecord& record);
ParamRecord ParseParamRecord(const uint8_t* image);  // image holds ParamRecordSize bytes

// The record part alone (what the compare images and the file's second read hold).
void SerializeParamTable(const ParamTable& table, uint8_t* image);  // ConfigRecordsSize bytes
void ParseParamTable(const uint8_t* image, ParamTable& table);

ConfigFileImage SerializeConfigFile(const ConfigHeader& header, const ParamTable& records);
