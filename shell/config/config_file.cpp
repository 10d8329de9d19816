/*
 * Loads, checks and saves the configuration held in LiveConfigHeader and WorkTable, and commits
 * edits against a baseline file. A load reads the file into a local buffer, checks it and only
 * then copies it to its target, the live configuration or a compare image. A save turns header and
 * table into one image under SaveLock and hands it to WriteFileWhole. CommitConfigChanges chains
 * these: store the page, save, load both images, compare, then keep or roll back. The file
 * choosers leave an unshared handle in OpenConfigHandle, which has to be closed before the same
 * file is loaded or saved.
 */
#include "shell/config/config_file.h"

#include <commdlg.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "shell/config/command_line.h"
#include "winui/window_utils.h"
#include "shell/config/default_config_image.h"
#include "shell/pages/page_host.h"
#include "shell/config/whole_file_write.h"

ConfigHeader LiveConfigHeader;
ConfigHeader ConfigHeaderBackup;
ConfigHeader HeaderKeptAtOpen;
ConfigFileImage BackupCompareImage{};
ConfigFileImage CurrentCompareImage{};
HANDLE OpenConfigHandle = nullptr;

namespace {

const wchar_t kCannotOpenText[] = L"Программа не может прочитать файл конфигурации и будет закрыта.  ";
const wchar_t kHeaderReadText[] = L"Программа не может загрузить конфигурационные параметры I.  ";
const wchar_t kRecordsReadText[] = L"Программа не может загрузить конфигурационные параметры II.  ";
const wchar_t kHeaderWriteText[] = L"Программа не может сохранить конфигурационные параметры I.  ";
const wchar_t kRecordsWriteText[] = L"Программа не может сохранить конфигурационные параметры II.  ";
const wchar_t kWrongSignatureText[] = L"Файл конфигурации не соответствует типу прибора.  ";
const wchar_t kBaselineSaveText[] = L"Ошибка при сохранении копии измененной конфигурации.  ";
const wchar_t kRollbackText[] = L"Ошибка при выполнении отката изменений конфигурации.  ";
// The dialog expects pairs of label and pattern ended by two nulls: the last one written here plus
// the literal's own terminator.
const wchar_t kFileFilter[] = L"Файл конфигурации (*.cfg)\0*.cfg\0";

constexpr size_t kMaxFileTitleLength = 128;

// The routines share no handle: each save and load works on its own, and saves (from the
// user-interface thread and from workers) take turns on the file system.
std::mutex SaveLock;

// The dialogs' file buffer, kept between calls so the last choice is offered again.
wchar_t DialogFileBuffer[MAX_PATH];

// Null and empty names both become DefaultConfigName, so callers can pass the c_str() of a path
// that was never chosen.
std::wstring ResolveName(const wchar_t* name) {
  return name && *name ? std::wstring(name) : ConfigNames.DefaultConfigName;
}

void ShowError(HWND owner, const wchar_t* text, UINT icon = MB_ICONWARNING) {
  MessageBoxW(owner, text, ErrorCaption().c_str(), MB_OK | icon);
}

// Only a write run or a read run is turned into a failure; an exit state that already holds
// something else is kept.
void MarkRunFailedToLoad() {
  if (Run.ExitState == ExitCode::WriteRun || Run.ExitState == ExitCode::ReadRun) Run.ExitState = ExitCode::ConfigFileFailed;
}

// INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would pass
// for a directory.
bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads at most the bytes of a configuration: a longer file holds one in its first bytes, and
// its tail is no part of it. False when the file cannot be opened.
bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& bytes) {
  if (IsDirectory(GetFileAttributesW(path.c_str()))) return false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.assign(ConfigFileSize, 0);
  size_t total = 0;
  // ReadFile may deliver less than asked, so the loop goes on until the buffer is full, the file
  // ends or a read fails. A 5000-byte file gives 5000, then 0, and the buffer shrinks to 5000; a
  // read error likewise looks like a short file and is left to the size check.
  while (total < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr) ||
        got == 0)
      break;
    total += got;
  }
  CloseHandle(file);
  bytes.resize(total);
  return true;
}

// The two configuration targets check the signature and fill the header and WorkTable; they differ
// only in the box shown when the file cannot be opened. The two image targets skip the signature
// and leave WorkTable alone.
enum class LoadTarget { Configuration, ChosenConfiguration, BackupImage, CurrentImage };

// The whole file is read and checked before anything in memory changes: a file that is not a
// complete configuration of this model leaves header, records and images as they were.
int LoadConfigBytes(HWND owner, const wchar_t* name, LoadTarget target) {
  const bool chosen = target == LoadTarget::ChosenConfiguration;
  const bool configuration = target == LoadTarget::Configuration || chosen;
  const std::wstring path = ResolveName(name);
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    // A file the user chose to open ends nothing: the program goes on with what it holds.
    if (chosen)
      ShowError(owner, (L"Программа не может прочитать файл конфигурации '" + path + L"'.  ").c_str());
    else
      ShowError(owner, kCannotOpenText, configuration ? MB_ICONERROR : MB_ICONWARNING);
    if (configuration) MarkRunFailedToLoad();
    return -1;
  }

  // A null pointer tells the check to accept any signature, which is how the compare images are
  // read.
  const int32_t* signature = configuration ? &ConfigModelInUse().signature : nullptr;
  const int result = CheckConfigBytes(bytes.data(), bytes.size(), signature);
  switch (result) {
    case ConfigHeaderShort:
      // A file of zero bytes gets no box here, but its result still goes back to the caller as a
      // failure.
      if (!bytes.empty()) ShowError(nullptr, kHeaderReadText);
      break;
    case ConfigWrongSignature:
      ShowError(owner, kWrongSignatureText);
      break;
    case ConfigRecordsShort:
      ShowError(nullptr, kRecordsReadText);
      break;
  }
  // Nothing global except the run's exit state has changed up to this point, so returning here
  // keeps the configuration in memory intact.
  if (result != ConfigBytesWhole) {
    if (configuration) MarkRunFailedToLoad();
    return result;
  }

  const uint8_t* records = bytes.data() + ConfigHeaderSize;
  switch (target) {
    case LoadTarget::Configuration:
    case LoadTarget::ChosenConfiguration: {
      const ParamTable table = ConfigRecordsOf(bytes.data());
      // The previous header is copied only once the new file has passed its checks, so a refused
      // file leaves ConfigHeaderBackup as it was too.
      ConfigHeaderBackup = LiveConfigHeader;
      LiveConfigHeader = ParseConfigHeader(bytes.data());
      WorkTable = table;
      break;
    }
    case LoadTarget::BackupImage:
    case LoadTarget::CurrentImage: {
      ConfigFileImage& image = target == LoadTarget::BackupImage ? BackupCompareImage : CurrentCompareImage;
      // Loading a compare image also replaces the live header, though not WorkTable. When both
      // images are loaded in turn, the header of the second one stays in force and goes into the
      // saves that follow.
      LiveConfigHeader = ParseConfigHeader(bytes.data());
      // The records start at byte 84 of the file but at byte 0 of the image.
      std::memcpy(image.data(), records, ConfigRecordsSize);
      break;
    }
  }
  return 0;
}

// Opens a file read/write, not shared, with a read-only or hidden attribute lifted for the
// open and put back at once.
HANDLE OpenKeepingAttributes(const std::wstring& path, DWORD disposition) {
  // A missing file reports INVALID_FILE_ATTRIBUTES, and then there is nothing to lift or put back.
  // For an existing one the lift matters because Windows refuses write access to a read-only file.
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), attributes);
  return file;
}

}  // namespace

// Accepts both "nothing open" values, null and INVALID_HANDLE_VALUE, and resets to null so that a
// second call does nothing.
void CloseOpenConfigHandle() {
  if (OpenConfigHandle && OpenConfigHandle != INVALID_HANDLE_VALUE) CloseHandle(OpenConfigHandle);
  OpenConfigHandle = nullptr;
}

void ReturnToWorkingFolder() {
  if (!ConfigNames.WorkingFolder.empty()) SetCurrentDirectoryW(ConfigNames.WorkingFolder.c_str());
}

// One call is enough: loads assign into LiveConfigHeader in place, so the pointer stays valid and
// shows the new settings at once.
void BindLiveConfigHeader() { ActiveNetworkSettings = &LiveConfigHeader.network; }

int LoadConfigFile(HWND owner, const wchar_t* name) {
  return LoadConfigBytes(owner, name, LoadTarget::Configuration);
}

int LoadChosenConfigFile(HWND owner, const wchar_t* name) {
  return LoadConfigBytes(owner, name, LoadTarget::ChosenConfiguration);
}

int LoadBackupCompareImage(HWND owner, const wchar_t* name) {
  return LoadConfigBytes(owner, name, LoadTarget::BackupImage);
}

int LoadCurrentCompareImage(HWND owner, const wchar_t* name) {
  return LoadConfigBytes(owner, name, LoadTarget::CurrentImage);
}

int CheckReadOnlyConfigFile(HWND owner, const wchar_t* name, int mode) {
  // Null means there is no file to check, whereas an empty name goes on and is checked as
  // DefaultConfigName.
  if (!name) return 0;
  const std::wstring path = ResolveName(name);
  // The baseline under its standard name is the program's own file: never refused.
  if (path == ModelBackupFileName(ConfigModelInUse())) return 0;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A file that does not exist yet counts as writable, so that a save can create it.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return 0;

  const std::wstring text = L"Файл '" + path +
                            L"' имеет атрибут - 'только чтение'. \nСохранить данную конфигурацию "
                            L"можно указав другое имя файла, выбрав в меню 'Файл - Сохранить как'. ";
  if (mode == ReadOnlyWarning)
    MessageBoxW(owner, text.c_str(), ReadOnlyErrorCaption().c_str(), MB_OK | MB_ICONWARNING);
  else if (mode == ReadOnlyInformation)
    MessageBoxW(owner, text.c_str(), ConfigModelInUse().modelName, MB_OK | MB_ICONINFORMATION);
  // The answer is 1 in every mode; the mode decides only whether a box appears.
  return 1;
}

namespace {

bool CallersFileUnwritten = false;

int WriteConfigFile(HWND owner, const std::wstring& path, WriteDurability durability) {
  // Taken before the header is stamped and serialized, so two saves cannot interleave their
  // stamping, their image or their file replacement.
  std::lock_guard<std::mutex> lock(SaveLock);
  // The live header may come from a compare image, whose signature was not checked. Stamping it
  // here keeps every saved file loadable by the same model.
  LiveConfigHeader.signature = ConfigModelInUse().signature;
  const ConfigFileImage image = SerializeConfigFile(LiveConfigHeader, WorkTable);

  // The complete new file replaces the old one in one step; a failure leaves the old one. The
  // backup is only this run's compare baseline, deleted at exit: it need not outlive a power cut.
  const bool backup = path == ModelBackupFileName(ConfigModelInUse());
  const WholeFileWrite write = WriteFileWhole(path, image.data(), image.size(),
                                              backup ? WriteDurability::Unflushed : durability);
  if (write.outcome == WholeFileOutcome::CannotOpen) {
    ShowError(owner, kCannotOpenText);
    return -1;
  }
  if (write.outcome == WholeFileOutcome::Short) {
    // The count of bytes written tells which part was cut: 83 bytes give result 2 (header), 84 or
    // more give 3 (records).
    const bool headerWhole = write.written >= ConfigHeaderSize;
    ShowError(nullptr, headerWhole ? kRecordsWriteText : kHeaderWriteText);
    return headerWhole ? 3 : 2;
  }
  return 0;
}

}  // namespace

bool CallersFileLeftUnwritten() { return CallersFileUnwritten; }

int SaveConfigFile(HWND owner, const wchar_t* name, WriteDurability durability) {
  const std::wstring path = ResolveName(name);
  // The resolved path is passed, not `name`, because the check answers 0 for a null name and would
  // miss a read-only default file.
  const bool readOnly = CheckReadOnlyConfigFile(owner, path.c_str(), ReadOnlySilent) != 0;
  const int result = readOnly ? 0 : WriteConfigFile(owner, path, durability);
  // Only a save whose path equals CallerConfigPath character for character touches the flag, and
  // each such save overwrites it: a later success clears an earlier failure. A read-only target
  // sets it even though the result is 0.
  if (!ConfigNames.CallerConfigPath.empty() && path == ConfigNames.CallerConfigPath)
    CallersFileUnwritten = readOnly || result != 0;
  return result;
}

// A read-only current file ends the commit at once, before the page is stored or any file is
// written. Otherwise the current file is saved first, compared with the baseline, and saved again
// after the user's decision.
void CommitConfigChanges(HWND owner) {
  const std::wstring& current = ConfigNames.CurrentConfigPath;
  if (CheckReadOnlyConfigFile(owner, current.c_str(), ReadOnlySilent)) return;
  // The choosers open the file without sharing, so the loads and saves below would fail while that
  // handle is still open.
  CloseOpenConfigHandle();

  std::wstring fileTitle = FileTitleOf(current).substr(0, kMaxFileTitleLength);
  if (fileTitle.empty()) fileTitle = ConfigNames.DefaultConfigName;

  HWND page = CurrentPage;
  // SendMessageW returns only after the page has handled the message, so its control values are
  // stored before the save. A posted message would arrive too late.
  if (page) SendMessageW(page, StorePageMsg, 0, 0);
  SaveConfigFile(page, current.c_str());

  // Both images hold records only, so a change confined to the header is no change here.
  LoadBackupCompareImage(owner, ConfigNames.BackupConfigName.c_str());
  // Loaded second on purpose: its header is then the live one. In the reverse order the baseline's
  // header would be saved into the current file below.
  LoadCurrentCompareImage(owner, current.c_str());
  if (FindFirstDifference(BackupCompareImage.data(), CurrentCompareImage.data(), ConfigFileSize) != 0) {
    bool keep = true;
    // With ParentLinkMode 1 `keep` stays true and no question appears.
    if (Run.ParentLinkMode != 1) {
      const std::wstring question = L"Сохранить изменения в конфигурации " + fileTitle + L"  ";
      keep = MessageBoxW(owner, question.c_str(), ConfiguratorCaption().c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES;
    }
    if (keep) {
      // Saving into the backup makes the present state the new baseline, so the next commit asks
      // only about later changes. Both saves run before either result is tested, so one failure
      // does not stop the other file from being written.
      const int backup = SaveConfigFile(owner, ConfigNames.BackupConfigName.c_str());
      const int main = SaveConfigFile(owner, ConfigNames.MainConfigName.c_str());
      if (backup != 0 || main != 0) ShowError(owner, kBaselineSaveText);
    } else {
      ReturnToWorkingFolder();
      // Rolling back loads the baseline into the live header and WorkTable; the current file still
      // holds the rejected edits until the save below.
      if (LoadConfigFile(owner, ConfigNames.BackupConfigName.c_str()) != 0) ShowError(owner, kRollbackText);
    }
  }

  // After a No this writes the restored baseline over the edits saved at the start; otherwise it
  // writes the kept configuration.
  SaveConfigFile(owner, current.c_str());
  // The loader's settings file has a relative name, so the working folder has to be current before
  // it is saved.
  ReturnToWorkingFolder();
  SaveConfigFile(owner, ConfigNames.LoaderSettingsName.c_str());
  if (!ConfigNames.CallerConfigPath.empty()) SaveConfigFile(owner, ConfigNames.CallerConfigPath.c_str());
}

namespace {

// The returned structure only borrows its strings: DialogFileBuffer and ConfigFilesFolder must
// stay unchanged in place until the dialog has run.
OPENFILENAMEW FileDialogSetup(HWND owner, const wchar_t* title, DWORD flags) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFileFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = DialogFileBuffer;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = ConfigNames.ConfigFilesFolder.c_str();
  dialog.lpstrTitle = title;
  dialog.Flags = flags | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;
  return dialog;
}

}  // namespace

HANDLE ChooseConfigFileToOpen(HWND owner) {
  OPENFILENAMEW dialog = FileDialogSetup(owner, L"Открыть файл конфигурации",
                                         OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  const BOOL chosen = GetOpenFileNameW(&dialog);
  // Set before the result is tested, so after a cancel the path also takes what the buffer holds;
  // an empty buffer makes it resolve to DefaultConfigName.
  ConfigNames.CurrentConfigPath = DialogFileBuffer;
  if (!chosen) return nullptr;
  OpenConfigHandle = OpenKeepingAttributes(ConfigNames.CurrentConfigPath, OPEN_EXISTING);
  return OpenConfigHandle;
}

HANDLE ChooseConfigFileToSave(HWND owner) {
  OPENFILENAMEW dialog = FileDialogSetup(owner, L"Сохранить файл конфигурации как", OFN_OVERWRITEPROMPT);
  dialog.lpstrDefExt = L"cfg";
  const BOOL chosen = GetSaveFileNameW(&dialog);
  ConfigNames.CurrentConfigPath = DialogFileBuffer;
  if (!chosen) return nullptr;
  // Has to come before the open: OpenKeepingAttributes lifts the read-only attribute for a moment
  // and would open such a file successfully.
  if (CheckReadOnlyConfigFile(owner, DialogFileBuffer, ReadOnlyWarning)) {
    ReturnToWorkingFolder();
    return nullptr;
  }
  // An existing file is not emptied here: the save that follows replaces it whole, and
  // until then the old configuration stays intact.
  OpenConfigHandle = OpenKeepingAttributes(ConfigNames.CurrentConfigPath, OPEN_ALWAYS);
  return OpenConfigHandle;
}

ConfigFileImage BuildDefaultConfigImage() { return DefaultConfigImage(ConfigModelInUse()); }

// CREATE_NEW makes the existence test and the creation one step, so a configuration already on
// disk is never overwritten.
DWORD ExtractDefaultConfig(const wchar_t* name) {
  const std::wstring path = ResolveName(name);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  const ConfigFileImage image = BuildDefaultConfigImage();
  if (WriteAllBytes(file, image.data(), image.size()) != image.size()) {
    // Read at once, because closing and deleting the file can change the thread's last error.
    const DWORD error = GetLastError();
    // The file was opened without sharing, so it has to be closed before it can be deleted.
    CloseHandle(file);
    DeleteFileW(path.c_str());  // no half-written default for the next start to trip on
    // A short write may leave no error code; the fallback keeps the caller from reading 0 as
    // success.
    return error ? error : ERROR_WRITE_FAULT;
  }
  CloseHandle(file);
  return 0;
}
