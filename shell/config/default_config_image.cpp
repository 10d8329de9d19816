/*
 * Builds a model's default configuration in memory: it fills a header and an empty record table,
 * then serializes both. Later steps overwrite earlier ones, so the general texts come first and
 * the exceptions after them.
 */
#include "shell/config/default_config_image.h"

#include "link/byte_image.h"

ConfigFileImage DefaultConfigImage(const ConfigModel& model) {
  ConfigHeader header;  // member defaults are the default file's header values
  header.signature = model.signature;
  header.instrumentType = model.instrumentType;

  ParamTable records{};
  for (ParamRecord& record : records) {
    CopyRecordText(record.owner, "1");
    CopyRecordText(record.edit, "1");
  }
  for (int record : model.factoryAttributeRecords) {
    // The same record is set in both inputs' blocks.
    for (int r : {record, record + kSecondBlockOffset}) {
      CopyRecordText(records[r].owner, "0");
      CopyRecordText(records[r].edit, "0");
    }
  }
  for (int i = 0; i < model.defaultValueCount; ++i) {
    const DefaultRecordText& text = model.defaultValues[i];
    CopyRecordText(records[text.record].value, text.value);
    // A record whose twin would lie past the end of the table is set only once.
    if (text.record + kSecondBlockOffset < kRecordCount)
      CopyRecordText(records[text.record + kSecondBlockOffset].value, text.value);
  }
  // A first point of 0 means the model has no graph range to fill.
  if (model.firstGraphPoint > 0)
    for (int r = model.firstGraphPoint; r <= model.lastGraphPoint; ++r) CopyRecordText(records[r].value, "0.0");

  // Record 0 carries the registration settings as words inside its value text.
  byteimage::PutI32(reinterpret_cast<uint8_t*>(records[0].value + 4), 32000);  // RegistrationCount
  // Comes after the texts so that a default text for record 0 cannot overwrite it. It lands at
  // file byte 84 + 16 + 8 = 108.
  byteimage::PutI32(reinterpret_cast<uint8_t*>(records[0].value + 8), 1);      // RegistrationInterval
  return SerializeConfigFile(header, records);
}
