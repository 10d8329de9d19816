#include "vkd740_identification.h"

#include "link/family_names.h"
#include "vkd740_records.h"
#include "vkd742_identification.h"

namespace vkd740 {

// The VKD742's firmware list, address echo, key reads and output kinds taken from the file
// without the instrument; a meter has no output kind to read.
const IdentificationModel IdentificationData = [] {
  IdentificationModel m = vkd742::FamilyIdentification();
  m.modelName = VKD_FAMILY_PREFIX_CYRILLIC "740";  // as the V02 firmware names it
  m.outputKindReads = nullptr;
  m.outputKindReadCount = 0;
  return m;
}();

}  // namespace vkd740
