// The shell's parts bound to the VKD640's data and pages, and to the VKD750's.
#include "vkd640_model.h"

#include <cstdint>
#include <iterator>

#include "link/link_state.h"

#include "vkd640_autotune.h"
#include "vkd640_bulk.h"
#include "vkd640_config_file.h"
#include "vkd640_identification.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "settings_pages.h"
#include "vkd640_records.h"
#include "vkd640_registration.h"
#include "vkd640_report.h"

namespace vkd640 {
namespace {

// "PV", "o" and "o." on the LvoP page: reads of measured values, usable only while connected.
constexpr int kManualOutputButton = 1365;
constexpr int kMeasuredValueButtons[] = {1145, 1359, kManualOutputButton};

// The manual output ("o.") only while the regulator runs (r-S 1) without autotuning (At 0).
bool MeasuredValueButtonUsable(int button) {
  return button != kManualOutputButton || (KeyParamCache[kRunStop] == 1 && KeyParamCache[kAutotune] == 0);
}

// The input type whose factory configuration "Новый" loads until one is chosen or read.
constexpr int32_t kStartInputType = 16;

// The model's link data, and the start's input type.
template <void (*UseModelLink)()>
void UseLinkFromStartType() {
  UseModelLink();
  KeyParamCache[kInputType] = kStartInputType;
}

// Both programs: the same pages and transfers, each with its own names, firmware and link.
ConfiguratorModel Vkd640Family(const ConfigModel& configFile, const wchar_t* registryKey, const wchar_t* helpFile,
                               void (*useLinkModel)(), const IdentificationModel& identification) {
  return ConfiguratorModel{
      .configFile = configFile,
      .registryKey = registryKey,
      .helpFile = helpFile,
      .useLinkModel = useLinkModel,
      .identification = identification,
      .pages = Pages,
      .measuredValueButtons = kMeasuredValueButtons,
      .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
      .measuredValueButtonUsable = MeasuredValueButtonUsable,
      .bulk = BulkTransfers,
      .registration = Registration,
      .report = Report,
      .autotune = Autotune,
      .loadFactoryDefaults = LoadFactoryDefaults,
  };
}

}  // namespace

const ConfiguratorModel Configurator =
    Vkd640Family(ConfigFileData, L"Software\\Tervik\\VKD7xx\\VKD640v020021", L"VKD640v020021\\VKD640.hlp",
                 UseLinkFromStartType<UseLinkModel>, IdentificationData);

const ConfiguratorModel Vkd750Configurator =
    Vkd640Family(Vkd750ConfigFileData, L"Software\\Tervik\\VKD7xx\\VKD750v020022", L"VKD750v020022\\VKD750.hlp",
                 UseLinkFromStartType<UseVkd750LinkModel>, Vkd750IdentificationData);

}  // namespace vkd640
