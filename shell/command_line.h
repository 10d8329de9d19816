// The command line of a configurator: the loader's bare start mode, or the options with which
// the outside network program starts a run (its configuration file, the link settings, the
// window placement, named events, the operation) and reads the result as the exit code.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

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

// ExitState values of option-driven runs (the process exit code).
namespace ExitCode {
constexpr int Success = 0;
constexpr int WriteRun = 1;
constexpr int ReadRun = 2;
constexpr int SilentRun = 3;
constexpr int AutotuneRun = 5;
constexpr int ConfigFileFailed = 200;
constexpr int PortNotOpened = 201;
constexpr int NoAnswer = 202;
constexpr int InstrumentError = 204;
constexpr int Aborted = 205;
constexpr int WrongInstrument = 206;
}  // namespace ExitCode

// ParentLinkMode values: 0 ordinary run; non-zero opens the port per transfer.
constexpr int kOptionRunLink = 1;      // "/write", "/read" or "/silent"
constexpr int kSilentRunLink = 3;      // "/silent"
constexpr int kNoPortOptionLink = 4;   // options without "/Port:"

// "/close": a read-all or write-all run closes its dialog and ends the program.
extern int CloseAfterRun;
// "/confirmevent:": created under the caller's name and kept to the end; never signalled.
extern HANDLE ConfirmEvent;
// "/uni:": the parent line link would need it; that link is not part of this system.
extern int ParentLinkEnabled;

// "/x:", "/y:", "/w:", "/h:" as given (absent: nullopt).
struct WindowPlacementOptions {
  std::optional<int> x, y, width, height;
};
extern WindowPlacementOptions WindowPlacement;

// The start mode the loader gives as the leading decimal number of the line: 0 when there is
// none, 2 for 2, 1 for any other number.
int StartModeFromCommandLine(const wchar_t* commandLine);

// Reads the options of `line` (the command line after the program name) and starts what they
// ask: the caller's file, the link settings, the events and the exit watcher, identification,
// the model's autotuning.
// Called once by the start-up on the user-interface thread, after the configuration file was
// loaded and backed up. Returns the low byte of ExitState. A line that is empty or starts with
// "0", "1" or "2" is the loader's and is not read. When the run must end at once, the main
// window has been destroyed on return.
int ParseCommandLine(HWND mainWindow, const std::wstring& line);

// True after a line with "/read" was read: the end of that run checks the caller's file.
bool ReadRunRequested();

// True when the file at `path` holds exactly the configuration in memory, as SaveConfigFile
// writes it. A save can leave the file untouched without failing (a read-only file), so a run
// whose result is the file checks it this way.
bool FileHoldsConfiguration(const std::wstring& path);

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
