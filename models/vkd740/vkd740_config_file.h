// The VKD740's configuration-file facts: signature, file names and the embedded defaults.
#pragma once

#include "shell/config/config_names.h"

namespace vkd740 {

extern const ConfigModel ConfigFileData;

}  // namespace vkd740
