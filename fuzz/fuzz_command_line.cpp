// The option parser with a caller's file: a command line (UTF-16, as Windows hands it over)
// scanned for the caller's file, the link settings, the window placement, the events and the
// log, the settings put into the caller's configuration as "/newnetparam" does, and the
// configuration saved and loaded again. The input is the line, then the caller's file.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "link/link_model.h"
#include "shell/config/command_line_options.h"
#include "shell/config/config_bytes.h"
#include "shell/config/config_header.h"
#include "shell/config/config_image.h"
#include "vkd752_config_file.h"
#include "vkd752_link_model.h"

namespace {

namespace Option = CommandLineOption;

// Each pair of bytes makes one UTF-16 unit, low byte first: 0x2F 0x00 becomes 0x002F, '/'. The
// casts to uint8_t keep a negative char from spreading its sign over the high byte. An odd last
// byte is dropped.
std::wstring LineOf(const std::string& bytes) {
  std::wstring line;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    line.push_back(static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
  return line;
}

bool Contains(const std::wstring& line, const std::wstring& part) { return line.find(part) != std::wstring::npos; }

void CheckScanners(const std::wstring& line) {
  const std::wstring caller = CallerConfigPathOf(line);
  // Empty means the line names no such file. The length is tested first, so the indexes 1 and 2
  // are inside the text.
  if (!caller.empty()) {
    fuzz::Require(caller.size() >= 7 && caller[1] == L':' && caller[2] == L'\\', "caller's file is a drive path");
    fuzz::Require(Contains(line, caller), "caller's file is a part of the line");
  }
  const std::wstring log = ErrorLogPathOf(line);
  if (!log.empty()) {
    fuzz::Require(log.size() >= 7 && log[1] == L':' && log[2] == L'\\', "log is a drive path");
    fuzz::Require(Contains(line, log), "log is a part of the line");
  }
  for (const wchar_t* option : {Option::ConfirmEventName, Option::ExitEventName}) {
    const std::wstring name = EventNameAfterOption(line, option);
    fuzz::Require(name.size() <= kMaxEventNameLength, "event name length");
    fuzz::Require(name.empty() || Contains(line, name), "event name is a part of the line");
  }
  for (const wchar_t* option : {Option::Port, Option::BaudRate, Option::AddressLength, Option::Address, Option::WindowX,
                                Option::WindowY, Option::WindowWidth, Option::WindowHeight, Option::ParentLink}) {
    // The sign is dropped before the search, so -5 is looked for as "5", and "007" still contains
    // the "7" it was read as. Widening to long long lets the lowest 32-bit value be negated
    // without overflow.
    if (const auto number = NumberAfterOption(line, option))
      fuzz::Require(Contains(line, std::to_wstring(*number < 0 ? -static_cast<long long>(*number) : *number)),
                    "a number is read from the line's digits");
  }
  const auto converter = ConverterOptionOf(line);
  fuzz::Require(!converter || *converter == AutoConverter || *converter == Ql5Converter, "converter code");
  const int mode = StartModeFromCommandLine(line.c_str());
  fuzz::Require(mode >= 0 && mode <= 2, "start mode");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The model is installed once per process; the link state is reset for each input, so a failure
  // can be repeated from its input alone.
  static const bool modelSet = (vkd752::UseLinkModel(), true);
  (void)modelSet;
  ResetLinkState();
  FuzzedDataProvider in(data, size);
  // At most 1024 bytes go to the line, 512 characters; what is left after it is the file.
  const std::wstring line = LineOf(in.ConsumeRandomLengthString(1024));
  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  CheckScanners(line);

  // The caller's file as the run loads it; without a whole one the run starts from defaults.
  const int32_t signature = vkd752::ConfigFileData.signature;
  ConfigHeader header;
  ParamTable records{};
  // Parsing takes a bare pointer, so it must wait for this check of length and signature. Bytes
  // beyond ConfigFileSize are ignored.
  if (CheckConfigBytes(file.data(), std::min(file.size(), ConfigFileSize), &signature) == ConfigBytesWhole) {
    header = ParseConfigHeader(file.data());
    records = ConfigRecordsOf(file.data());
  }
  // Default settings need the signature too, or the check of the saved image below would refuse
  // it.
  header.signature = signature;

  // The options change the header first and the records are then filled from it; in the other
  // order the records would keep the old network settings.
  ApplyNetworkOptions(line, header.network);
  PutNetworkSettingsIntoRecords(header.network, records);
  for (const ParamRecord& record : records)
    fuzz::Require(std::memchr(record.value, '\0', sizeof record.value), "value terminated");

  const ConfigFileImage image = SerializeConfigFile(header, records);
  fuzz::Require(CheckConfigBytes(image.data(), image.size(), &signature) == ConfigBytesWhole,
                "the caller's file loads again");
  // The tables are compared as the bytes they take in the file.
  std::vector<uint8_t> before(ConfigRecordsSize), after(ConfigRecordsSize);
  SerializeParamTable(records, before.data());
  SerializeParamTable(ConfigRecordsOf(image.data()), after.data());
  fuzz::Require(before == after, "the records come back");
  return 0;
}
