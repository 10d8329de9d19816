/*
 * Holds the active model and derives file names and captions from it. SetActiveConfigModel resets
 * the names to the model's own, and UseCallerConfigFile then redirects some of them, so it has to
 * be called second or its paths are lost.
 */
#include "shell/config/config_names.h"

#include <windows.h>

#include <cwchar>

namespace {

// Stands for the model until the program names its own: no signature matches it.
const ConfigModel kNoModel{L"", L"", 0, 12, nullptr, 0, 0, 0, 0, {0, 0}};

}  // namespace

const ConfigModel* ActiveConfigModel = nullptr;
ConfigFileNameSet ConfigNames;

// Returns a placeholder with empty names before a model is set, so captions and file names can be
// built at any time.
const ConfigModel& ConfigModelInUse() { return ActiveConfigModel ? *ActiveConfigModel : kNoModel; }

std::wstring FileTitleOf(const std::wstring& path) {
  // "C:a.cfg" gives "a.cfg", and a path ending in a separator gives an empty title.
  const size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ModelConfigFileName(const ConfigModel& model) { return std::wstring(model.folderName) + L".cfg"; }
std::wstring ModelBackupFileName(const ConfigModel& model) { return std::wstring(model.folderName) + L"bk.cf_"; }

std::wstring DefaultConfigFilesFolder() {
  wchar_t system[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // A length of 0 means failure and one of MAX_PATH or more means the buffer was too small; both
  // fall back to drive C. Otherwise the first three characters, such as "D:\\", are the root.
  std::wstring root = length >= 3 && length < MAX_PATH ? std::wstring(system, 3) : std::wstring(L"C:\\");
  return root + L"VKD7xx_Files";
}

void SetActiveConfigModel(const ConfigModel& model) {
  // Only the address is kept, so the model must outlive its use here.
  ActiveConfigModel = &model;
  ConfigNames.DefaultConfigName = ModelConfigFileName(model);
  ConfigNames.MainConfigName = ConfigNames.DefaultConfigName;
  ConfigNames.BackupConfigName = ModelBackupFileName(model);
  ConfigNames.LoaderSettingsName = kLoaderSettingsName;
  ConfigNames.CallerConfigPath.clear();
  ConfigNames.CurrentConfigPath.clear();
  ConfigNames.ConfigFilesFolder = DefaultConfigFilesFolder();
}

void UseCallerConfigFile(const std::wstring& path) {
  ConfigNames.CallerConfigPath = path;
  ConfigNames.DefaultConfigName = path;
  ConfigNames.MainConfigName = path;
  // "x.cfg" gets the baseline "x.cfg.bk_" in the same folder.
  ConfigNames.BackupConfigName = path + kCallerBackupSuffix;
}

std::wstring ErrorCaption() { return std::wstring(ConfigModelInUse().modelName) + L"  ошибка"; }
std::wstring ReadOnlyErrorCaption() { return std::wstring(ConfigModelInUse().modelName) + L" ошибка"; }
std::wstring ConfiguratorCaption() { return L"  " + std::wstring(ConfigModelInUse().modelName) + L"  Конфигуратор"; }
