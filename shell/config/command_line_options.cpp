/*
 * Turns the command line's text into option values, then into link settings and configuration
 * records. The option scanners find their text with FindOption, read what follows it, and report
 * an absent or malformed value as nullopt or an empty string. ApplyNetworkOptions lays the values
 * found over the settings in force; PutNetworkSettingsIntoRecords carries those settings into the
 * records, so it must run second for the line's options to reach them.
 */
#include "shell/config/command_line_options.h"

#include <climits>
#include <iterator>

#include "shell/network/baud_rates.h"
#include "shell/config/text_search.h"

namespace {

namespace Option = CommandLineOption;

// "/RS485:" looks only this far from the option's start.
constexpr size_t kConverterWindow = 11;

// "C:\" at `at`.
bool DrivePathAt(const std::wstring& text, size_t at) {
  // The size test comes first so the indexing stays in range; the drive character itself is not
  // checked.
  return text.size() > at + 2 && text[at + 1] == L':' && text[at + 2] == L'\\';
}

// Start of a drive path at character 0, or at 1 after one leading character such as a quote.
std::optional<size_t> LeadingDrivePath(const std::wstring& text) {
  if (DrivePathAt(text, 0)) return 0;
  if (DrivePathAt(text, 1)) return 1;
  return std::nullopt;
}

bool IsEventNameCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// Record of the active model whose mnemonic (without its trailing blanks) is `mnemonic`.
int RecordByMnemonic(const char* mnemonic) {
  const std::string wanted(mnemonic);
  // Starts at 1 because 0 is the result for a mnemonic the model lacks.
  for (int record = 1; record < kRecordCount; ++record) {
    std::string name = ParamMnemonic(record);
    // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == wanted) return record;
  }
  return 0;
}

void SetRecordValue(ParamTable& records, const char* mnemonic, int value) {
  // Record 0 counts as false, so a model without this mnemonic is skipped silently.
  if (const int record = RecordByMnemonic(mnemonic))
    CopyRecordText(records[record].value, std::to_string(value).c_str());
}

}  // namespace

size_t FindOption(const std::wstring& line, const wchar_t* option) { return FindIgnoringCase(line, option); }

std::optional<int> NumberAfterOption(const std::wstring& line, const wchar_t* option) {
  const size_t at = FindOption(line, option);
  if (at == std::wstring::npos) return std::nullopt;
  size_t i = at + std::char_traits<wchar_t>::length(option);
  bool negative = false;
  if (i < line.size() && (line[i] == L'-' || line[i] == L'+')) negative = line[i++] == L'-';
  long long value = 0;
  size_t digits = 0;
  for (; i < line.size() && line[i] >= L'0' && line[i] <= L'9'; ++i, ++digits) {
    value = value * 10 + (line[i] - L'0');
    // Tested after each digit, so value never gets large enough to overflow long long.
    if (value > INT_MAX) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

std::wstring CallerConfigPathOf(const std::wstring& line) {
  const std::optional<size_t> start = LeadingDrivePath(line);
  if (!start) return {};
  // The quoted ending is tried first so that a blank inside a quoted path does not cut it:
  // "C:\a.tmp b\c.tmp" matches at the last .tmp. Adding 4 below keeps the extension and drops the
  // terminator.
  size_t end = FindIgnoringCase(line, L".tmp\"", *start);
  if (end == std::wstring::npos) end = FindIgnoringCase(line, L".tmp ", *start);
  if (end == std::wstring::npos) return {};
  return line.substr(*start, end + 4 - *start);
}

std::wstring ErrorLogPathOf(const std::wstring& line) {
  const size_t at = FindOption(line, Option::ErrorLogFile);
  if (at == std::wstring::npos) return {};
  const std::wstring text = line.substr(at + std::size(Option::ErrorLogFile) - 1);
  const size_t end = FindIgnoringCase(text, L".log");
  const std::optional<size_t> start = LeadingDrivePath(text);
  if (end == std::wstring::npos || !start || end < *start) return {};
  return text.substr(*start, end + 4 - *start);
}

std::wstring EventNameAfterOption(const std::wstring& line, const wchar_t* option) {
  const size_t at = FindOption(line, option);
  if (at == std::wstring::npos) return {};
  const size_t from = at + std::char_traits<wchar_t>::length(option);
  size_t end = from;
  while (end < line.size() && IsEventNameCharacter(line[end])) ++end;
  const size_t length = end - from;
  // An overlong name is rejected whole, since a shortened one would name a different event.
  if (length == 0 || length > kMaxEventNameLength) return {};
  return line.substr(from, length);
}

std::optional<int> ConverterOptionOf(const std::wstring& line) {
  const size_t at = FindOption(line, Option::Converter);
  if (at == std::wstring::npos) return std::nullopt;
  // The option takes 7 of the 11 characters, leaving 4, just enough for "auto"; text further along
  // is not seen.
  const std::wstring window = line.substr(at, kConverterWindow);
  const auto contains = [&window](const wchar_t* word) { return FindIgnoringCase(window, word) != std::wstring::npos; };
  // Each later test wins, as the options are read in this order.
  std::optional<int> converter;
  if (contains(L"auto")) converter = Ql5Converter;
  if (contains(L"off")) converter = AutoConverter;
  if (contains(L"on")) converter = Ql5Converter;
  return converter;
}

int StartModeFromCommandLine(const wchar_t* commandLine) {
  const wchar_t* p = commandLine ? commandLine : L"";
  while (*p == L' ' || *p == L'\t') ++p;
  long number = 0;
  bool any = false;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    any = true;
    // Growth stops once six digits are held, so long cannot overflow; later digits are consumed
    // without effect, as the number already differs from 2. "002" still yields 2.
    if (number < 100000) number = number * 10 + (*p - L'0');
  }
  if (!any || number == 0) return 0;
  return number == 2 ? 2 : 1;
}

void ApplyNetworkOptions(const std::wstring& line, NetworkSettings& network) {
  if (auto port = NumberAfterOption(line, Option::Port)) network.port = *port;
  if (auto baud = NumberAfterOption(line, Option::BaudRate)) network.baudRate = *baud;
  if (auto converter = ConverterOptionOf(line)) network.converter = *converter;
  // Only 8 and 11 are accepted; another length, like an absent option, leaves the current setting.
  if (auto length = NumberAfterOption(line, Option::AddressLength)) {
    if (*length == 8) network.addressLength = Address8Bit;
    if (*length == 11) network.addressLength = Address11Bit;
  }
  if (auto address = NumberAfterOption(line, Option::Address)) network.address = *address;
}

void PutNetworkSettingsIntoRecords(NetworkSettings& network, ParamTable& records) {
  SetRecordValue(records, "Addr", network.address);
  SetRecordValue(records, "A.LEn", network.addressLength);
  const int baudIndex = BaudRateListIndex(network.baudRate);
  // The negative index itself still goes into the bPS record below.
  if (baudIndex < 0) network.baudRate = -1;
  SetRecordValue(records, "bPS", baudIndex);
}
