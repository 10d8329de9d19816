// The VKD752 configurator: the shell run with the VKD752's model data and pages.
#include <windows.h>

#include <iterator>

#include "shell/configurator_main.h"
#include "vkd752_bulk.h"
#include "vkd752_config_file.h"
#include "vkd752_identification.h"
#include "vkd752_link_model.h"
#include "vkd752_pages.h"

namespace {

// "PV1", "PV2", "LuPV", "SEt.P" and "o" on the LvoP page: reads of measured values.
constexpr int kMeasuredValueButtons[] = {1145, 1147, 1149, 1587, 1359};

const ConfiguratorModel kVkd752{
    L"VKD752",
    L"VKD752v020025",
    L"Software\\Tervik\\VKD7xx\\VKD752v020025",
    L"VKD752v020025\\VKD752.hlp",
    vkd752::UseLinkModel,
    &vkd752::ConfigFileData,
    &vkd752::IdentificationData,
    &vkd752::Pages,
    kMeasuredValueButtons,
    static_cast<int>(std::size(kMeasuredValueButtons)),
    &vkd752::BulkTransfers,
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, kVkd752);
}
