#include "vkd640_identification.h"

#include <iterator>

#include "link/family_names.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

// Compared whole, in this order.
constexpr const char* kVkd640Versions[] = {"V02.D016", "V02.D018", "V02.D019", "V02.0019", "V02.D020",
                                           "V02.0020", "V02.D021", "V02.0021", "V02.0022", "V02.0023"};
constexpr const char* kVkd750Versions[] = {"V02.D020", "V02.0020", "V02.D021", "V02.0021",
                                           "V02.D022", "V02.0022", "V02.0023"};

// Both output kinds; an unread one counts as 0.
// record, tag, default, restore colour, key cache, access level, only when, in write runs
constexpr KeySettingRead kOutputKindReads[] = {
    {kOutput1Kind, kNoIndexTag, "0", false, true, false, 0, 0, true},
    {kOutput2Kind, kNoIndexTag, "0", false, true, false, 0, 0, true},
};

// The settings the page rules follow, then the protection switch; "/write" and "/silent" runs
// skip them.
constexpr KeySettingRead kKeyReads[] = {
    {kDecimalPoint, kNoIndexTag, "1", true, false, false, 0, 0},
    {kEventOutput, kNoIndexTag, "0", true, true, false, 0, 0},
    {kAlarmType, kNoIndexTag, "0", true, true, false, 0, 0},
    {kControlMode, kNoIndexTag, "0", true, true, false, 0, 0},
    {kLoopBreakTime, kNoIndexTag, "0", true, true, false, 0, 0},
    {kProtection, kNoIndexTag, "0", true, false, true, 0, 0},
};

// After the output kinds the control mode, which the page rules follow, and the decimal point
// with its colour kept.
constexpr int kControlModeNotRead = 8;
constexpr int kDecimalPointNotRead = 7;
constexpr StartupRead kStartupReads[] = {
    {kControlMode, kNoIndexTag, kControlModeNotRead, true, false},
    {kDecimalPoint, kNoIndexTag, kDecimalPointNotRead, false, true},
};

IdentificationModel BuildIdentificationModel(const char* name, const char* const* versions, int versionCount,
                                             const wchar_t* unknownVersionCaption) {
  IdentificationModel m{};
  m.modelName = name;
  m.deviceNameSkip = 2;
  m.acceptedVersions = versions;
  m.acceptedVersionCount = versionCount;
  m.deviceNameRecord = kDeviceName;
  m.versionRecord = kVersion;
  m.outputKindRecord = kOutput1Kind;
  m.answerDelayRecord = kAnswerDelay;
  m.outputKindTexts[0] = "";
  m.outputKindTexts[1] = "";
  m.keyReads = kKeyReads;
  m.keyReadCount = static_cast<int>(std::size(kKeyReads));
  m.outputKindReads = kOutputKindReads;
  m.outputKindReadCount = static_cast<int>(std::size(kOutputKindReads));
  m.decimalPointResultPerChannel = false;
  m.connectedStartIdentifies = true;
  m.offlineOutputKindFromHeader = false;
  m.startupReads = kStartupReads;
  m.startupReadCount = static_cast<int>(std::size(kStartupReads));
  m.unknownVersionCaption = unknownVersionCaption;
  return m;
}

}  // namespace

// The V02 firmware names its model with the family prefix in Cyrillic letters.
const IdentificationModel IdentificationData = BuildIdentificationModel(
    VKD_FAMILY_PREFIX_CYRILLIC "640", kVkd640Versions, static_cast<int>(std::size(kVkd640Versions)),
    L"VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ");
const IdentificationModel Vkd750IdentificationData = BuildIdentificationModel(
    VKD_FAMILY_PREFIX_CYRILLIC "750", kVkd750Versions, static_cast<int>(std::size(kVkd750Versions)),
    L"VKD750, VKD7xx  Конфигуратор - Общие параметры прибора ");

}  // namespace vkd640
