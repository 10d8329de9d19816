/*
 * Validates raw configuration bytes and converts them into records with bounded text fields.
 */
#include "shell/config/config_bytes.h"

#include "shell/config/config_header.h"
#include "shell/config/config_image.h"

int CheckConfigBytes(const uint8_t* bytes, size_t size, const int32_t* signature) {
  // Must come first: parsing the signature needs a full header.
  if (size < ConfigHeaderSize) return ConfigHeaderShort;
  if (signature && ParseConfigHeader(bytes).signature != *signature) return ConfigWrongSignature;
  if (size < ConfigFileSize) return ConfigRecordsShort;
  return ConfigBytesWhole;
}

void TerminateRecordTexts(ParamTable& table) {
  for (ParamRecord& record : table) {
    // A text that fills its field loses its last character; shorter texts read the same.
    record.value[sizeof record.value - 1] = '\0';
    record.owner[sizeof record.owner - 1] = '\0';
    record.edit[sizeof record.edit - 1] = '\0';
  }
}

// Takes no size, so call it only after CheckConfigBytes returned ConfigBytesWhole.
ParamTable ConfigRecordsOf(const uint8_t* bytes) {
  ParamTable table;
  ParseParamTable(bytes + ConfigHeaderSize, table);
  TerminateRecordTexts(table);
  return table;
}
