#include "vkd742_identification.h"

#include <iterator>

#include "link/family_names.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

constexpr const char* kEchoVersions[] = {"V02.0021", "V02.0022", "V02.0023",
                                         "V02.0024", "V02.0025", "V02.0026"};
constexpr const char* kAcceptedVersions[] = {"V02.0021", "V02.0022", "V02.0023", "V02.0024", "V02.0025",
                                             "V02.0026", "V02.0020", "V02.0019", "V02.0015"};

// The output type of each channel; an unread one counts as a key output.
// record, tag, default, restore colour, key cache, access level, only when, in write runs
constexpr KeySettingRead kOutputKindReads[] = {
    {kOutputKind, kChannel1, "1", false, true, false, 0, 0, true},
    {kOutputKind2, kChannel2, "1", false, true, false, 0, 0, true},
};

// Without the instrument both output kinds come from the file, in every model of the family,
// also those that read fewer of them.
constexpr int kFileOutputKinds[] = {kOutputKind, kOutputKind2};

// The decimal points of both channels, then the protection switch, which "/write" and
// "/silent" runs read too.
constexpr KeySettingRead kKeyReads[] = {
    {kDecimalPoint, kChannel1, "1", true, false, false, 0, 0, false},
    {kDecimalPoint2, kChannel2, "1", true, false, false, 0, 0, false},
    {kProtection, kNoIndexTag, "0", true, false, false, 0, 0, true},
};

}  // namespace

IdentificationModel FamilyIdentification() {
  IdentificationModel m{};
  m.modelName = VKD_FAMILY_PREFIX_CYRILLIC "742";  // as the V02 firmware names it
  m.deviceNameSkip = 2;
  m.acceptedVersions = kAcceptedVersions;
  m.acceptedVersionCount = static_cast<int>(std::size(kAcceptedVersions));
  m.deviceNameRecord = kDeviceName;
  m.versionRecord = kVersion;
  m.flashVersionRecord = kFlashVersion;
  m.outputKindRecord = kOutputKind;
  m.answerDelayRecord = kAnswerDelay;
  m.outputKindTexts[0] = "";
  m.outputKindTexts[1] = "";
  m.keyReads = kKeyReads;
  m.keyReadCount = static_cast<int>(std::size(kKeyReads));
  m.outputKindReads = kOutputKindReads;
  m.outputKindReadCount = static_cast<int>(std::size(kOutputKindReads));
  m.decimalPointResultPerChannel = true;
  m.connectedStartIdentifies = false;
  m.offlineOutputKindFromHeader = false;
  m.offlineOutputKindRecords = MakeRecordList(kFileOutputKinds);
  m.echoAddressVersions = kEchoVersions;
  m.echoAddressVersionCount = static_cast<int>(std::size(kEchoVersions));
  return m;
}

const IdentificationModel IdentificationData = FamilyIdentification();

}  // namespace vkd742
