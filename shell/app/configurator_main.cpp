#include "shell/app/configurator_main.h"

#include <string>

#include "link/error_log.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_model.h"
#include "shell/config/command_line.h"
#include "shell/config/config_file.h"
#include "shell/app/main_window.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/page_host.h"
#include "shell/app/rich_edit_library.h"
#include "shell/transfer/shell_link_host.h"
#include "shell/pages/value_fields.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/registration/registration.h"
#include "shell/transfer/worker_slot.h"

namespace {

constexpr int kTitleLength = 100;

// The current directory (the working folder, which holds user files) is never searched for
// libraries: only the program's folder and the system folders are.
void RestrictDllSearch() {
  SetDllDirectoryW(L"");
  using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesProc>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  }
}

void BindModel(const ConfiguratorModel& model) {
  SetConfigurator(model);
  model.useLinkModel();
  SetIdentificationModel(&model.identification);
  SetActiveConfigModel(model.configFile);
  BindLiveConfigHeader();
  UnsupportedFirmwareFlag = &LiveConfigHeader.unsupportedFirmware;
  BindPageSet(model.pages);
  SetBulkModel(model.bulk);
  BindLinkHost(ConfiguratorLinkHost());
  BindWorkerSlot();
  BindRegistration();
}

}  // namespace

int RunConfigurator(HINSTANCE instance, const wchar_t* commandLine, int showCommand,
                    const ConfiguratorModel& model) {
  RestrictDllSearch();
  PreloadRichEditFromSystemFolder();
  BindModel(model);

  wchar_t title[kTitleLength + 1] = {};
  wchar_t className[kTitleLength + 1] = {};
  LoadStringW(instance, IDS_MODEL_NAME, title, kTitleLength);
  LoadStringW(instance, IDS_WINDOW_CLASS, className, kTitleLength);
  AppInstance = instance;
  RegisterMainWindowClass(instance, className);

  StartMode = StartModeFromCommandLine(commandLine);
  CommandLine = commandLine ? commandLine : L"";
  // The error log is written on every normal end: after a start-up that ended the program as
  // well as after the message loop.
  if (!CreateMainWindow(instance, className, title, showCommand)) {
    ErrorLog.WriteLogFile();
    return Run.ExitState;
  }

  HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Accelerators are commands of the main window, whichever control has the focus.
    if (MainWindow && IsWindow(MainWindow) && TranslateAcceleratorW(MainWindow, accelerators, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ErrorLog.WriteLogFile();
  return Run.ExitState;
}
