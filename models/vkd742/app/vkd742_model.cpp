// The VKD742 configurator's model descriptor: the shell's parts bound to the VKD742's data and
// pages.
#include "vkd742_model.h"

#include <iterator>

#include "shell/bulk/bulk_model.h"
#include "vkd742_bulk.h"
#include "vkd742_config_file.h"
#include "vkd742_identification.h"
#include "vkd742_link_model.h"
#include "io_pages.h"
#include "vkd742_pages.h"
#include "vkd742_report.h"
#include "vkd742_registration.h"

namespace vkd742 {
namespace {

// "PV1", "PV2", "LuPV1" and "LuPV2" on the LvoP page: reads of measured values.
constexpr int kMeasuredValueButtons[] = {1145, 1147, 1149, 1151};

}  // namespace

const ConfiguratorModel Configurator{
    .configFile = ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD742v020020",
    .helpFile = L"VKD742v020020\\VKD742.hlp",
    .useLinkModel = UseLinkModel,
    .identification = IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .bulk = BulkTransfers,
    .registration = Registration,
    .report = Report,
    .autotune = kNoAutotuning,
    .loadFactoryDefaults = LoadFactoryDefaults,
};

}  // namespace vkd742
