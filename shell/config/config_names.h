// Per-model facts of the configuration file (signature, file names, caption name, default
// record texts) and the names of the files a configurator works with.
#pragma once

#include <cstdint>
#include <string>

// A record text of the embedded default configuration.
struct DefaultRecordText {
  int record;
  const char* value;
};

// The configuration-file facts of one configurator of the family; each model keeps its own
// (for VKD752 in models/vkd752), and the program binds it at start-up.
struct ConfigModel {
  const wchar_t* modelName;   // "VKD752": message captions begin with it
  const wchar_t* folderName;  // "VKD752v020025": base of the file names
  int32_t signature;          // model number * 1 000 000 + file version
  int32_t instrumentType;     // its row of the loader's type table, which the default file names
  // Default value texts of records 0..100 (records absent here are empty); the second
  // input's twins 102..200 repeat them. Null for a model whose defaults are not built in.
  const DefaultRecordText* defaultValues;
  int defaultValueCount;
  int inputTypeRecord;        // in.t: the default file selects input type 0 on both inputs
  int firstGraphPoint, lastGraphPoint;  // "0.0" in the default file
  int factoryAttributeRecords[2];       // records whose default owner/edit are "0"
};

// The model of this program; null until SetActiveConfigModel.
extern const ConfigModel* ActiveConfigModel;
const ConfigModel& ConfigModelInUse();

// Names of the configuration files. Relative names resolve against the current directory,
// which the program keeps at WorkingFolder; an empty name means DefaultConfigName.
struct ConfigFileNameSet {
  std::wstring DefaultConfigName;   // read and saved whenever a routine gets an empty name
  std::wstring MainConfigName;      // the loader's file of this model; receives commits
  std::wstring BackupConfigName;    // baseline of the run
  std::wstring LoaderSettingsName;  // the loader's settings; every commit saves into it
  std::wstring CallerConfigPath;    // a calling program's file; commits also save into it
  std::wstring CurrentConfigPath;   // chosen by Open or Save as; empty: DefaultConfigName
  std::wstring ConfigFilesFolder;   // initial folder of the file dialogs
  std::wstring WorkingFolder;       // the run's current directory, set by start-up
};
extern ConfigFileNameSet ConfigNames;

constexpr wchar_t kLoaderSettingsName[] = L"VKD7xx.cf_";
constexpr wchar_t kCallerBackupSuffix[] = L".bk_";

// File part of a path: what follows the last "\\", "/" or ":" ("" for an empty path).
std::wstring FileTitleOf(const std::wstring& path);

// "<folder>.cfg" and "<folder>bk.cf_" of a model.
std::wstring ModelConfigFileName(const ConfigModel& model);
std::wstring ModelBackupFileName(const ConfigModel& model);

// Makes `model` the program's model and sets every name to its start value (caller's and
// current path empty, ConfigFilesFolder from the system drive; WorkingFolder is left alone).
void SetActiveConfigModel(const ConfigModel& model);

// Points the default and main names at a caller's file and the backup at that name + ".bk_".
void UseCallerConfigFile(const std::wstring& path);

// Root of the system drive followed by "VKD7xx_Files"; need not exist.
std::wstring DefaultConfigFilesFolder();

// Message-box captions built from the model name.
std::wstring ErrorCaption();          // "VKD752  ошибка"
std::wstring ReadOnlyErrorCaption();  // "VKD752 ошибка"
std::wstring ConfiguratorCaption();   // "  VKD752  Конфигуратор"
