/*
 * Gathers the VKD752's record numbers, decimals, limits and message texts into one LinkModel,
 * which UseLinkModel hands to the link layer by address. The longer tables go in with a count from
 * std::size, the short lists of record numbers through MakeRecordList. Numbers from 101 on belong
 * to the second block, where a twin is the first input's record plus kSecondBlockOffset.
 */
#include "vkd752_link_model.h"

#include <iterator>

#include "link/value_codec.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int kNoAttributes[] = {79, 80, 81, 82, 83, 84, 85, 87};  // SELF results, Pv0 excepted
constexpr int kAttributeReadSkip[] = {kPV, kLuPV, kPV2, kLuPV2, kProtection, kRemoteControl, kRemoteOutput};
constexpr int kInputTypes[] = {kInputType, kInputType2};
// 57 and 58 are "o-Ed" and "o.  " of the record table; the Record enum has no names for them.
constexpr int kIntegerExempt[] = {kOutputPower, kSlope, kIntegral, kDerivative, kPowerLow,
                                  kPowerHigh,   kPowerRate, 57, 58, kRemoteOutput};

constexpr int kInput1Readings[] = {kPV, kLuPV};
constexpr int kInput2Readings[] = {kPV2, kLuPV2};
// Index 0 and the no-index mark both stand for input 1; index 1, set as secondTag below, stands
// for input 2.
constexpr int kFirstInputTags[] = {0, '!'};

// Pairs of record and digits after the point. They agree with the texts of the default file: {15,
// 3} with "1.000", {87, 2} with "1.10", {32, 1} with "100.0".
constexpr FixedDecimals kFixedDecimals1[] = {
    {16, 0}, {35, 0}, {36, 0}, {38, 0}, {39, 0}, {75, 0}, {78, 0}, {86, 0}, {89, 0},
    {6, 1},  {32, 1}, {33, 1}, {37, 1}, {57, 1}, {58, 1}, {76, 1}, {77, 1}, {79, 1},
    {80, 1}, {81, 1}, {82, 1}, {85, 1}, {90, 1}, {87, 2}, {15, 3}, {83, 3}, {84, 3},
    {92, 3},
};
// Records 116 and 117, with the same 3 and 0 decimals as their twins 15 and 16 above.
constexpr FixedDecimals kFixedDecimals2[] = {
    {kSlope + kSecondBlockOffset, 3},
    {kFilter + kSecondBlockOffset, 0},
};

constexpr int kSentinelRecords[] = {kPV, kLuPV, kPV2, kLuPV2};
constexpr SentinelText kReadingSentinels[] = {
    {0xF0, "ош. вычисл."},
    {0xF7, "дат. откл."},
    {0xFD, "ош. на входе"},
    {0xFE, "АЦП-связь"},
};
// The 4 is the length of kReadingSentinels written by hand, so it has to follow when a row is
// added or removed there.
constexpr SentinelSet kSentinelSets[] = {
    {MakeRecordList(kSentinelRecords), kReadingSentinels, 4, true},
};

constexpr KeyRecord kKeyRecords[] = {
    {kInputType, 16, false},     {kInputType2, 16, false},     {kGraphPointCount, 1, true},
    {kInput2Function, 0, false}, {kFormula, 0, false},         {kOutputKind, 0, false},
    {kRunStop, 0, false},        {kControlMode, 0, true},      {kComparatorLogic, 0, false},
    {kLoopBreakTime, 0, true},   {kAutotune, 0, false},
};

constexpr RangeLimit kRangeLimits[] = {
    {kIntegral, 3999.0f, false}, {kDerivative, 3999.0f, false}, {kPowerLow, 100.0f, false},
    {kPowerHigh, 100.0f, false}, {kErrorOutput, 100.0f, true},  {kStopOutput, 100.0f, true},
};

// The texts name the condition to be met first: At needs the regulator running, CntL needs it
// stopped, and mvSt needs mdSt written as 'mvSt'. For r-S there is no such step, because starting
// and stopping go by the key alone.
constexpr Code71Box kCode71Boxes[] = {
    {kRunStop, "VKD752 редактирование параметра r-S недоступно ",
     "Запуск/остановка регулятора только по ключу. ", false},
    {kAutotune, "VKD752 редактирование параметра At недоступно ",
     "Для запуска автонастройки необходимо сначала запустить регулятор. ", true},
    {kControlMode, "VKD752 редактирование параметра CntL недоступно ",
     "Для изменения режима регулирования необходимо сначала остановить регулятор. ", false},
    {kStopOutput, "VKD752 редактирование параметра mvSt недоступно ",
     "Для изменения значения параметра mvSt необходимо \r\nсначала записать параметр mdSt в значение 'mvSt'. ",
     false},
};

// r-S, At and CntL never appear in the general error box.
constexpr int kSilentBoxRecords[] = {kRunStop, kAutotune, kControlMode};

}  // namespace

// The extern declaration in the header gives this object external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const LinkModel LinkData = [] {
  LinkModel m{};
  m.name = "VKD752";
  m.records = Records.data();
  // Both marks repeat kNoIndexTag and kNextAddressTag of the records header and have to change
  // together with them.
  m.noIndexTag = '!';
  m.nextAddressTag = ',';
  m.attrRecord = kAttr;
  m.mstrRecord = kMaster;
  m.secondAttrRecord = kSecondAttr;
  m.applyRecord = kApply;
  m.edPtRecord = kProtection;
  m.errorNameRecord = kErrorName;
  m.noAttributeRecords = MakeRecordList(kNoAttributes);
  m.attributeReadSkip = MakeRecordList(kAttributeReadSkip);
  m.inputTypeRecords = MakeRecordList(kInputTypes);
  m.decimalPointRecord[0] = kDecimalPoint;
  m.decimalPointRecord[1] = kDecimalPoint2;
  m.integerExemptRecords = MakeRecordList(kIntegerExempt);
  m.decimals.input1Records = MakeRecordList(kInput1Readings);
  m.decimals.input2Records = MakeRecordList(kInput2Readings);
  m.decimals.firstTags = MakeRecordList(kFirstInputTags);
  m.decimals.secondTag = 1;
  m.decimals.fixed1 = kFixedDecimals1;
  m.decimals.fixed1Count = static_cast<int>(std::size(kFixedDecimals1));
  m.decimals.fixed2 = kFixedDecimals2;
  m.decimals.fixed2Count = static_cast<int>(std::size(kFixedDecimals2));
  m.decimals.fallbackDecimals = 3;
  m.sentinelSets = kSentinelSets;
  m.sentinelSetCount = static_cast<int>(std::size(kSentinelSets));
  m.keyRecords = kKeyRecords;
  m.keyRecordCount = static_cast<int>(std::size(kKeyRecords));
  m.outputKindRecord = kOutputKind;
  m.analogOutputValue = 1;
  // The span 181..200 includes both ends: ten X records, then ten Y records.
  m.firstGraphPoint = kFirstGraphX;
  m.lastGraphPoint = kLastGraphY;
  m.rangeLimits = kRangeLimits;
  m.rangeLimitCount = static_cast<int>(std::size(kRangeLimits));
  // The largest 11-bit number. kHighestAddress stops at 2046, so the address + 1 used for input
  // 2's measured value still fits: 2046 + 1 = 2047.
  m.maxNetworkAddress = 2047;
  m.code71Boxes = kCode71Boxes;
  m.code71BoxCount = static_cast<int>(std::size(kCode71Boxes));
  m.silentBoxRecords = MakeRecordList(kSilentBoxRecords);
  m.silentCode65OnAttributes = true;
  m.roundValue = LeaveUnchanged;
  m.sizeErrorAlwaysReported = false;
  m.attrErrorReplyNeedsEdPt = false;
  m.applyReplyUnchecked = false;
  m.echoCheck = EchoCheck::Always;
  m.transaction.integerCheckWithoutIndex = true;
  m.transaction.failedApplyCountsAsDone = false;
  m.transaction.beforeValueWrite = SendValueWriteAsBuilt;
  return m;
}();

// Call it from main or later: while another file's static objects are being initialised, LinkData
// may not be filled yet.
void UseLinkModel() { SetActiveLinkModel(&LinkData); }

}  // namespace vkd752
