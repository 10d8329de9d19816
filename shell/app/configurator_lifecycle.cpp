#include "shell/app/configurator_lifecycle.h"

#include <cstdlib>
#include <string>

#include "link/exit_event.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "winui/system_error_box.h"
#include "winui/window_utils.h"
#include "shell/app/app_registry.h"
#include "shell/bulk/bulk_run.h"
#include "shell/report/chart_hook.h"
#include "shell/app/command_ids.h"
#include "shell/config/command_line.h"
#include "shell/config/config_file.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_layout.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_protocol.h"
#include "shell/report/report_commands.h"
#include "shell/app/rich_edit_library.h"
#include "shell/app/toolbar_status.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/pages/value_fields.h"
#include "shell/registration/registration_internal.h"
#include "shell/transfer/worker_slot.h"
#include "shell/transfer/box_owner.h"

namespace {

constexpr COLORREF kHatchColour = 0xF4F4F4;

void LoadRichEditLibrary() {
  if (!LoadRichEditFromSystemFolder())
    MessageBoxW(nullptr, L"Error loading RichEdit32 (or RICHED20) DLL.  ", L"CLib", MB_ICONWARNING);
}

// The program's folder becomes the current directory, then its parent: the loader's folder,
// where the configuration files live.
void EnterWorkingFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    std::wstring folder(path, length);
    const size_t slash = folder.find_last_of(L'\\');
    if (slash != std::wstring::npos) {
      folder.resize(slash);
      if (SetCurrentDirectoryW(folder.c_str())) SetCurrentDirectoryW(L"..");
    }
  }
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  ConfigNames.WorkingFolder = current;
  LoaderFolder = ConfigNames.WorkingFolder;
}

// Boxes of the start-up failures that end the program.
void EndStartup(HWND window, const wchar_t* text) {
  MessageBoxW(nullptr, text, ErrorCaption().c_str(), MB_ICONWARNING);
  DestroyWindow(window);
}

// false when the run ends: a "/write" or "/read" run without its port.
bool StartConnected(HWND window) {
  const BoxOwnerScope boxes(window);
  if (OpenConfiguredPort() != 1 && (Run.ExitState == ExitCode::WriteRun || Run.ExitState == ExitCode::ReadRun)) {
    Run.ExitState = ExitCode::PortNotOpened;
    SendMessageW(window, WM_COMMAND, CMD_EXIT, 0);
    return false;
  }
  if (IdentificationData().connectedStartIdentifies) ReadDeviceKeySettings();
  ReadOutputKindAndDecimalPoints();
  Run.DeviceDisconnected = 1;
  ShowConnectionMode(window);
  Run.DeviceDisconnected = 0;
  SetConnectionTitle(window, FileTitleOf(ConfigNames.DefaultConfigName));
  if (AutoReadMode == 1) CheckMenuItem(MainMenuBar, CMD_AUTO_READ, MF_BYCOMMAND | MF_CHECKED);
  return true;
}

}  // namespace

void TakeOfflineOutputKinds() {
  const IdentificationModel& identification = IdentificationData();
  if (!identification.offlineOutputKindFromHeader) {
    const auto takeFromFile = [](int record) { KeyParamCache[record] = std::atoi(WorkTable[record].value); };
    const RecordList& listed = identification.offlineOutputKindRecords;
    for (int i = 0; i < listed.count; ++i) takeFromFile(listed.items[i]);
    if (listed.count == 0)
      for (int i = 0; i < identification.outputKindReadCount; ++i) takeFromFile(identification.outputKindReads[i].record);
    return;
  }
  const int outputRecord = identification.outputKindRecord;
  const int32_t kind = LiveConfigHeader.offlineOutputKind == 1 ? 1 : 0;
  KeyParamCache[outputRecord] = kind;
  const char* text = kind ? "1" : "0";
  CopyRecordText(WorkTable[outputRecord].value, text);
  SetReferenceValue(outputRecord, text);
}

namespace {

void StartWithoutInstrument(HWND window) {
  Run.DeviceDisconnected = 0;
  ShowConnectionMode(window);
  Run.DeviceDisconnected = 1;
  SetConnectionTitle(window, FileTitleOf(ConfigNames.DefaultConfigName));
  CheckMenuItem(MainMenuBar, CMD_AUTO_READ, MF_BYCOMMAND | MF_UNCHECKED);
  AutoReadMode = 0;

  // "/silent" runs with the connected look and takes the port per transfer; options without
  // "/Port:" keep the look without the instrument, with the link settings greyed.
  if (Run.ParentLinkMode == kSilentRunLink) {
    Run.DeviceDisconnected = 1;
    ShowConnectionMode(window);
    Run.DeviceDisconnected = 0;
  } else if (Run.ParentLinkMode == kNoPortOptionLink) {
    Run.DeviceDisconnected = 0;
    ShowConnectionMode(window);
    Run.DeviceDisconnected = 1;
  }

  TakeOfflineOutputKinds();
}


// Option-driven runs: minimised unless the caller gave a size, placed where it said when it
// gave one; otherwise centred at the base size.
void PlaceMainWindow(HWND window, int run) {
  const bool sized = WindowPlacement.width || WindowPlacement.height;
  if ((run == ExitCode::WriteRun || run == ExitCode::ReadRun) && !sized) {
    ShowWindow(window, SW_MINIMIZE);
    return;
  }
  if ((run == ExitCode::WriteRun || run == ExitCode::ReadRun || run == ExitCode::SilentRun) &&
      WindowPlacement.width && WindowPlacement.height) {
    SetWindowPos(window, nullptr, WindowPlacement.x.value_or(0), WindowPlacement.y.value_or(0),
                 *WindowPlacement.width, *WindowPlacement.height, SWP_NOZORDER);
    ShowWindow(window, SW_SHOW);
    return;
  }
  int x = 0, y = 0;
  const int width = MainWindowWidth(), height = MainWindowHeight();
  ComputeCenteredPosition(width, height, &x, &y);
  // A normal start made the window there already: a move to where it is costs a round of
  // messages before it shows.
  RECT now{};
  GetWindowRect(window, &now);
  const bool placed = now.left == x && now.top == y && now.right - now.left == width && now.bottom - now.top == height;
  if (x >= 0 && y >= 0 && !placed) SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
  ShowWindow(window, SW_SHOW);
  LayOutPageArea(window);
}

// An option-driven run delivers its result in the caller's file: a save that wrote nothing into
// it, or a "/read" run whose file does not hold what was read, is a failed run, not a success.
void CheckCallersFileResult() {
  if (Run.ExitState != ExitCode::Success || ConfigNames.CallerConfigPath.empty()) return;
  if (CallersFileLeftUnwritten() ||
      (ReadRunRequested() && !FileHoldsConfiguration(ConfigNames.CallerConfigPath)))
    Run.ExitState = ExitCode::ConfigFileFailed;
}

}  // namespace

bool RunStartup(HWND window) {
  EnterWorkingFolder();
  WhiteDialogBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HatchedDialogBrush = CreateHatchBrush(HS_BDIAGONAL, kHatchColour);
  CreateToolbarAndStatusBar(window);
  BusFreeEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  if (!BusFreeEvent) ShowSystemErrorDescription(0);
  // The model's file names from a clean start; the file dialogs open in the system drive's
  // configuration folder.
  SetActiveConfigModel(ConfigModelInUse());

  CreatePageArea(window);

  const ConfiguratorModel& model = Configurator();
  RegisterConfiguratorPath(window, model.registryKey,
                           ConfigNames.WorkingFolder + L"\\" + model.configFile.folderName + L"\\VKD7xx.exe",
                           model.configFile.modelName);
  LoadRichEditLibrary();
  if (model.chart.text) MapChartLibraryEarly();
  LastConfigName = ConfigNames.DefaultConfigName;

  const DWORD extracted = ExtractDefaultConfig(ConfigNames.MainConfigName.c_str());
  if (extracted != 0 && extracted != ERROR_FILE_EXISTS) {
    EndStartup(window, L"Программа не может создать файл конфигурации и будет закрыта.  ");
    return false;
  }
  if (LoadConfigFile(window, ConfigNames.DefaultConfigName.c_str()) != 0) {
    // Whatever kept the file from loading: a caller must not take the end for a success.
    Run.ExitState = ExitCode::ConfigFileFailed;
    EndStartup(window, L"Программа не может восстановить конфигурацию из файла и будет закрыта.  ");
    return false;
  }
  ModelName = model.configFile.modelName;
  SetTitleModelName(window);
  if (SaveConfigFile(window, ConfigNames.BackupConfigName.c_str()) != 0) {
    EndStartup(window, L"Программа не может создать резервную копию конфигурации и будет закрыта.  ");
    return false;
  }

  ParseCommandLine(window, CommandLine);
  if (!IsWindow(window)) return false;
  // The file of the run (the caller's, when it gave one) decides the structure from here on.
  ActivePageSet->rules.afterTablesReplaced();

  // The options set ExitState 1..3 for the runs they start; otherwise the start mode decides.
  const int operation = Run.ExitState;
  const bool optionRun = operation >= ExitCode::WriteRun && operation <= ExitCode::SilentRun;
  if (!optionRun && StartMode == 0) {
    SendMessageW(window, WM_COMMAND, CMD_EXIT, 0);
    return false;
  }
  if (operation == 1 || operation == 2 || (!optionRun && StartMode == 1)) {
    if (!StartConnected(window)) return false;
  } else {
    StartWithoutInstrument(window);
  }

  HoldPageTooltips();
  CreatePageTabs(window);
  SwitchPage(PageContainer, 0);
  CheckMenuItem(MainMenuBar, CMD_HINTS, MF_BYCOMMAND | MF_CHECKED);

  // The run the options asked for goes on even when a start-up read already stored an error
  // as the exit code: the run keeps that code, but must not be skipped, or it would never end.
  PlaceMainWindow(window, operation);
  // Posted, so that the window's first paint comes first.
  PostMessageW(window, kAfterFirstShowMsg, 0, 0);
  TransferErrorLog.Clear();

  switch (operation) {
    case ExitCode::WriteRun:
      SendMessageW(window, WM_COMMAND, CMD_WRITE_ALL, 0);
      break;
    case ExitCode::ReadRun:
      OpenProgressDialog(window, ReadAllOperation);
      break;
    case ExitCode::SilentRun:
      if (Run.ExitState == ExitCode::SilentRun) Run.ExitState = ExitCode::Success;
      break;
  }
  return true;
}

void RunAfterFirstShow() {
  ReleasePageTooltips();
  MakeMainWindowTooltips(MainWindow);
  MakePageTabTooltips();
  LoadMenuPictures();
  MakeWorkerThreadAhead();  // the first run starts as fast as the ones after it
}

void ExitConfigurator(HWND window) {
  // The exit event may ask for the end while an Exit already runs (its waits serve sent
  // messages): one Exit is enough.
  static bool exiting = false;
  if (exiting) return;
  exiting = true;
  StopWorker();
  StopRegistrationThread();
  CommitConfigChanges(window);
  CheckCallersFileResult();
  CloseOpenConfigHandle();
  if (ComPortHandle) {
    CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
  }
  DeleteGdiObjects();
  DeleteReportPrintFiles();
  FreeChartLibrary();
  DeleteFileW(ConfigNames.BackupConfigName.c_str());
  if (BusFreeEvent) CloseHandle(BusFreeEvent);
  BusFreeEvent = nullptr;
  CloseExitEventHandles();
  if (HatchedDialogBrush) DeleteObject(HatchedDialogBrush);
  HatchedDialogBrush = nullptr;
  DestroyParamContextMenu();
  DestroyWindow(window);
}
