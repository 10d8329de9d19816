/*
 * Describes the VKD640 and the VKD750 to the common link code as two constant LinkModel objects.
 * BuildLinkModel fills in what both share from the tables above it, and the two initialisers add
 * the refusal boxes, the error texts and the rounding function that differ. The models refer to
 * these tables instead of owning them, so the tables must be static. RoundValueForDecimals is
 * reached through the model and works on the shared Request and Values. One of the two Use
 * functions has to be called to make its model the active one.
 */
#include "vkd640_link_model.h"

#include <iterator>

#include "link/value_codec.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr int kNoAttributes[] = {kTunedPv1,     kTunedPv2,     kTunedTime1,    kTunedTime2, kTunedOutput1,
                                 kTunedOutput2, kTunedSetpoint, kTunedPv0,     kTunedFactor};
// The measured values carry no attributes of their own: an attribute read of them is never sent.
constexpr int kAttributeReadSkip[] = {kPV, kLuPV, kPV + kSecondBlockOffset, kLuPV + kSecondBlockOffset};
// The second channel's records lie kSecondBlockOffset after the first's, so one constant serves
// for both; the other tables here address the second block the same way.
constexpr int kInputTypes[] = {kInputType, kInputType + kSecondBlockOffset};
// Values that carry decimals whatever the working decimal point.
constexpr int kIntegerExempt[] = {kOutputPower, kSlope,      kIntegral,   kDerivative,   kPowerLow,     kPowerHigh,
                                  kPowerRate,   kErrorOutput, kStopOutput, kEditedOutput, kManualOutput};

// A request without an index counts as the first channel and takes its decimals from
// kFixedDecimals1. RoundValueForDecimals draws the same line: only kSecondIndexTag means the
// second channel.
constexpr int kFirstTags[] = {kFirstIndexTag, kNoIndexTag};
// Pairs of record and number of decimals, independent of dP. Every record of kIntegerExempt
// appears here with one or three decimals, so a parameter added there needs its entry here too.
constexpr FixedDecimals kFixedDecimals1[] = {
    {kOutputPower, 1},   {kIntegral, 1},      {kDerivative, 1},   {kPowerLow, 1},      {kPowerHigh, 1},
    {kPowerRate, 1},     {kErrorOutput, 1},   {kStopOutput, 1},   {kEditedOutput, 1},  {kManualOutput, 1},
    {kTunedPv1, 1},      {kTunedPv2, 1},      {kTunedTime1, 1},   {kTunedTime2, 1},    {kTunedSetpoint, 1},
    {kSlope, 3},         {kTunedOutput1, 3},  {kTunedOutput2, 3}, {kFilter, 0},        {kTunedPv0, 0},
    {kCurrent1Low, 0},   {kCurrent1High, 0},  {kCurrent2Low, 0},  {kCurrent2High, 0},  {kTunedFactor, 2},
};
constexpr FixedDecimals kFixedDecimals2[] = {
    {kSlope + kSecondBlockOffset, 3},
    {kFilter + kSecondBlockOffset, 0},
};

// Only PV marks an invalid reading; LuPV is always a number.
constexpr int kSentinelRecords[] = {kPV};
constexpr SentinelText kReadingSentinels[] = {
    {0xFD, "ош. на входе"},
    {0xFE, "АЦП-связь"},
    {0xF0, "ош. вычисл."},
};
constexpr SentinelSet kSentinelSets[] = {
    {MakeRecordList(kSentinelRecords), kReadingSentinels, static_cast<int>(std::size(kReadingSentinels)), true},
};

constexpr KeyRecord kKeyRecords[] = {
    {kInputType, 16, false},  {kOutput1Kind, 0, false}, {kOutput2Kind, 0, false}, {kAlarmType, 0, false},
    {kControlMode, 0, true},  {kLoopBreakTime, 0, true}, {kRunStop, 0, false},    {kAutotune, 0, false},
    {kEventOutput, 0, false},
};

constexpr RangeLimit kRangeLimits[] = {
    {kIntegral, 3999.0f, false},  {kDerivative, 3999.0f, false}, {kPowerLow, 100.0f, false},
    {kPowerHigh, 100.0f, false},  {kPowerRate, 100.0f, false},   {kErrorOutput, 100.0f, false},
    {kStopOutput, 100.0f, false},
};

// The boxes of a refused combination; the caption names the program.
#define CODE71_BOXES(MODEL)                                                                               \
  {                                                                                                       \
    {kRunStop, MODEL " редактирование параметра r-S недоступно ",                                        \
     "Для изменения значения параметра r-S необходимо \r\nсначала записать параметр Ev-1 в значение 'nonE'. ", \
     false},                                                                                              \
    {kAutotune, MODEL " редактирование параметра At недоступно ",                                         \
     "Для запуска автонастройки необходимо сначала запустить регулятор. ", true},                         \
    {kControlMode, MODEL " редактирование параметра CntL недоступно ",                                    \
     "Для изменения режима регулирования необходимо сначала остановить регулятор. ", false},              \
    {kStopOutput, MODEL " редактирование параметра mvSt недоступно ",                                     \
     "Для изменения значения параметра mvSt необходимо \r\nсначала записать параметр mdSt в значение 'mvSt'. ", \
     false},                                                                                              \
  }
// The macro argument must be a string literal, because the caption is formed by joining adjacent
// literals. Both arrays come from the same macro and so have the same length, on which
// BuildLinkModel relies.
constexpr Code71Box kVkd640Code71Boxes[] = CODE71_BOXES("VKD640");
constexpr Code71Box kVkd750Code71Boxes[] = CODE71_BOXES("VKD750");
#undef CODE71_BOXES

// Their own box or silence takes the place of the general error box, whatever the code.
constexpr int kSilentBoxRecords[] = {kRunStop, kAutotune, kControlMode, kStopOutput};

// The instrument read back another value than the one written.
constexpr int kReadBackMismatch = 203;
// Attached to the VKD640 model only.
constexpr int kErrorColourCodes[] = {kReadBackMismatch};

constexpr ErrorTextOverride kVkd640ErrorTexts[] = {
    {65, "__LOCKSEG Выполняется другая задача (Сегмент COMMON занят). "},
    {kReadBackMismatch, "Считанное значение не соответствует записываемому. "},
};
// The VKD750 knows no 203: it is shown by its number.
constexpr ErrorTextOverride kVkd750ErrorTexts[] = {
    {65, "__LOCKSEG Выполняется другая задача (Сегмент COMMON занят). "},
};

// Starts from a value-initialised model, so a field not set here keeps its default. The caller
// still has to set code71Boxes, the error texts with their count and, where wanted, the error
// colours.
LinkModel BuildLinkModel(const char* name, void (*roundValue)()) {
  LinkModel m{};
  m.name = name;
  m.records = Records.data();
  m.noIndexTag = kNoIndexTag;
  m.nextAddressTag = kNextAddressTag;
  m.attrRecord = kAttr;
  m.mstrRecord = kMaster;
  m.secondAttrRecord = kAttr + kSecondBlockOffset;
  m.applyRecord = kApply;
  m.edPtRecord = kProtection;
  m.errorNameRecord = kErrorName;
  m.noAttributeRecords = MakeRecordList(kNoAttributes);
  m.attributeReadSkip = MakeRecordList(kAttributeReadSkip);
  m.inputTypeRecords = MakeRecordList(kInputTypes);
  // Index 0 is the first channel and 1 the second, the numbering RoundValueForDecimals uses when
  // it asks for dP.
  m.decimalPointRecord[0] = kDecimalPoint;
  m.decimalPointRecord[1] = kDecimalPoint2;
  m.integerExemptRecords = MakeRecordList(kIntegerExempt);
  m.decimals.firstTags = MakeRecordList(kFirstTags);
  m.decimals.secondTag = kSecondIndexTag;
  m.decimals.fixed1 = kFixedDecimals1;
  m.decimals.fixed1Count = static_cast<int>(std::size(kFixedDecimals1));
  m.decimals.fixed2 = kFixedDecimals2;
  m.decimals.fixed2Count = static_cast<int>(std::size(kFixedDecimals2));
  m.decimals.fallbackDecimals = 3;  // a dP outside 0..3: three decimals rather than none
  m.sentinelSets = kSentinelSets;
  m.sentinelSetCount = static_cast<int>(std::size(kSentinelSets));
  m.keyRecords = kKeyRecords;
  m.keyRecordCount = static_cast<int>(std::size(kKeyRecords));
  m.outputKindRecord = kOutput1Kind;
  m.analogOutputValue = 0;
  m.rangeLimits = kRangeLimits;
  m.rangeLimitCount = static_cast<int>(std::size(kRangeLimits));
  m.maxNetworkAddress = 2047;
  // The VKD640 array gives the count for both models, although each caller sets its own pointer.
  // If the two box lists ever differ in length, the count must move to the callers.
  m.code71BoxCount = static_cast<int>(std::size(kVkd640Code71Boxes));
  m.silentBoxRecords = MakeRecordList(kSilentBoxRecords);
  m.silentCode65OnAttributes = false;
  m.roundValue = roundValue;
  m.sizeErrorAlwaysReported = false;
  m.attrErrorReplyNeedsEdPt = false;
  m.applyReplyUnchecked = false;
  m.echoCheck = EchoCheck::Always;
  m.transaction.integerCheckWithoutIndex = true;
  m.transaction.failedApplyCountsAsDone = false;
  m.transaction.beforeValueWrite = SendValueWriteAsBuilt;
  return m;
}

// Single-precision addends as the instrument's decimals, widened for the comparison.
constexpr double kHalfStep[] = {0.0, double(0.005f), double(0.0005f), double(0.00005f)};
constexpr double kDeadBandBack[] = {0.0, double(0.0048f), double(0.00048f), double(0.000048f)};
constexpr double kDeadBandCeiling[] = {0.0, 19.99, 1.999, 0.1999};
constexpr int kHalfStepRecords[] = {kFilterBand, kAlarmHysteresis, kHysteresis, kProportional, kLoopBreakBand};

}  // namespace

// Adjusts Values.PackedValue in place for the record and channel of the current request. The sum
// is made in double precision and narrowed to float once at the end. Records without a rule, and a
// dP outside 1..3 for those that depend on it, return with the value untouched.
void RoundValueForDecimals() {
  const int record = Request.CurrentParamIndex;
  const int dp = DecimalPointOf(Request.ChannelTag == kSecondIndexTag ? 1 : 0);
  double v = Values.PackedValue;
  if (record == kSlope) {
    // Does not depend on dP. Both bounds are exclusive: 1.0 becomes 1.0005, while 0.4995 and 2.0
    // stay as they are.
    if (v > 0.4995 && v < 2.0) v += double(0.0005f);
  } else if (dp >= 1 && dp <= 3 && MakeRecordList(kHalfStepRecords).Contains(record)) {
    // With dP 1 a filter band of 12.3 becomes 12.305; with dP 2 the addend is 0.0005.
    v += kHalfStep[dp];
  } else if (dp >= 1 && dp <= 3 && record == kDeadBand) {
    v += kHalfStep[dp];
    // With dP 1, 15.0 becomes 15.005 and stays so. 19.99 becomes 19.995, which is over the
    // ceiling, and goes back to 19.9902. The comparison has to follow the addition, because it
    // judges the raised value.
    if (v > kDeadBandCeiling[dp]) v -= kDeadBandBack[dp];
  } else {
    return;
  }
  Values.PackedValue = static_cast<float>(v);
}

// The function is called on the spot, which lets the model be put together in steps and still be
// const.
const LinkModel LinkData = [] {
  LinkModel m = BuildLinkModel("VKD640", RoundValueForDecimals);
  m.code71Boxes = kVkd640Code71Boxes;
  m.errorTextOverrides = kVkd640ErrorTexts;
  m.errorTextOverrideCount = static_cast<int>(std::size(kVkd640ErrorTexts));
  m.errorColourCodes = MakeRecordList(kErrorColourCodes);
  return m;
}();

// Values are packed as typed.
const LinkModel Vkd750LinkData = [] {
  LinkModel m = BuildLinkModel("VKD750", LeaveUnchanged);
  m.code71Boxes = kVkd750Code71Boxes;
  // Pointer and count are both set here, so this list may be shorter than the VKD640's.
  // errorColourCodes is not set and keeps its default.
  m.errorTextOverrides = kVkd750ErrorTexts;
  m.errorTextOverrideCount = static_cast<int>(std::size(kVkd750ErrorTexts));
  return m;
}();

// Hands over the address of a namespace-scope constant, so the pointer stays valid for the whole
// run.
void UseLinkModel() { SetActiveLinkModel(&LinkData); }
void UseVkd750LinkModel() { SetActiveLinkModel(&Vkd750LinkData); }

}  // namespace vkd640
