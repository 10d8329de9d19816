#include "vkd742_bulk.h"

#include "bulk_sequence.h"
#include "io_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

// The records write changed compares, in both channels (r and r + 101).
constexpr RecordSpan kCountedValues[] = {{3, 32}, {51, 52}, {55, 56}, {104, 133}, {152, 153}, {156, 157}};
constexpr RecordSpan kCountedAttributes[] = {{2, 33}, {51, 52}, {55, 56}, {103, 134}, {152, 153}, {156, 157}};

// The page rules a run ends with: the input types of both channels (read all only), then the
// DAC modes of both channels (read all and write all).
void ApplyInput1TypeRules() { ApplyInputTypeRules(0); }
void ApplyInput2TypeRules() { ApplyInputTypeRules(1); }
void ApplyDacMode1() { ApplyDacMode(0); }
void ApplyDacMode2() { ApplyDacMode(1); }
constexpr BulkRule kReadAllRuleList[] = {ApplyInput1TypeRules, ApplyInput2TypeRules, ApplyDacMode1, ApplyDacMode2};
constexpr BulkRule kWriteAllRuleList[] = {ApplyDacMode1, ApplyDacMode2};
constexpr BulkRules kReadAllRules = RulesOf(kReadAllRuleList);
constexpr BulkRules kWriteAllRules = RulesOf(kWriteAllRuleList);

}  // namespace

const BulkModel BulkTransfers{
    .rows = BulkSequence,
    .rowCount = BulkSequenceLength,
    .seedKeys = SeedKeys,
    .evaluate = Evaluate,
    .refreshKeys = RefreshKeysAfterRow,
    .readAllRange = 70,  // also the range write changed opens with
    .writeAllRange = 62,
    .writeAllWithPageRange = 62,
    .pageBoundRowsOnShow = BulkNever,  // no rows bound to a page
    .network = {kAddress, kAddressLength, kBaudRate},
    // The Comm group write has ended before a bulk run takes the worker slot.
    .commGroupWriteActive = BulkNever,
    .changes = {SpansOf(kCountedValues), SpansOf(kCountedAttributes), SpansOf(kCountedAttributes), kNoRecords},
    .readAllRules = kReadAllRules,
    .writeAllRules = kWriteAllRules,
    .writeChangedRules = kNoBulkRules,  // write changed applies no page rules
    .resetPageWorkerFlags = BulkNothing,
    // A frame to the address + 1 that does not exist is never sent.
    .unbuiltFrames = UnbuiltFrame::NotSent,
};

}  // namespace vkd742
