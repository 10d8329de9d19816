// The VKD741's configuration-file facts: signature, file names and the embedded defaults.
#pragma once

#include "shell/config/config_names.h"

namespace vkd741 {

extern const ConfigModel ConfigFileData;

}  // namespace vkd741
