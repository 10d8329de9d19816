#include "vkd740_config_file.h"

#include "vkd740_records.h"
#include "vkd742_config_file.h"

namespace vkd740 {

// The signature keeps the file version of the first V02 files (020020) while the names carry
// the program's (020022): files of both generations are the same.
const ConfigModel ConfigFileData{
    L"VKD740", L"VKD740v020022", 740020020, 9,  // signature, the loader's type row
    vkd742::FamilyDefaults, vkd742::FamilyDefaultCount,
    kInputType,
    0, 0,            // no graph points
    {kLuPV, kLuPV},  // LuPV: factory attributes
};

}  // namespace vkd740
