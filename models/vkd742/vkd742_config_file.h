// The VKD742's configuration-file facts: signature, file names and the texts of the embedded
// default configuration.
#pragma once

#include "shell/config/config_names.h"

namespace vkd742 {

extern const ConfigModel ConfigFileData;

// The embedded default texts of the family's parameter table, which the VKD741 and VKD740
// files carry too.
extern const DefaultRecordText FamilyDefaults[];
extern const int FamilyDefaultCount;

}  // namespace vkd742
