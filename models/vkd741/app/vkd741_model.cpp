// The VKD741 configurator's model descriptor: the shell's parts bound to the VKD741's data and
// pages.
#include "vkd741_model.h"

#include <iterator>

#include "shell/bulk/bulk_model.h"
#include "shell/registration/registration_tables.h"
#include "io_pages.h"
#include "vkd741_bulk.h"
#include "vkd741_config_file.h"
#include "vkd741_identification.h"
#include "vkd741_link_model.h"
#include "vkd741_pages.h"
#include "vkd741_report.h"

namespace vkd741 {
namespace {

// "PV" on the LvoP page: the read of the measured value.
constexpr int kMeasuredValueButtons[] = {1145};

}  // namespace

const ConfiguratorModel Configurator{
    .configFile = ConfigFileData,
    .registryKey = L"Software\\Tervik\\VKD7xx\\VKD741v020024",
    .helpFile = L"VKD741v020024\\VKD741.hlp",
    .useLinkModel = UseLinkModel,
    .identification = IdentificationData,
    .pages = Pages,
    .measuredValueButtons = kMeasuredValueButtons,
    .measuredValueButtonCount = static_cast<int>(std::size(kMeasuredValueButtons)),
    .bulk = BulkTransfers,
    .registration = Vkd741Registration,
    .report = Report,
    .autotune = kNoAutotuning,
    // The VKD742's factory configuration, which these instruments share, and its DAC rule.
    .loadFactoryDefaults = vkd742::LoadFactoryDefaults,
};

}  // namespace vkd741
