// The configuration-file loader over any bytes of any size, read as the program reads a file
// (at most its first 11 396 bytes), and the save of what was loaded: it loads again, to the
// same header and records.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/config_bytes.h"
#include "shell/config_header.h"
#include "shell/config_image.h"
#include "vkd752_config_file.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t signature = vkd752::ConfigFileData.signature;
  const size_t read = std::min(size, ConfigFileSize);

  // The compare images take any header; the configuration only this model's.
  const int anyHeader = CheckConfigBytes(data, read, nullptr);
  const int result = CheckConfigBytes(data, read, &signature);
  Require(anyHeader == ConfigBytesWhole || anyHeader == ConfigHeaderShort || anyHeader == ConfigRecordsShort,
          "compare-image check result");
  Require(result == anyHeader || result == ConfigWrongSignature, "configuration check result");
  if (result != ConfigBytesWhole) return 0;

  const ConfigHeader header = ParseConfigHeader(data);
  const ParamTable records = ConfigRecordsOf(data);
  for (const ParamRecord& record : records)
    Require(Terminated(record.value) && Terminated(record.owner) && Terminated(record.edit), "texts terminated");

  // Saved as SaveConfigFile writes it, then loaded again.
  ConfigHeader saved = header;
  saved.signature = signature;
  const ConfigFileImage image = SerializeConfigFile(saved, records);
  Require(CheckConfigBytes(image.data(), image.size(), &signature) == ConfigBytesWhole, "the save loads again");
  const ParamTable reloaded = ConfigRecordsOf(image.data());
  Require(SerializeConfigHeader(ParseConfigHeader(image.data())) == SerializeConfigHeader(saved), "header comes back");
  std::vector<uint8_t> before(ConfigRecordsSize), after(ConfigRecordsSize);
  SerializeParamTable(records, before.data());
  SerializeParamTable(reloaded, after.data());
  Require(before == after, "records come back");
  // A file read whole was a save of itself, but for the texts the loader terminated.
  Require(std::equal(image.begin(), image.begin() + ConfigHeaderSize, data), "header bytes as read");
  return 0;
}
