/*
 * Fills one constant description of the VKD752 for the shared identification code: which firmware
 * texts are accepted, which records to ask for, and which key settings to read. The lambda runs
 * once and fills the model from the tables above it. The arrays sit at namespace scope because the
 * model refers to them by address, and their lengths come from std::size, so a new row is counted
 * without further edits.
 */
#include "vkd752_identification.h"

#include <iterator>

#include "link/family_names.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr const char* kAcceptedVersions[] = {"V02.0000", "V02.0024", "V02.0025"};

constexpr int kOutputFormatRecords[] = {kErrorOutput, kStopOutput};

// Has to stay equal to kNoIndexTag in the records header. The rows with a real index use 0 and 1,
// which cannot be mistaken for '!' (33).
constexpr uint16_t kNoIndex = '!';
// A comparator logic only exists with analog outputs; graph points only with
// the graph formula.
constexpr int32_t kAnalogOutput = 1;
constexpr int32_t kGraphFormula = 3;

// record, tag, default, restore colour, key cache, access level, only when
constexpr KeySettingRead kKeyReads[] = {
    {kDecimalPoint, 0, "1", true, false, false, 0, 0},
    {kDecimalPoint2, 1, "1", true, false, false, 0, 0},
    {kLoopBreakTime, kNoIndex, "0", true, true, false, 0, 0},
    {kComparatorLogic, kNoIndex, "0", true, true, false, kOutputKind, kAnalogOutput},
    {kProtection, kNoIndex, "0", true, false, true, 0, 0},
    {kInput2Function, kNoIndex, "0", false, true, false, 0, 0},
    {kFormula, kNoIndex, "0", false, true, false, 0, 0},
    {kGraphPointCount, kNoIndex, "0", false, true, false, kFormula, kGraphFormula},
};

// The comparator row of kKeyReads depends on this record, which that table does not read itself.
constexpr KeySettingRead kOutputKindReads[] = {
    {kOutputKind, kNoIndex, "0", false, true, false, 0, 0},
};

}  // namespace

const IdentificationModel IdentificationData = [] {
  IdentificationModel m{};
  m.modelName = VKD_FAMILY_PREFIX_CYRILLIC "752";  // as the V02 firmware names it
  m.deviceNameSkip = 2;
  m.acceptedVersions = kAcceptedVersions;
  m.acceptedVersionCount = static_cast<int>(std::size(kAcceptedVersions));
  m.deviceNameRecord = kDeviceName;
  m.versionRecord = kVersion;
  m.outputKindRecord = kOutputKind;
  m.answerDelayRecord = kAnswerDelay;
  m.outputFormatRecords = MakeRecordList(kOutputFormatRecords);
  m.outputFormats[0] = ValueFormat::Byte;
  m.outputFormats[1] = ValueFormat::Float24;
  // The position is the value of kOutputKind: 0 for key outputs, 1 for analog ones, in step with
  // kAnalogOutput.
  m.outputKindTexts[0] = "Прибор с ключевыми выходами\n";
  m.outputKindTexts[1] = "Прибор с аналоговыми выходами\n";
  m.keyReads = kKeyReads;
  m.keyReadCount = static_cast<int>(std::size(kKeyReads));
  m.outputKindReads = kOutputKindReads;
  m.outputKindReadCount = static_cast<int>(std::size(kOutputKindReads));
  m.decimalPointResultPerChannel = false;
  m.connectedStartIdentifies = true;
  m.offlineOutputKindFromHeader = true;
  return m;
}();

}  // namespace vkd752
