// The checks of a configuration file's bytes before anything in memory changes, and the
// records taken from them. Windows-free: the program and the fuzz targets read files alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_state.h"

// Results of CheckConfigBytes, as the file routines return them.
enum ConfigBytesCheck : int {
  ConfigBytesWhole = 0,
  ConfigHeaderShort = 2,     // fewer than the 84 header bytes
  ConfigRecordsShort = 3,    // a header but fewer than 11 396 bytes
  ConfigWrongSignature = 4,  // the header names another model (checked before the length)
};

// `bytes` as read from the file, at most its first 11 396. `signature` is the model's, or
// null when any header will do (the compare images).
int CheckConfigBytes(const uint8_t* bytes, size_t size, const int32_t* signature);

// Forces every text field of the records to end inside its field.
void TerminateRecordTexts(ParamTable& table);

// The records of checked bytes, their texts terminated.
ParamTable ConfigRecordsOf(const uint8_t* bytes);
