#include "vkd741_identification.h"

#include <iterator>

#include "link/family_names.h"
#include "vkd741_records.h"
#include "vkd742_identification.h"

namespace vkd741 {
namespace {

// Every accepted firmware echoes the 11-bit address.
constexpr const char* kAcceptedVersions[] = {"V02.0023", "V02.0024", "V02.0025"};

// The output type of the one channel; an unread one counts as a key output.
// record, tag, default, restore colour, key cache, access level, only when, in write runs
constexpr KeySettingRead kOutputKindReads[] = {
    {kOutputKind, kChannel1, "1", false, true, false, 0, 0, true},
};

// The decimal point, then the protection switch, which "/write" and "/silent" runs read too.
constexpr KeySettingRead kKeyReads[] = {
    {kDecimalPoint, kChannel1, "1", true, false, false, 0, 0, false},
    {kProtection, kNoIndexTag, "0", true, false, false, 0, 0, true},
};

}  // namespace

const IdentificationModel IdentificationData = [] {
  IdentificationModel m = vkd742::FamilyIdentification();
  m.modelName = VKD_FAMILY_PREFIX_CYRILLIC "741";  // as the V02 firmware names it
  m.acceptedVersions = m.echoAddressVersions = kAcceptedVersions;
  m.acceptedVersionCount = m.echoAddressVersionCount = static_cast<int>(std::size(kAcceptedVersions));
  m.keyReads = kKeyReads;
  m.keyReadCount = static_cast<int>(std::size(kKeyReads));
  m.outputKindReads = kOutputKindReads;
  m.outputKindReadCount = static_cast<int>(std::size(kOutputKindReads));
  m.startDecimalPointCount = 1;
  return m;
}();

}  // namespace vkd741
