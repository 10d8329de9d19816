// The VKD740 configurator's model descriptor: the shell's parts bound to the VKD740's data and
// pages.
#include "vkd740_model.h"

#include <iterator>

#include "shell/bulk/bulk_model.h"
#include "shell/registration/registration_tables.h"
#include "io_pages.h"
#include "vkd740_bulk.h"
#include "vkd740_config_file.h"
#include "vkd740_identification.h"
#include "vkd740_link_model.h"
#include "vkd740_pages.h"
#include "vkd740_report.h"

namespace vkd740 {
namespace {

// "PV1", "PV2", "LuPV1" and "LuPV2" on the LvoP page: reads of measured values.
constexpr int kMeasuredValueButtons[] = {1145, 1147, 1149, 1151};

}  // namespace

const ConfiguratorModel Configurator{
    .configFile = ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD740v020022",
    .helpFile = L"VKD740v020022\\VKD740.hlp",
    .useLinkModel = UseLinkModel,
    .identification = IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .bulk = BulkTransfers,
    .registration = Vkd740Registration,
    .report = Report,
    .autotune = kNoAutotuning,
    // The VKD742's factory configuration, which these instruments share, and its DAC rule.
    .loadFactoryDefaults = vkd742::LoadFactoryDefaults,
};

}  // namespace vkd740
