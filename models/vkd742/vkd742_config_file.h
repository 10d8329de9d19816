// The VKD742's configuration-file facts: signature, file names and the texts of the embedded
// default configuration.
#pragma once

#include "shell/config_names.h"

namespace vkd742 {

extern const ConfigModel ConfigFileData;

}  // namespace vkd742
