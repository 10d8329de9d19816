#include "vkd640_bulk.h"

#include "bulk_sequence.h"
#include "shell/pages/page_host.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"
#include "vkd640_rules.h"
#include "vkd640_state.h"

namespace vkd640 {
namespace {

// The SELF results are written only while that page is on show.
bool SelfPageOnShow() { return CurrentPageType == kSelfPageType; }

// Write changed counts the values of records 3..46 at any level and their edit attributes at
// the user and factory levels; ramP's value and edit attribute at any level.
constexpr RecordSpan kCountedValues[] = {{kSP, kAnswerDelay}};
constexpr RecordSpan kCountedEdits[] = {{kSP, kAnswerDelay}};
constexpr RecordSpan kCountedAtAnyLevel[] = {{kRamp, kRamp}};

// The controls follow what a run read or wrote; read all also takes the input type first.
constexpr BulkRule kReadAllRules[] = {ApplyInput1TypeRules, ApplyControlModeRules, ApplyOutput2KindRules,
                                      ApplyAlarmTypeRules,  ApplyLoopBreakRules,   ApplyPerOutputRules,
                                      ApplyRunStateRules};
constexpr BulkRule kWriteRules[] = {ApplyControlModeRules, ApplyOutput2KindRules, ApplyAlarmTypeRules,
                                    ApplyLoopBreakRules,   ApplyPerOutputRules,   ApplyRunStateRules};

}  // namespace

const BulkModel BulkTransfers{
    .rows = BulkSequence,
    .rowCount = BulkSequenceLength,
    .seedKeys = SeedKeys,
    .evaluate = Evaluate,
    .refreshKeys = RefreshKeysAfterRow,
    .readAllRange = 60,  // also the range write changed opens with
    .writeAllRange = 45,
    .writeAllWithPageRange = 54,
    .pageBoundRowsOnShow = SelfPageOnShow,
    .network = {kAddress, kAddressLength, kBaudRate},
    // The Comm group write has ended before a bulk run takes the worker slot.
    .commGroupWriteActive = BulkNever,
    .changes = {SpansOf(kCountedValues), SpansOf(kCountedEdits), kNoRecords, SpansOf(kCountedAtAnyLevel)},
    .readAllRules = RulesOf(kReadAllRules),
    .writeAllRules = RulesOf(kWriteRules),
    .writeChangedRules = RulesOf(kWriteRules),
    .resetPageWorkerFlags = ResetInputTypeFlags,
    .unbuiltFrames = UnbuiltFrame::SentAnyway,
    .regulator = {kRunStop, kAutotune, kEditedOutput, kControlMode},
    .captionBlank = CaptionBlank,
};

}  // namespace vkd640
