// The option texts of a configurator's command line and their scanners: pure functions of the
// line, Windows-free, so that the program and the fuzz targets read a line alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "link/link_state.h"

// Options are found anywhere in the line, whatever their case; an option that contains another
// ("/at" in "/at.off:") counts as both.
namespace CommandLineOption {
constexpr wchar_t Port[] = L"/Port:";
constexpr wchar_t BaudRate[] = L"/bPS:";
constexpr wchar_t Converter[] = L"/RS485:";
constexpr wchar_t AddressLength[] = L"/ALen:";
constexpr wchar_t Address[] = L"/Addr:";
constexpr wchar_t NewNetParams[] = L"/newnetparam";
constexpr wchar_t WindowX[] = L"/x:";
constexpr wchar_t WindowY[] = L"/y:";
constexpr wchar_t WindowWidth[] = L"/w:";
constexpr wchar_t WindowHeight[] = L"/h:";
constexpr wchar_t AutoRead[] = L"/autoread:";
constexpr wchar_t ErrorLogFile[] = L"/elog:";
constexpr wchar_t ConfirmEventName[] = L"/confirmevent:";
constexpr wchar_t ExitEventName[] = L"/exitevent:";
constexpr wchar_t Write[] = L"/write";
constexpr wchar_t Read[] = L"/read";
constexpr wchar_t Silent[] = L"/silent";
constexpr wchar_t Close[] = L"/close";
constexpr wchar_t Test[] = L"/test";
constexpr wchar_t Autotune[] = L"/at";
constexpr wchar_t AutotuneOff[] = L"/at.off:";
constexpr wchar_t ParentLink[] = L"/uni:";
}  // namespace CommandLineOption

// The start mode the loader gives as the leading decimal number of the line: 0 when there is
// none, 2 for 2, 1 for any other number.
int StartModeFromCommandLine(const wchar_t* commandLine);

// ---- Scanners of the option texts (no side effects) ----

// Position of `option` in `line` ignoring case, npos when absent.
size_t FindOption(const std::wstring& line, const wchar_t* option);
inline bool HasOption(const std::wstring& line, const wchar_t* option) {
  return FindOption(line, option) != std::wstring::npos;
}
// The decimal integer right after `option` (an optional sign, then digits); nullopt when the
// option is absent, no digit follows, or the number does not fit an int.
std::optional<int> NumberAfterOption(const std::wstring& line, const wchar_t* option);
// The caller's file: a leading drive path up to ".tmp" followed by a quotation mark or, failing
// that, a blank. Empty when there is none.
std::wstring CallerConfigPathOf(const std::wstring& line);
// The "/elog:" file: a drive path up to ".log"; empty when absent or malformed.
std::wstring ErrorLogPathOf(const std::wstring& line);
// The event name after `option`: the run of Latin letters, digits and "_" that starts right
// after it; empty when that run is empty or longer than 32 characters.
std::wstring EventNameAfterOption(const std::wstring& line, const wchar_t* option);
// "/RS485:": 1 (QL5) for "auto" or "on", 0 for "off", the last match in the 11 characters from
// the option on winning; nullopt when the option is absent or names none of them.
std::optional<int> ConverterOptionOf(const std::wstring& line);

constexpr size_t kMaxEventNameLength = 32;

// The network options of the line over `network` (the settings in force).
void ApplyNetworkOptions(const std::wstring& line, NetworkSettings& network);
// The network settings into the Comm records ("Addr", "A.LEn", "bPS" as the list index) of
// `records`; a baud rate the list lacks becomes -1 in `network` too.
void PutNetworkSettingsIntoRecords(NetworkSettings& network, ParamTable& records);
