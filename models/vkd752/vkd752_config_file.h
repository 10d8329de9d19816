// The VKD752's configuration-file facts: signature, file names and the texts of the embedded
// default configuration.
#pragma once

#include "shell/config/config_names.h"

namespace vkd752 {

extern const ConfigModel ConfigFileData;

}  // namespace vkd752
