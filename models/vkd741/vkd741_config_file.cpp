#include "vkd741_config_file.h"

#include "vkd741_records.h"
#include "vkd742_config_file.h"

namespace vkd741 {

const ConfigModel ConfigFileData{
    L"VKD741", L"VKD741v020024", 741020024, 10,  // signature, the loader's type row
    vkd742::FamilyDefaults, vkd742::FamilyDefaultCount,
    kInputType,
    0, 0,            // no graph points
    {kLuPV, kLuPV},  // LuPV: factory attributes
};

}  // namespace vkd741
