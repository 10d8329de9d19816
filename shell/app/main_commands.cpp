/*
 * Maps WM_COMMAND ids to work on the parameter tables, the configuration file, the instrument link
 * and the transfer worker. HandleMainCommand finds the handler in a table, lets the page on show
 * store its fields before an outermost command, then runs it. Handlers share the file names in
 * ConfigNames, WorkTable and the flag Run.DeviceDisconnected. Some send further commands to the
 * same window and so re-enter the dispatcher before they return. Loading handlers follow one
 * order: replace the tables, reload the page, then apply the rules and access level that depend on
 * them.
 */
#include "shell/app/main_commands.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "link/identification.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "shell/app/access_levels.h"
#include "shell/app/command_ids.h"
#include "shell/config/config_file.h"
#include "shell/bulk/bulk_run.h"
#include "shell/report/chart_hook.h"
#include "shell/app/configurator_lifecycle.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/network/network_settings_dialog.h"
#include "shell/pages/page_host.h"
#include "shell/report/report_commands.h"
#include "shell/registration/registration.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/app/toolbar_status.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"
#include "shell/transfer/box_owner.h"

namespace {

// Pause before the registration branch of CheckConnection reads the name and version texts from
// the table.
constexpr DWORD kRegistrationWaitMs = 800;
constexpr DWORD kLoaderStartDelayMs = 100;

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_SIZE:
      EndDialog(dialog, IDOK);
      return TRUE;
    // For the colour messages a dialog procedure returns the brush itself as its result, not TRUE,
    // so the value of HatchedDialogColour goes back unchanged.
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return HatchedDialogColour(message, wParam);
    default:
      return FALSE;
  }
}

// SendMessageW returns after the command has been carried out. CheckConnection relies on this when
// it sets the connection flag, sends a command and changes the flag again.
void Command(HWND window, int id) { SendMessageW(window, WM_COMMAND, id, 0); }

// The working file's title, else the last file opened, else the default file.
std::wstring CurrentFileTitle() {
  std::wstring title = FileTitleOf(ConfigNames.CurrentConfigPath);
  if (title.empty()) title = LastConfigName;
  if (title.empty()) title = ConfigNames.DefaultConfigName;
  return title;
}

// Stores the name in FileTitle, cut to 128 characters, before it goes into the title. The
// connection part of the title comes from Run.DeviceDisconnected, so callers set that flag first.
void ShowTitleWithFile(HWND window) {
  FileTitle = CurrentFileTitle();
  if (FileTitle.size() > 128) FileTitle.resize(128);
  SetConnectionTitle(window, FileTitle);
}

// Writes the tables under the backup name. A failure is reported here and not returned, so callers
// carry on with their remaining steps.
void SaveBaseline(HWND window) {
  if (SaveConfigFile(window, ConfigNames.BackupConfigName.c_str()) != 0)
    MessageBoxW(window, L"Ошибка при сохранении копии измененной конфигурации.  ",
                ErrorCaption().c_str(), MB_ICONWARNING);
}

// Writes the cached key value as decimal text, so a cached 3 becomes "3" in the work table. With
// alsoReference the same text goes to the reference value, and the two agree.
void SetOutputKindText(bool alsoReference) {
  const int record = IdentificationData().outputKindRecord;
  const std::string text = std::to_string(KeyParamCache[record]);
  CopyRecordText(WorkTable[record].value, text.c_str());
  if (alsoReference) SetReferenceValue(record, text.c_str());
}

// New tables, or key settings just read, may describe another structure and protection.
void FollowReplacedTables() {
  ActivePageSet->rules.afterTablesReplaced();
  ApplyAccessLevel();
}

void NewConfiguration(HWND window) {
  // Nothing of the tables changes before the user agreed.
  CommitConfigChanges(window);
  if (MessageBoxW(window, L"Загрузить в конфигуратор заводские параметры?  ",
                  ConfiguratorCaption().c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  Configurator().loadFactoryDefaults();
  const IdentificationModel& identification = IdentificationData();
  // The factory load fills the tables first; the device name and version are then written over it
  // from their own strings. Before the load, these texts would be exposed to being overwritten.
  CopyRecordText(WorkTable[identification.deviceNameRecord].value, DeviceNameText.c_str());
  CopyRecordText(WorkTable[identification.versionRecord].value, FirmwareVersionText.c_str());
  // The flash version describes the instrument last checked, not the factory configuration.
  if (identification.flashVersionRecord) CopyRecordText(WorkTable[identification.flashVersionRecord].value, "");
  for (ParamRecord& record : ParamInfoTable)
    record.valueColour = record.editColour = record.ownerColour = PlainColour;
  SetOutputKindText(true);
  // The page is reloaded after the name, version, colours and output kind are in place, so that
  // its load message comes when the tables are complete.
  if (CurrentPage) SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
  FollowReplacedTables();
}

// Checks the chosen file by stages: a choice was made, the size fits, the content loads. The
// failures up to the size check put LastConfigName back as the current path and leave the tables
// alone. Only after the load do the page, the rules, the header, the backup and the title follow.
void OpenConfiguration(HWND window) {
  CommitConfigChanges(window);
  CloseOpenConfigHandle();
  HANDLE chosen = ChooseConfigFileToOpen(window);
  ReturnToWorkingFolder();
  if (!chosen) {
    ConfigNames.CurrentConfigPath = LastConfigName;
    return;
  }
  CheckReadOnlyConfigFile(window, ConfigNames.CurrentConfigPath.c_str(), ReadOnlyInformation);

  WIN32_FILE_ATTRIBUTE_DATA data{};
  const bool sized = GetFileAttributesExW(ConfigNames.CurrentConfigPath.c_str(),
                                          GetFileExInfoStandard, &data);
  // The high half of the size must be zero as well. A file of 4 GiB plus ConfigFileSize bytes has
  // the expected low half and would pass a test of that half alone.
  if (!sized || data.nFileSizeHigh != 0 || data.nFileSizeLow != ConfigFileSize) {
    MessageBoxW(window, L"Недействительный файл конфигурации.  ", ErrorCaption().c_str(),
                MB_ICONWARNING);
    ConfigNames.CurrentConfigPath = LastConfigName;
    CloseOpenConfigHandle();
    return;
  }
  // The live header is put aside before the load, because it is written back afterwards to both
  // the live header and its backup.
  HeaderKeptAtOpen = LiveConfigHeader;
  CloseOpenConfigHandle();
  if (const int loaded = LoadChosenConfigFile(window, ConfigNames.CurrentConfigPath.c_str()); loaded != 0) {
    // Unreadable: the file in use stays; refused by its content: the default file takes over.
    if (loaded == -1) ConfigNames.CurrentConfigPath = LastConfigName;
    else ConfigNames.CurrentConfigPath.clear();
    return;
  }
  if (CurrentPage) SendMessageW(CurrentPage, LoadPageMsg, 0, 0);
  FollowReplacedTables();
  // An opened file contributes its records only: the link settings stay those of the run.
  ConfigHeaderBackup = HeaderKeptAtOpen;
  LiveConfigHeader = HeaderKeptAtOpen;

  ReturnToWorkingFolder();
  // The backup is written after the header has been put back. If that fails, the function ends
  // before the title and LastConfigName move to the new file.
  if (SaveConfigFile(window, ConfigNames.BackupConfigName.c_str()) != 0) {
    MessageBoxW(window, L"Ошибка при сохранении копии измененной конфигурации.  ",
                ErrorCaption().c_str(), MB_ICONWARNING);
    return;
  }
  ShowTitleWithFile(window);
  // This name is the fallback for a later cancelled or rejected choice, so it advances here, at
  // the end of a successful open.
  LastConfigName = ConfigNames.CurrentConfigPath;
}

void SaveConfiguration(HWND window) {
  CloseOpenConfigHandle();
  SaveConfigFile(window, ConfigNames.CurrentConfigPath.c_str());
  // When the read-only check answers true, the command ends and the backup copy is not written.
  if (CheckReadOnlyConfigFile(window, ConfigNames.CurrentConfigPath.c_str(), ReadOnlyWarning)) return;
  ReturnToWorkingFolder();
  SaveBaseline(window);
}

void SaveConfigurationAs(HWND window) {
  CloseOpenConfigHandle();
  // A cancelled choice ends the command before anything is written.
  if (!ChooseConfigFileToSave(window)) return;
  CloseOpenConfigHandle();
  SaveConfigFile(window, ConfigNames.CurrentConfigPath.c_str());
  ReturnToWorkingFolder();
  SaveBaseline(window);
  ShowTitleWithFile(window);
}

// The order matters: ShowConnectionMode reads the flag as it was and shows the opposite mode,
// while the title reads it after the flip. With the flag at 1 the commands are enabled, the flag
// becomes 0 and the title says connected.
void FlipConnectionMode(HWND window) {
  ShowConnectionMode(window);
  Run.DeviceDisconnected = Run.DeviceDisconnected ? 0 : 1;
  ShowTitleWithFile(window);
}

// Clearing the flag first makes the flip land on 1 whatever the mode was, so a repeated disconnect
// gives the same end state. Automatic reading is switched off too; automatic writing keeps its
// setting.
void Disconnect(HWND window) {
  Run.DeviceDisconnected = 0;
  FlipConnectionMode(window);
  AutoReadMode = 0;
  SetMenuCommandChecked(CMD_AUTO_READ, false);
}

void Connect(HWND window) {
  // Setting the flag to 1 makes the flip after a successful identification land on 0, connected.
  // Any other result, including -1 when the check did not run, goes through Disconnect, even if
  // the check has already sent that command.
  Run.DeviceDisconnected = 1;
  if (CheckConnection(window) == Identified)
    FlipConnectionMode(window);
  else
    Disconnect(window);
}

// Writing a group by hand is offered while automatic writing is off, on the toolbar and in the
// menu alike. ShowConnectionMode applies the same restriction when it enables the commands again.
void ToggleAutoWrite() {
  AutoWriteMode = AutoWriteMode ? 0 : 1;
  SetMenuCommandChecked(CMD_AUTO_WRITE, AutoWriteMode != 0);
  SetToolbarButtonEnabled(CMD_WRITE_GROUP, AutoWriteMode == 0);
  SetMenuCommandEnabled(CMD_WRITE_GROUP, AutoWriteMode == 0);
}

void ToggleAutoRead() {
  AutoReadMode = AutoReadMode ? 0 : 1;
  SetMenuCommandChecked(CMD_AUTO_READ, AutoReadMode != 0);
  // Switching the mode on requests a switch to the page type already current; switching it off
  // leaves the page alone.
  if (AutoReadMode) SwitchPage(PageContainer, CurrentPageType);
}

void ToggleHints() {
  HintsEnabled = HintsEnabled ? 0 : 1;
  SetMenuCommandChecked(CMD_HINTS, HintsEnabled != 0);
  ApplyHintsEnabled();
  ApplyHintsToChart();
}

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  // GetWindowsDirectoryW returns the length without the terminator, 0 on failure, or the size
  // needed when the buffer is too small. The two bounds turn both failures into an empty string.
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The help viewer by its full path in the Windows folder, the help file by its full path.
void ShowHelp(HWND window) {
  const std::wstring helpName = Configurator().helpFile;
  const std::wstring helpPath = ConfigNames.WorkingFolder + L"\\" + helpName;
  const std::wstring missingCaption = ModelName + L" Файл не найден";
  if (GetFileAttributesW(helpPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    MessageBoxW(window, helpName.c_str(), missingCaption.c_str(), MB_ICONWARNING);
    return;
  }
  INT_PTR result;
  // From major version 6 the help file is handed to a viewer named by its path: winhlp32xp.exe if
  // present in the Windows folder, else winhlp32.exe. Older systems open the file through its
  // association.
  if (OsMajorVersion >= 6) {
    std::wstring viewer = WindowsFolder() + L"\\winhlp32xp.exe";
    if (GetFileAttributesW(viewer.c_str()) == INVALID_FILE_ATTRIBUTES)
      viewer = WindowsFolder() + L"\\winhlp32.exe";
    // The quotes keep a path with spaces together as one argument.
    const std::wstring parameter = L"\"" + helpPath + L"\"";
    result = reinterpret_cast<INT_PTR>(ShellExecuteW(window, L"open", viewer.c_str(), parameter.c_str(),
                                                     ConfigNames.WorkingFolder.c_str(), SW_SHOWNORMAL));
  } else {
    result = reinterpret_cast<INT_PTR>(ShellExecuteW(window, L"open", helpPath.c_str(), nullptr,
                                                     ConfigNames.WorkingFolder.c_str(), SW_SHOWNORMAL));
  }
  // ShellExecuteW returns a number above 32 on success. Codes 2 and 3 mean that the file or path
  // was not found and get their own caption; the remaining values up to 32 share the general one.
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND)
    MessageBoxW(window, helpName.c_str(), missingCaption.c_str(), MB_ICONWARNING);
  else if (result < 33)
    MessageBoxW(window, helpName.c_str(), (ModelName + L" ошибка открытия Файла").c_str(), MB_ICONWARNING);
}

// Exit, then the loader from its own folder; nothing is reported when it cannot start.
void ChooseInstrumentType(HWND window) {
  // The folder is copied before the exit command runs, so the start below does not depend on what
  // the exit does to the global string.
  const std::wstring loaderFolder = LoaderFolder;
  Command(window, CMD_EXIT);
  Sleep(kLoaderStartDelayMs);
  const std::wstring loader = loaderFolder + L"\\VKD7xx.exe";
  // No owner window is given, because the exit command for the main window has already been
  // processed.
  ShellExecuteW(nullptr, L"open", loader.c_str(), nullptr, loaderFolder.c_str(), SW_SHOWNORMAL);
}

// Read all (117) and write all (119): the working file is saved, then the toolbar button says
// what to do — checked: the run is stopped; enabled: the run starts under the progress dialog.
void RunOrStopBulkTransfer(HWND window, int command, int operation) {
  SaveConfigFile(window, ConfigNames.CurrentConfigPath.c_str());
  // TB_GETSTATE answers -1 when the toolbar has no such button. A missing toolbar is given the
  // same value, so in both cases nothing starts or stops.
  const LRESULT state = ToolbarWindow ? SendMessageW(ToolbarWindow, TB_GETSTATE, command, 0) : -1;
  if (state == -1) return;
  // Checked is tested before enabled, so a run can still be stopped when its button is disabled. A
  // button that is neither checked nor enabled does nothing.
  if (state & TBSTATE_CHECKED) {
    SendMessageW(ToolbarWindow, TB_CHECKBUTTON, command, MAKELPARAM(FALSE, 0));
    StopWorker();
    WorkerOperation = NoWorkerOperation;
  } else if (state & TBSTATE_ENABLED) {
    SendMessageW(ToolbarWindow, TB_CHECKBUTTON, command, MAKELPARAM(TRUE, 0));
    OpenProgressDialog(window, operation);
    RefreshVisibleChart(nullptr, Configurator().chart);
  }
}

// Write group (118): the page on show writes its parameters in its own order; not beside
// registration, which holds the bus between its samples.
void WriteGroup(HWND window) {
  if (IsRegistrationRunning()) {
    MessageBoxW(window, L"При запущенном процессе регистрации данная функция недоступна.  ",
                (ModelName + L"  Конфигуратор").c_str(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  SaveConfigFile(window, ConfigNames.CurrentConfigPath.c_str());
  // The error log is emptied for the new run, before the page is looked up.
  TransferErrorLog.Clear();
  // The page type indexes ActivePageTable and must lie in 0 to ActivePageCount - 1. With no valid
  // page, or a page without a write routine, no worker starts.
  if (CurrentPageType < 0 || CurrentPageType >= ActivePageCount) return;
  if (LPTHREAD_START_ROUTINE routine = ActivePageTable[CurrentPageType].writeGroupThread)
    StartWorker(routine, GroupWriteOperation);
}

// Registration (120): the working file is saved; the toolbar button says whether the dialog
// is open.
void ToggleRegistration(HWND window) {
  SaveConfigFile(window, ConfigNames.CurrentConfigPath.c_str());
  // An open dialog means this toggle ends registration, so the worker is stopped and its operation
  // cleared before the dialog is toggled.
  if (RegistrationDialog()) {
    StopWorker();
    WorkerOperation = NoWorkerOperation;
  }
  ToggleRegistrationDialog(window);
}

// Write changed (270): no save first and no toolbar button; the chart follows as after the
// other bulk runs.
void WriteChanged(HWND window) {
  StopWorker();
  OpenProgressDialog(window, WriteChangedOperation);
  RefreshVisibleChart(nullptr, Configurator().chart);
}

}  // namespace

// Builds the default image in the layout of the file, skips the ConfigHeaderSize bytes of the
// header and copies the records behind it. The live header is not touched. The image must hold at
// least the header and a whole ParamTable.
void LoadEmbeddedDefaults() {
  const ConfigFileImage image = BuildDefaultConfigImage();
  ParamTable table;
  std::memcpy(table.data(), image.data() + ConfigHeaderSize, sizeof(table));
  // The texts are terminated in the local copy, so WorkTable never receives an unterminated one
  // from here.
  TerminateRecordTexts(table);
  WorkTable = table;
}

// Refuses with -1 while a worker runs. During registration it shows the stored name and version
// without using the link. Otherwise it opens the port if needed, identifies the instrument and
// lets the result decide the mode, the title and any question to the user.
int CheckConnection(HWND window) {
  if (IsWorkerRunning()) return -1;
  if (IsRegistrationRunning()) {
    Sleep(kRegistrationWaitMs);
    const IdentificationModel& identification = IdentificationData();
    const std::wstring text =
        L"Идентификатор прибора\t" + Cp1251ToWide(WorkTable[identification.deviceNameRecord].value) +
        L"\t\t\nВерсия программы\t\t" + Cp1251ToWide(WorkTable[identification.versionRecord].value) +
        L"\t\t\n\n";
    MessageBoxW(window, text.c_str(), (ModelName + L"  Конфигуратор").c_str(), MB_ICONINFORMATION);
    return -1;
  }
  int result = 0;
  {
    const BoxOwnerScope boxes(window);
    // An open port is reused. Identification runs even if the opening did not succeed, and its
    // result then selects the branch below.
    if (!ComPortHandle) OpenConfiguredPort();
    result = ConnectAndIdentifyDevice();
  }
  const std::wstring caption = ModelName + L"  Конфигуратор";
  switch (result) {
    case Identified:
      SetTitleModelName(window);
      FollowReplacedTables();  // the key settings just read
      break;
    case WrongDevice:
      Command(window, CMD_DISCONNECT);
      break;
    case 5:
    case 6:
      MessageBoxW(window, L"Ошибка при считывании параметра toU  ", caption.c_str(), MB_ICONWARNING);
      break;
    default:
      if (MessageBoxW(window, L"Прибор не обнаружен. Настроить сетевые параметры?  ", caption.c_str(),
                      MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The flag is 1 while the network settings command runs. It is then set to 0 so that the
        // flip shows the disconnected mode and ends at 1 again. The sends are synchronous, which
        // keeps these steps in order.
        Run.DeviceDisconnected = 1;
        Command(window, CMD_NETWORK_SETTINGS);
        Run.DeviceDisconnected = 0;
        Command(window, CMD_FLIP_CONNECTION);
      } else {
        Command(window, CMD_DISCONNECT);
      }
      // The commands sent above rewrite the whole title, so the model part is renewed after them.
      SetTitleModelName(window);
      break;
  }
  return result;
}

namespace {

void ShowAbout(HWND window) { DialogBoxParamW(AppInstance, MAKEINTRESOURCEW(IDD_ABOUT), window, AboutDlgProc, 0); }

// Handlers are plain function pointers, so the lambdas in the table must not capture anything. The
// id is passed along because the bulk transfers use it as their toolbar button and
// RequestAccessLevel serves three ids.
struct MainCommand {
  int id;
  void (*run)(HWND window, int id);
};

// A new command needs an entry here, or its id falls through to the default window procedure. Ids
// should be unique: the search runs to the end, so the later of two equal entries would win.
const MainCommand kMainCommands[] = {
    {CMD_ABOUT, [](HWND window, int) { ShowAbout(window); }},
    {CMD_EXIT, [](HWND window, int) { ExitConfigurator(window); }},
    {CMD_NEW, [](HWND window, int) { NewConfiguration(window); }},
    {CMD_OPEN, [](HWND window, int) { OpenConfiguration(window); }},
    {CMD_SAVE, [](HWND window, int) { SaveConfiguration(window); }},
    {CMD_SAVE_AS, [](HWND window, int) { SaveConfigurationAs(window); }},
    {CMD_CONNECT, [](HWND window, int) { Connect(window); }},
    {CMD_DISCONNECT, [](HWND window, int) { Disconnect(window); }},
    {CMD_CHECK_CONNECTION, [](HWND window, int) { CheckConnection(window); }},
    {CMD_FLIP_CONNECTION, [](HWND window, int) { FlipConnectionMode(window); }},
    {CMD_AUTO_WRITE, [](HWND, int) { ToggleAutoWrite(); }},
    {CMD_AUTO_READ, [](HWND, int) { ToggleAutoRead(); }},
    {CMD_HINTS, [](HWND, int) { ToggleHints(); }},
    {CMD_HELP, [](HWND window, int) { ShowHelp(window); }},
    {CMD_CHOOSE_INSTRUMENT, [](HWND window, int) { ChooseInstrumentType(window); }},
    {CMD_READ_ALL, [](HWND window, int id) { RunOrStopBulkTransfer(window, id, ReadAllOperation); }},
    {CMD_WRITE_ALL, [](HWND window, int id) { RunOrStopBulkTransfer(window, id, WriteAllOperation); }},
    {CMD_WRITE_CHANGED, [](HWND window, int) { WriteChanged(window); }},
    {CMD_WRITE_GROUP, [](HWND window, int) { WriteGroup(window); }},
    {CMD_NETWORK_SETTINGS, [](HWND window, int) { OpenNetworkSettingsDialog(window); }},
    {CMD_REGISTRATION, [](HWND window, int) { ToggleRegistration(window); }},
    {CMD_EXPORT_HTML, [](HWND window, int) { ExportConfigToHtml(window); }},
    {CMD_PRINT, [](HWND window, int) { PrintConfigReport(window); }},
    {CMD_OPERATOR_LEVEL, RequestAccessLevel},
    {CMD_USER_LEVEL, RequestAccessLevel},
    {CMD_FACTORY_LEVEL, RequestAccessLevel},
};

// Commands the program sends itself while one runs (the connection mode after the network
// settings, Exit from a failed link) come after that command has replaced what the page shows.
int CommandDepth = 0;

}  // namespace

bool HandleMainCommand(HWND window, int id) {
  const MainCommand* command = nullptr;
  for (const MainCommand& candidate : kMainCommands)
    if (candidate.id == id) command = &candidate;
  // An unknown id leaves before the page is asked to store anything.
  if (!command) return false;
  // Every command starts from the tables as the user sees them: a pick or a value not yet
  // stored would otherwise be lost to a reload, or leave the structure keys taken from the
  // tables behind the page. Stored before the command, never after what it loaded.
  if (CommandDepth == 0 && CurrentPage) SendMessageW(CurrentPage, StorePageMsg, 0, 0);
  // The raised depth tells nested commands not to store the page. A connection check runs at depth
  // 1; the network settings command it sends finds 1, skips the store and runs at depth 2.
  ++CommandDepth;
  command->run(window, id);
  --CommandDepth;
  return true;
}
