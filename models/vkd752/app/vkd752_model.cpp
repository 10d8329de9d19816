// The VKD752 configurator's model descriptor: the shell's parts bound to the VKD752's data,
// pages and transfers.
#include "vkd752_model.h"

#include <iterator>

#include "vkd752_bulk.h"
#include "vkd752_config_file.h"
#include "vkd752_identification.h"
#include "vkd752_link_model.h"
#include "factory_defaults.h"
#include "vkd752_pages.h"
#include "vkd752_report.h"
#include "vkd752_autotune.h"
#include "vkd752_registration.h"

namespace vkd752 {
namespace {

// "PV1", "PV2", "LuPV", "SEt.P" and "o" on the LvoP page: reads of measured values.
constexpr int kMeasuredValueButtons[] = {1145, 1147, 1149, 1587, 1359};

}  // namespace

const ConfiguratorModel Configurator{
    .configFile = ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD752v020025",
    .helpFile = L"VKD752v020025\\VKD752.hlp",
    .useLinkModel = UseLinkModel,
    .identification = IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .bulk = BulkTransfers,
    .registration = Registration,
    .report = Report,
    .autotune = Autotune,
    .chart = SetpointCorrectionChart,
    .loadFactoryDefaults = LoadFactoryDefaults,
};

}  // namespace vkd752
