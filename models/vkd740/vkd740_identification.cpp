#include "vkd740_identification.h"

#include "link/family_names.h"
#include "vkd740_records.h"
#include "vkd742_identification.h"

namespace vkd740 {
namespace {

// Without the instrument the output kinds still come from the file, as in the VKD742.
constexpr int kFileOutputKinds[] = {kOutputKind, kOutputKind2};

}  // namespace

// The VKD742's firmware list, address echo and key reads; a meter has no output kind to read.
const IdentificationModel IdentificationData = [] {
  IdentificationModel m = vkd742::FamilyIdentification();
  m.modelName = VKD_FAMILY_PREFIX_CYRILLIC "740";  // as the V02 firmware names it
  m.outputKindReads = nullptr;
  m.outputKindReadCount = 0;
  m.offlineOutputKindRecords = MakeRecordList(kFileOutputKinds);
  return m;
}();

}  // namespace vkd740
