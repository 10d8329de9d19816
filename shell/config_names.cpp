#include "config_names.h"

#include <windows.h>

#include <cwchar>

namespace {

// Value texts of the VKD752 records 0..100 in the embedded default file (the second input's
// twins repeat them): the factory values, except that the output kind `tdev` holds the key
// outputs' "0" a start without the instrument puts there, and the list `r-L` its index "0",
// so that a configuration that was only opened and closed is not taken for a changed one.
constexpr DefaultRecordText kVkd752Defaults[] = {
    {3, "30.0"},    {4, "0"},       {5, "0"},        {7, "0"},       {8, "1"},
    {9, "1"},       {10, "0.0"},    {11, "100.0"},   {12, "-199.9"}, {13, "3000.0"},
    {14, "0.0"},    {15, "1.000"},  {16, "0"},       {17, "0.0"},    {18, "1.0"},
    {19, "1.0"},    {20, "0"},      {21, "0"},       {22, "10.0"},   {23, "0.0"},
    {24, "0"},      {25, "1"},      {26, "0.0"},     {27, "0"},      {28, "1.0"},
    {29, "0"},      {30, "0"},      {31, "30.0"},    {32, "100.0"},  {33, "20.0"},
    {34, "0.0"},    {35, "0"},      {36, "100"},     {37, "100.0"},  {38, "0"},
    {39, "0"},      {40, "0"},      {41, "0"},       {42, "10.0"},   {43, "0"},
    {44, "0"},      {45, "8"},      {46, "20"},      {55, "0"},      {56, "0"},
    {59, "0"},      {60, "0"},      {61, "0"},       {63, "1"},      {64, "0"},
    {65, "0"},      {66, "0"},      {67, "0"},       {68, "100"},    {69, "0"},      {75, "30"},
    {76, "0.0"},    {77, "0.0"},    {78, "0"},       {79, "0.0"},    {80, "0.0"},
    {81, "0.0"},    {82, "0.0"},    {83, "0.000"},   {84, "0.000"},  {85, "0.0"},
    {86, "20"},     {87, "1.10"},   {88, "0"},       {89, "0"},      {90, "0.0"},
    {91, "0"},  {92, ""},       {93, "2"},
};

}  // namespace

// Only the VKD752 carries its default texts here; the other rows give the file facts that
// the loader and the format share.
const ConfigModel ConfigModels[] = {
    {L"VKD752", L"VKD752v020025", 752020024, kVkd752Defaults,
     static_cast<int>(sizeof kVkd752Defaults / sizeof kVkd752Defaults[0]), 7, 181, 200, {1, 2}},
    {L"VKD742", L"VKD742v020020", 742020020, nullptr, 0, 0, 0, 0, {1, 2}},
    {L"VKD640", L"VKD640v020021", 640020021, nullptr, 0, 0, 0, 0, {1, 2}},
    {L"VKD750", L"VKD750v020022", 750020022, nullptr, 0, 0, 0, 0, {1, 2}},
    {L"VKD741", L"VKD741v020024", 741020024, nullptr, 0, 0, 0, 0, {1, 2}},
    {L"VKD740", L"VKD740v020022", 740020020, nullptr, 0, 0, 0, 0, {1, 2}},
};
const int ConfigModelCount = static_cast<int>(sizeof ConfigModels / sizeof ConfigModels[0]);

const ConfigModel* ActiveConfigModel = nullptr;
ConfigFileNameSet ConfigNames;

const ConfigModel* FindConfigModel(const wchar_t* modelName) {
  for (int i = 0; i < ConfigModelCount; ++i)
    if (modelName && std::wcscmp(ConfigModels[i].modelName, modelName) == 0) return &ConfigModels[i];
  return nullptr;
}

const ConfigModel& ConfigModelInUse() { return ActiveConfigModel ? *ActiveConfigModel : ConfigModels[0]; }

std::wstring ModelConfigFileName(const ConfigModel& model) { return std::wstring(model.folderName) + L".cfg"; }
std::wstring ModelBackupFileName(const ConfigModel& model) { return std::wstring(model.folderName) + L"bk.cf_"; }

std::wstring DefaultConfigFilesFolder() {
  wchar_t system[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  std::wstring root = length >= 3 && length < MAX_PATH ? std::wstring(system, 3) : std::wstring(L"C:\\");
  return root + L"VKD7xx_Files";
}

void SetActiveConfigModel(const ConfigModel& model) {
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
  ConfigNames.BackupConfigName = path + kCallerBackupSuffix;
}

std::wstring ErrorCaption() { return std::wstring(ConfigModelInUse().modelName) + L"  ошибка"; }
std::wstring ReadOnlyErrorCaption() { return std::wstring(ConfigModelInUse().modelName) + L" ошибка"; }
std::wstring ConfiguratorCaption() { return L"  " + std::wstring(ConfigModelInUse().modelName) + L"  Конфигуратор"; }
