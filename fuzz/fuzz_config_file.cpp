// The configuration-file loader over any bytes of any size, read as the program reads a file
// (at most its first 11 396 bytes), and the save of what was loaded: it loads again, to the
// same header and records.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fuzz_check.h"
#include "shell/config/config_bytes.h"
#include "shell/config/config_header.h"
#include "shell/config/config_image.h"
#include "vkd752_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t signature = vkd752::ConfigFileData.signature;
  const size_t read = std::min(size, ConfigFileSize);

  // The compare images take any header; the configuration only this model's.
  const int anyHeader = CheckConfigBytes(data, read, nullptr);
  const int result = CheckConfigBytes(data, read, &signature);
  fuzz::Require(anyHeader == ConfigBytesWhole || anyHeader == ConfigHeaderShort || anyHeader == ConfigRecordsShort,
                "compare-image check result");
  fuzz::Require(result == anyHeader || result == ConfigWrongSignature, "configuration check result");
  if (result != ConfigBytesWhole) return 0;

  const ConfigHeader header = ParseConfigHeader(data);
  const ParamTable records = ConfigRecordsOf(data);
  for (const ParamRecord& record : records)
    fuzz::Require(fuzz::Terminated(record.value) && fuzz::Terminated(record.owner) && fuzz::Terminated(record.edit),
                  "texts terminated");

  // Saved as SaveConfigFile writes it, then loaded again.
  ConfigHeader saved = header;
  saved.signature = signature;
  const ConfigFileImage image = SerializeConfigFile(saved, records);
  fuzz::Require(CheckConfigBytes(image.data(), image.size(), &signature) == ConfigBytesWhole, "the save loads again");
  const ParamTable reloaded = ConfigRecordsOf(image.data());
  fuzz::Require(SerializeConfigHeader(ParseConfigHeader(image.data())) == SerializeConfigHeader(saved),
                "header comes back");
  std::vector<uint8_t> before(ConfigRecordsSize), after(ConfigRecordsSize);
  SerializeParamTable(records, before.data());
  SerializeParamTable(reloaded, after.data());
  fuzz::Require(before == after, "records come back");
  // A file read whole was a save of itself, but for the last byte of each text field, which the
  // loader terminates.
  fuzz::Require(std::equal(image.begin(), image.begin() + ConfigHeaderSize, data), "header bytes as read");
  for (size_t at = ConfigHeaderSize; at < ConfigFileSize; ++at) {
    const size_t inRecord = (at - ConfigHeaderSize) % ParamRecordSize;
    const bool terminator = inRecord == offsetof(ParamRecord, value) + sizeof(ParamRecord::value) - 1 ||
                            inRecord == offsetof(ParamRecord, owner) + sizeof(ParamRecord::owner) - 1 ||
                            inRecord == offsetof(ParamRecord, edit) + sizeof(ParamRecord::edit) - 1;
    fuzz::Require(terminator ? image[at] == 0 : image[at] == data[at], "record bytes as read");
  }
  return 0;
}
