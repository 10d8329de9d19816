// The configuration-file facts of the VKD640 and of the VKD750: signature, file names and the
// texts of the embedded default configuration (the same for both).
#pragma once

#include "shell/config/config_names.h"

namespace vkd640 {

extern const ConfigModel ConfigFileData;
extern const ConfigModel Vkd750ConfigFileData;

}  // namespace vkd640
