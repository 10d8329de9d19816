// The shell's parts bound to the VKD640's data and pages, and to the VKD750's.
#include "vkd640_model.h"

#include <iterator>

#include "shell/bulk_model.h"
#include "vkd640_config_file.h"
#include "vkd640_identification.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "settings_pages.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

// "PV", "o" and "o." on the LvoP page: reads of measured values, usable only while connected.
constexpr int kManualOutputButton = 1365;
constexpr int kMeasuredValueButtons[] = {1145, 1359, kManualOutputButton};

// The manual output ("o.") only while the regulator runs (r-S 1) without autotuning (At 0).
bool MeasuredValueButtonUsable(int button) {
  return button != kManualOutputButton || (KeyParamCache[kRunStop] == 1 && KeyParamCache[kAutotune] == 0);
}

}  // namespace

const ConfiguratorModel Configurator{
    .configFile = ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD640v020021",
    .helpFile = L"VKD640v020021\\VKD640.hlp",
    .useLinkModel = UseLinkModel,
    .identification = IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .measuredValueButtonUsable = MeasuredValueButtonUsable,
    .bulk = kNoBulkTransfers,
    .registration = kNoRegistration,
    .report = kNoReport,
    .autotune = kNoAutotuning,
    .loadFactoryDefaults = LoadFactoryDefaults,
};

const ConfiguratorModel Vkd750Configurator{
    .configFile = Vkd750ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD750v020022",
    .helpFile = L"VKD750v020022\\VKD750.hlp",
    .useLinkModel = UseVkd750LinkModel,
    .identification = Vkd750IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .measuredValueButtonUsable = MeasuredValueButtonUsable,
    .bulk = kNoBulkTransfers,
    .registration = kNoRegistration,
    .report = kNoReport,
    .autotune = kNoAutotuning,
    .loadFactoryDefaults = LoadFactoryDefaults,
};

}  // namespace vkd640
