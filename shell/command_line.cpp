#include "shell/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "link/error_log.h"
#include "link/exit_event.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "shell/baud_rates.h"
#include "shell/command_ids.h"
#include "shell/config_file.h"
#include "shell/configurator_model.h"
#include "shell/mode_flags.h"
#include "shell/text_search.h"
#include "shell/toolbar_status.h"

int CloseAfterRun = 0;
HANDLE ConfirmEvent = nullptr;
int ParentLinkEnabled = 0;
WindowPlacementOptions WindowPlacement;

namespace {

namespace Option = CommandLineOption;

bool ReadRunSeen = false;

// "/RS485:" and "/autoread:" look only this far from the option's start.
constexpr size_t kConverterWindow = 11;
constexpr size_t kAutoReadWindow = 13;

constexpr wchar_t kCannotCreateText[] = L"Программа не может создать файл конфигурации и будет зкрыта.  ";
constexpr wchar_t kCannotRestoreText[] =
    L"Программа не может восстановить конфигурацию из файла и будет закрыта.  ";
constexpr wchar_t kCannotBackUpText[] =
    L"Программа не может создать резервную копию конфигурации и будет закрыта.  ";

// "C:\" at `at`.
bool DrivePathAt(const std::wstring& text, size_t at) {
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
  for (int record = 1; record < kRecordCount; ++record) {
    std::string name = ParamMnemonic(record);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == wanted) return record;
  }
  return 0;
}

void SetRecordValue(const char* mnemonic, int value) {
  if (const int record = RecordByMnemonic(mnemonic))
    CopyRecordText(WorkTable[record].value, std::to_string(value).c_str());
}

void Box(HWND owner, const wchar_t* text, UINT icon) {
  MessageBoxW(owner, text, ErrorCaption().c_str(), MB_OK | icon);
}

// A configuration-file failure that ends the program before anything was changed: the caller's
// file is left as it is (the Exit command's commit would write over it).
int EndWithFileFailure(HWND window, HWND owner, const wchar_t* text, UINT icon) {
  Box(owner, text, icon);
  Run.ExitState = ExitCode::ConfigFileFailed;
  DestroyWindow(window);
  return Run.ExitState & 0xFF;
}

void SendExit(HWND window) {
  if (IsWindow(window)) SendMessageW(window, WM_COMMAND, kExitCommand, 0);
}

// Step 3: the caller's file becomes the configuration of the run. false: the run has ended.
bool TakeCallerConfigFile(HWND window, const std::wstring& line, const std::wstring& path) {
  UseCallerConfigFile(path);
  for (const std::wstring& name : {ConfigNames.DefaultConfigName, ConfigNames.BackupConfigName}) {
    const DWORD extracted = ExtractDefaultConfig(name.c_str());
    if (extracted != 0 && extracted != ERROR_FILE_EXISTS) {
      EndWithFileFailure(window, nullptr, kCannotCreateText, MB_ICONWARNING);
      return false;
    }
  }
  if (HasOption(line, Option::Write)) Run.ExitState = ExitCode::WriteRun;
  if (HasOption(line, Option::Read)) {
    Run.ExitState = ExitCode::ReadRun;
    SaveConfigFile(nullptr, path.c_str());
  } else if (Run.ExitState == ExitCode::WriteRun && LoadConfigFile(window, path.c_str()) != 0) {
    EndWithFileFailure(window, window, kCannotRestoreText, MB_ICONERROR);
    return false;
  }
  return true;
}

void ApplyNetworkOptions(const std::wstring& line) {
  NetworkSettings& network = Network();
  if (auto port = NumberAfterOption(line, Option::Port)) network.port = *port;
  if (auto baud = NumberAfterOption(line, Option::BaudRate)) network.baudRate = *baud;
  if (auto converter = ConverterOptionOf(line)) network.converter = *converter;
  if (auto length = NumberAfterOption(line, Option::AddressLength)) {
    if (*length == 8) network.addressLength = Address8Bit;
    if (*length == 11) network.addressLength = Address11Bit;
  }
  if (auto address = NumberAfterOption(line, Option::Address)) network.address = *address;
}

// Step 6: the network settings into the Comm records of the caller's file. false when the file
// does not hold them afterwards.
bool SaveNetworkSettingsIntoFile() {
  NetworkSettings& network = Network();
  SetRecordValue("Addr", network.address);
  SetRecordValue("A.LEn", network.addressLength);
  const int baudIndex = BaudRateListIndex(network.baudRate);
  if (baudIndex < 0) network.baudRate = -1;
  SetRecordValue("bPS", baudIndex);
  const std::wstring& target =
      ConfigNames.CallerConfigPath.empty() ? ConfigNames.DefaultConfigName : ConfigNames.CallerConfigPath;
  return SaveConfigFile(nullptr, target.c_str()) == 0 && FileHoldsConfiguration(target);
}

void ReadWindowPlacement(const std::wstring& line) {
  WindowPlacement.x = NumberAfterOption(line, Option::WindowX);
  WindowPlacement.y = NumberAfterOption(line, Option::WindowY);
  WindowPlacement.width = NumberAfterOption(line, Option::WindowWidth);
  WindowPlacement.height = NumberAfterOption(line, Option::WindowHeight);
}

void CreateNamedEvents(const std::wstring& line) {
  const std::wstring confirmName = EventNameAfterOption(line, Option::ConfirmEventName);
  if (!confirmName.empty()) ConfirmEvent = CreateNamedAutoResetEvent(confirmName);
  const std::wstring exitName = EventNameAfterOption(line, Option::ExitEventName);
  if (!exitName.empty()) StartExitEventWatcher(exitName);
}

}  // namespace

bool FileHoldsConfiguration(const std::wstring& path) {
  ConfigHeader header = LiveConfigHeader;
  header.signature = ConfigModelInUse().signature;
  const ConfigFileImage expected = SerializeConfigFile(header, WorkTable);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<uint8_t> bytes(expected.size() + 1);
  DWORD got = 0;
  const bool read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != 0;
  CloseHandle(file);
  return read && got == expected.size() && std::equal(expected.begin(), expected.end(), bytes.begin());
}

namespace {

bool IsWriteOrReadRun() {
  return Run.ExitState == ExitCode::WriteRun || Run.ExitState == ExitCode::ReadRun;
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
    if (value > INT_MAX) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

std::wstring CallerConfigPathOf(const std::wstring& line) {
  const std::optional<size_t> start = LeadingDrivePath(line);
  if (!start) return {};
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
  if (length == 0 || length > kMaxEventNameLength) return {};
  return line.substr(from, length);
}

std::optional<int> ConverterOptionOf(const std::wstring& line) {
  const size_t at = FindOption(line, Option::Converter);
  if (at == std::wstring::npos) return std::nullopt;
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
    if (number < 100000) number = number * 10 + (*p - L'0');
  }
  if (!any || number == 0) return 0;
  return number == 2 ? 2 : 1;
}

bool ReadRunRequested() { return ReadRunSeen; }

int ParseCommandLine(HWND window, const std::wstring& line) {
  ConfigNames.CallerConfigPath.clear();
  Run.ExitState = ExitCode::Success;
  if (line.empty() || line[0] == L'0' || line[0] == L'1' || line[0] == L'2') return 0;

  const std::wstring callerPath = CallerConfigPathOf(line);
  if (!callerPath.empty() && !TakeCallerConfigFile(window, line, callerPath)) return Run.ExitState & 0xFF;

  // The caller's file is the configuration of the run: one that cannot be loaded ends the run
  // before anything was written over it.
  if (LoadConfigFile(window, ConfigNames.DefaultConfigName.c_str()) != 0 && !callerPath.empty())
    return EndWithFileFailure(window, window, kCannotRestoreText, MB_ICONERROR);
  if (SaveConfigFile(window, ConfigNames.BackupConfigName.c_str()) != 0)
    return EndWithFileFailure(window, nullptr, kCannotBackUpText, MB_ICONWARNING);

  ApplyNetworkOptions(line);
  // "/newnetparam" only hands the settings back in the caller's file; the program then ends,
  // and no operation of the line is started any more.
  bool ending = false;
  if (HasOption(line, Option::NewNetParams)) {
    if (!SaveNetworkSettingsIntoFile()) Run.ExitState = ExitCode::ConfigFileFailed;
    ending = true;
  }
  ReadWindowPlacement(line);
  {
    const size_t at = FindOption(line, Option::AutoRead);
    if (at != std::wstring::npos && FindIgnoringCase(line.substr(at, kAutoReadWindow), L"off") != std::wstring::npos)
      AutoReadMode = 0;
  }
  ErrorLogPath = ErrorLogPathOf(line);
  CreateNamedEvents(line);

  // Later tests win: "/silent" over "/read" over "/write". A "/newnetparam" run has ended
  // and keeps the state its file left.
  int requested = ExitCode::Success;
  if (HasOption(line, Option::Write)) requested = ExitCode::WriteRun;
  if (HasOption(line, Option::Read)) requested = ExitCode::ReadRun;
  if (HasOption(line, Option::Silent)) requested = ExitCode::SilentRun;
  if (HasOption(line, Option::Close)) CloseAfterRun = 1;
  if (!ending) Run.ExitState = requested;
  ReadRunSeen = Run.ExitState == ExitCode::ReadRun;

  const int operation = Run.ExitState;
  if (operation == ExitCode::WriteRun || operation == ExitCode::ReadRun || operation == ExitCode::SilentRun)
    Run.ParentLinkMode = kOptionRunLink;
  if (operation == ExitCode::WriteRun || operation == ExitCode::SilentRun) {
    const int inputType = ConfigModelInUse().inputTypeRecord;
    KeyParamCache[inputType] = std::atoi(WorkTable[inputType].value);
  }

  // A run that could not identify its instrument did nothing: it ends without the commit of
  // Exit, which would write the caller's and the loader's files and delete the backup.
  if (!ending && IsWriteOrReadRun() && IdentifyDeviceSilently(window) != Identified) {
    if (Run.ExitState != ExitCode::WrongInstrument) Run.ExitState = ExitCode::NoAnswer;
    DestroyWindow(window);
    ending = true;
  }

  if (!ending && HasOption(line, Option::Test)) {
    // Identification only; the port is taken per transfer as in every run of the caller, and
    // the end keeps what it read without asking.
    Run.ExitState = ExitCode::ReadRun;
    if (Run.ParentLinkMode == 0) Run.ParentLinkMode = kOptionRunLink;
    const int result = IdentifyDeviceSilently(window);
    if (Run.ExitState != ExitCode::WrongInstrument) Run.ExitState = ExitCode::Success;
    if (result == NoDeviceNameReply) Run.ExitState = ExitCode::NoAnswer;
    SendExit(window);
    ending = true;
  }

  if (!ending && HasOption(line, Option::Autotune)) {
    Run.DeviceDisconnected = 0;
    Run.ExitState = ExitCode::AutotuneRun;
    Configurator().autotune.runDialog(window);
    if (HasOption(line, Option::AutotuneOff)) {
      Configurator().autotune.stopDialog();
      SendExit(window);
      ending = true;
    }
  }

  if (IsWindow(window) && (IsWriteOrReadRun() || Run.ExitState == ExitCode::SilentRun))
    EnableMenuItem(MainMenuBar, CMD_CHOOSE_INSTRUMENT, MF_BYCOMMAND | MF_GRAYED);
  if (Run.ExitState == ExitCode::SilentRun) Run.ParentLinkMode = kSilentRunLink;
  if (!HasOption(line, Option::Port)) Run.ParentLinkMode = kNoPortOptionLink;
  if (auto uni = NumberAfterOption(line, Option::ParentLink)) ParentLinkEnabled = *uni;

  if (ending && IsWindow(window)) {
    // "/newnetparam": the file is written; nothing else of the run remains to be kept.
    DestroyWindow(window);
    DeleteFileW(ConfigNames.BackupConfigName.c_str());
  }
  return Run.ExitState & 0xFF;
}
