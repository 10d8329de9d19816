#include "shell/config/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "link/error_log.h"
#include "link/exit_event.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "shell/autotune/autotune_dialog.h"
#include "shell/app/command_ids.h"
#include "shell/config/config_file.h"
#include "shell/app/configurator_model.h"
#include "shell/app/mode_flags.h"
#include "shell/config/text_search.h"
#include "shell/app/toolbar_status.h"
#include "shell/app/main_window_state.h"
#include "shell/transfer/box_owner.h"

int CloseAfterRun = 0;
HANDLE ConfirmEvent = nullptr;
int ParentLinkEnabled = 0;
WindowPlacementOptions WindowPlacement;

namespace {

namespace Option = CommandLineOption;

bool ReadRunSeen = false;

// "/autoread:" looks only this far from the option's start.
constexpr size_t kAutoReadWindow = 13;

constexpr wchar_t kCannotCreateText[] = L"Программа не может создать файл конфигурации и будет зкрыта.  ";
constexpr wchar_t kCannotRestoreText[] =
    L"Программа не может восстановить конфигурацию из файла и будет закрыта.  ";
constexpr wchar_t kCannotBackUpText[] =
    L"Программа не может создать резервную копию конфигурации и будет закрыта.  ";

void Box(HWND owner, const wchar_t* text, UINT icon) {
  MessageBoxW(owner, text, ErrorCaption().c_str(), MB_OK | icon);
}

// A configuration-file failure that ends the program before anything was changed: the caller's
// file is left as it is (the Exit command's commit would write over it).
int EndWithFileFailure(HWND window) {
  Run.ExitState = ExitCode::ConfigFileFailed;
  DestroyWindow(window);
  return Run.ExitState & 0xFF;
}
int EndWithFileFailure(HWND window, HWND owner, const wchar_t* text, UINT icon) {
  Box(owner, text, icon);
  return EndWithFileFailure(window);
}

// The silent identification of an option run; its boxes over the main window.
int IdentifySilently(HWND window) {
  const BoxOwnerScope boxes(window);
  return IdentifyDeviceSilently();
}

void SendExit(HWND window) {
  if (IsWindow(window)) SendMessageW(window, WM_COMMAND, CMD_EXIT, 0);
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
    // A file that cannot take the configuration cannot take what the run would read: the
    // save's box says why, and the run ends.
    if (SaveConfigFile(nullptr, path.c_str()) != 0) {
      EndWithFileFailure(window);
      return false;
    }
  } else if (Run.ExitState == ExitCode::WriteRun && LoadConfigFile(window, path.c_str()) != 0) {
    EndWithFileFailure(window, window, kCannotRestoreText, MB_ICONERROR);
    return false;
  }
  return true;
}

// Step 6: the network settings into the Comm records of the caller's file. false when the file
// does not hold them afterwards.
bool SaveNetworkSettingsIntoFile() {
  PutNetworkSettingsIntoRecords(Network(), WorkTable);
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

// The network program ends the run: aborted, through the ordinary Exit command, and the
// watcher waits until it has been handled.
void EndRunOnExitEvent() {
  Run.ExitState = ExitCode::Aborted;
  if (MainWindow) SendMessageW(MainWindow, WM_COMMAND, CMD_EXIT, 0);
}

void CreateNamedEvents(const std::wstring& line) {
  const std::wstring confirmName = EventNameAfterOption(line, Option::ConfirmEventName);
  if (!confirmName.empty()) ConfirmEvent = CreateNamedAutoResetEvent(confirmName);
  const std::wstring exitName = EventNameAfterOption(line, Option::ExitEventName);
  if (!exitName.empty()) StartExitEventWatcher(exitName, EndRunOnExitEvent);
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

  ApplyNetworkOptions(line, Network());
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
  if (!ending && IsWriteOrReadRun() && IdentifySilently(window) != Identified) {
    if (Run.ExitState != ExitCode::WrongInstrument) Run.ExitState = ExitCode::NoAnswer;
    DestroyWindow(window);
    ending = true;
  }

  if (!ending && HasOption(line, Option::Test)) {
    // Identification only; the port is taken per transfer as in every run of the caller, and
    // the end keeps what it read without asking.
    Run.ExitState = ExitCode::ReadRun;
    if (Run.ParentLinkMode == 0) Run.ParentLinkMode = kOptionRunLink;
    const int result = IdentifySilently(window);
    if (Run.ExitState != ExitCode::WrongInstrument) Run.ExitState = ExitCode::Success;
    if (result == NoDeviceNameReply) Run.ExitState = ExitCode::NoAnswer;
    SendExit(window);
    ending = true;
  }

  if (!ending && ModelHasAutotune() && HasOption(line, Option::Autotune)) {
    Run.DeviceDisconnected = 0;
    Run.ExitState = ExitCode::AutotuneRun;
    RunAutotuneDialog(window);
    if (HasOption(line, Option::AutotuneOff)) {
      StopAutotuneDialog();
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
