/*
 * Describes the VKD742 to the shared link code as one LinkModel of record numbers, tables, limits
 * and callbacks. FamilyLinkModel fills it, LinkData keeps one filled copy for the program's life,
 * and UseLinkModel makes that copy the active one. The model points into the constant tables
 * defined before it, so they must keep static storage. Two callbacks work on shared link state:
 * the decimals rule reads the cached output kinds, and the DAC interlock can rewrite the pending
 * Request, WorkTable and KeyParamCache before a value is written.
 */
#include "vkd742_link_model.h"

#include <cstdlib>
#include <iterator>

#include "link/link_host.h"
#include "link/frame_codec.h"
#include "link/text_codepage.h"
#include "link/value_codec.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

constexpr int kAttributeReadSkip[] = {kPV,  kLuPV,  kRemoteControl,  kRemoteOutput,
                                      kPV2, kLuPV2, kRemoteControl2, kRemoteOutput2};
constexpr int kInputTypes[] = {kInputType, kInputType2};
constexpr int kIntegerExempt[] = {kSlope, kSlope2};

constexpr int kChannel1Readings[] = {kPV, kLuPV};
constexpr int kChannel2Readings[] = {kPV2, kLuPV2};
constexpr int kFirstChannelTags[] = {kChannel1};
constexpr FixedDecimals kFixedDecimals1[] = {{kSlope, 3}, {kFilter, 0}};
constexpr FixedDecimals kFixedDecimals2[] = {{kSlope2, 3}, {kFilter2, 0}};

constexpr int kReadings[] = {kPV, kLuPV, kPV2, kLuPV2};
constexpr SentinelText kReadingSentinels[] = {
    {0xFD, "ош. на входе"},
    {0xFE, "АЦП-связь"},
    {0xF0, "ош. вычисл."},
};
constexpr int kRemoteOutputs[] = {kRemoteOutput, kRemoteOutput2};
constexpr SentinelText kRemoteOutputSentinels[] = {
    {0xF0, "неверное выч."},
    {0xF1, "недопуст. знач."},
};
// Only the field turns ErrorColour: the record keeps the colour of an accepted read.
constexpr SentinelSet kSentinelSets[] = {
    {MakeRecordList(kReadings), kReadingSentinels, static_cast<int>(std::size(kReadingSentinels)), false},
    {MakeRecordList(kRemoteOutputs), kRemoteOutputSentinels,
     static_cast<int>(std::size(kRemoteOutputSentinels)), false},
};

constexpr int32_t kKeyOutput = 1;
constexpr KeyRecord kKeyRecords[] = {
    {kInputType, 16, false}, {kInputType2, 16, false}, {kOutputKind, kKeyOutput, false},
    {kOutputKind2, kKeyOutput, false}, {kDacMode, 1, false}, {kDacMode2, 1, false},
};

constexpr ErrorTextOverride kErrorTexts[] = {
    {65, "__LOCKSEG Выполняется другая задача (Сегмент COMMON занят). "},
};

// Named without a channel digit in messages.
constexpr int kCommonRecords[] = {kDisplayMode, kReturnTime, kAddress,        kAddressLength, kBaudRate,
                                  kCompensation, 37,         38,              39,             kCurrent2High,
                                  kProtection,  kViewProtection, kWriteProtection, kAnswerDelay, kNoParameterMark};

// The calibration currents are whole numbers; the remote output of a channel shows decimals
// only with an analog output.
int Vkd742Decimals(int record, uint16_t, int) {
  // The range test relies on i1-0 to i2-1 being numbered without a gap, 37 to 40; another record
  // numbered between them would lose its decimals too.
  if (record >= kCurrent1Low && record <= kCurrent2High) return 0;
  // Uses the cached toU at the time of the call: toU 0 gives r.oUt three decimals, any other value
  // none, so the same record changes format when the key changes.
  if (record == kRemoteOutput) return KeyParamCache[kOutputKind] == 0 ? 3 : 0;
  if (record == kRemoteOutput2) return KeyParamCache[kOutputKind2] == 0 ? 3 : 0;
  // -1 says that this function has no rule for the record; 0 would be a real answer, no decimals.
  return -1;
}

constexpr DacInterlock kDacInterlocks[] = {
    {kDacMode, kChannel1, kRemoteControl,
     "Для изменения значения параметра dAC1 необходимо сначала \r\nустановить параметр r-L1 в значение "
     "'Управление от прибора'. ",
     "VKD742 редактирование параметра dAC1 недоступно "},
    {kDacMode2, kChannel2, kRemoteControl2,
     "Для изменения значения параметра dAC2 необходимо сначала \r\nустановить параметр r-L2 в значение "
     "'Управление от прибора'. ",
     "VKD742 редактирование параметра dAC2 недоступно "},
};

int CheckDacInterlock() {
  return CheckDacInterlocks(kDacInterlocks, static_cast<int>(std::size(kDacInterlocks)));
}

}  // namespace

// A channel under remote control keeps its DAC following the instrument: a write of dAC 0 is
// turned into a read of dAC, which shows the instrument's value again.
int CheckDacInterlocks(const DacInterlock* locks, int count) {
  for (const DacInterlock* it = locks; it != locks + count; ++it) {
    const DacInterlock& lock = *it;
    // Record and tag must both match, so a request for dAC1 is not judged by the r-L of channel 2.
    if (Request.CurrentParamIndex != lock.dacRecord || Request.ChannelTag != lock.tag) continue;
    // Only r-L 1 together with dAC 0 is refused. With r-L "1" and dAC "1", or r-L "0" and dAC "0",
    // the request is left as it was.
    if (std::atoi(WorkTable[lock.remoteRecord].value) != 1 || std::atoi(WorkTable[lock.dacRecord].value) != 0)
      return 0;
    Host().ShowBox(Utf8ToWide(lock.text).c_str(), Utf8ToWide(lock.caption).c_str(), MB_OK | MB_ICONWARNING);
    // Cache and table text go back to 1 together, because the page conditions use the cache while
    // this check reads WorkTable; changing one alone would leave them disagreeing.
    KeyParamCache[lock.dacRecord] = 1;
    CopyRecordText(WorkTable[lock.dacRecord].value, "1");
    Request.OperationKind = ReadOperation;
    // The frame is rebuilt along with the operation kind, so that both describe the same read of
    // dAC.
    BuildRequestFrame(lock.dacRecord, ReadOperation);
    // The result is 0 on every path, so a refusal shows only in the changed Request, not in the
    // return value.
    return 0;
  }
  return 0;
}

int WorkingDecimalPoint() {
  constexpr int kNoDecimalPoint = 4;
  if (Request.ChannelTag == kChannel1) return std::atoi(WorkTable[kDecimalPoint].value);
  if (Request.ChannelTag == kChannel2) return std::atoi(WorkTable[kDecimalPoint2].value);
  return kNoDecimalPoint;
}

LinkModel FamilyLinkModel() {
  LinkModel m{};
  m.name = "VKD742";
  m.records = Records.data();
  m.noIndexTag = kNoIndexTag;
  m.nextAddressTag = kNextAddressTag;
  m.nextAddressMustFit = true;
  m.attrRecord = kAttr;
  m.mstrRecord = kMaster;
  // Record 155, not 154: its reply is the one that carries the edit attribute in bit 0.
  m.secondAttrRecord = kSecondMaster;
  m.applyRecord = kApply;
  m.edPtRecord = kProtection;
  m.errorNameRecord = 0;  // error replies are told by the "N.err" hash alone
  m.attributeReadSkip = MakeRecordList(kAttributeReadSkip);
  m.inputTypeRecords = MakeRecordList(kInputTypes);
  m.decimalPointRecord[0] = kDecimalPoint;
  m.decimalPointRecord[1] = kDecimalPoint2;
  m.integerExemptRecords = MakeRecordList(kIntegerExempt);
  m.decimals.input1Records = MakeRecordList(kChannel1Readings);
  m.decimals.input2Records = MakeRecordList(kChannel2Readings);
  m.decimals.firstTags = MakeRecordList(kFirstChannelTags);
  m.decimals.secondTag = kChannel2;
  m.decimals.fixed1 = kFixedDecimals1;
  m.decimals.fixed1Count = static_cast<int>(std::size(kFixedDecimals1));
  m.decimals.fixed2 = kFixedDecimals2;
  m.decimals.fixed2Count = static_cast<int>(std::size(kFixedDecimals2));
  m.decimals.fallbackDecimals = 3;
  m.decimalsOverride = Vkd742Decimals;
  m.sentinelSets = kSentinelSets;
  m.sentinelSetCount = static_cast<int>(std::size(kSentinelSets));
  m.keyRecords = kKeyRecords;
  m.keyRecordCount = static_cast<int>(std::size(kKeyRecords));
  m.outputKindRecord = kOutputKind;
  m.analogOutputValue = 0;
  m.maxNetworkAddress = 2047;
  m.errorTextOverrides = kErrorTexts;
  m.errorTextOverrideCount = static_cast<int>(std::size(kErrorTexts));
  m.channelDigitInSuffix = true;
  m.commonRecords = MakeRecordList(kCommonRecords);
  m.roundValue = LeaveUnchanged;
  m.sizeErrorAlwaysReported = true;
  m.attrErrorReplyNeedsEdPt = true;
  m.applyReplyUnchecked = true;
  m.echoCheck = EchoCheck::WhenEchoEnabled;
  m.transaction.integerCheckWithoutIndex = false;
  m.transaction.failedApplyCountsAsDone = true;
  m.transaction.beforeValueWrite = CheckDacInterlock;
  return m;
}

const LinkModel LinkData = FamilyLinkModel();

// Passes the address of LinkData, which lives as long as the program. Its fields are filled during
// static initialisation, so the link can work from it only after that.
void UseLinkModel() { SetActiveLinkModel(&LinkData); }

}  // namespace vkd742
