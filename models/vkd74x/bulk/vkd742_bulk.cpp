#include "vkd742_bulk.h"

#include "bulk_sequence.h"
#include "io_pages.h"
#include "vkd742_records.h"

namespace vkd742 {
namespace {

// The records write changed compares, in both channels (r and r + 101).
constexpr RecordSpan kCountedValues[] = {{3, 32}, {51, 52}, {55, 56}, {104, 133}, {152, 153}, {156, 157}};
constexpr RecordSpan kCountedAttributes[] = {{2, 33}, {51, 52}, {55, 56}, {103, 134}, {152, 153}, {156, 157}};

void ApplyInput1TypeRules() { ApplyInputTypeRules(0); }
void ApplyInput2TypeRules() { ApplyInputTypeRules(1); }
void ApplyDacMode1() { ApplyDacMode(0); }
void ApplyDacMode2() { ApplyDacMode(1); }
// Read all has brought every attribute too: the access view reads none any more.
constexpr BulkRule kReadAllRuleList[] = {MarkEveryPageAttributesRead, ApplyInput1TypeRules, ApplyInput2TypeRules,
                                         ApplyDacMode1, ApplyDacMode2};
constexpr BulkRule kWriteAllRuleList[] = {ApplyDacMode1, ApplyDacMode2};

}  // namespace

constexpr BulkRules TwoInputReadAllRules = RulesOf(kReadAllRuleList);
constexpr BulkRules TwoInputWriteAllRules = RulesOf(kWriteAllRuleList);

// A request to the base address + 1 that does not exist has no frame: it is never sent.
const BulkModel BulkTransfers = FamilyBulkModel(BulkSequence, BulkSequenceLength, 62, SpansOf(kCountedValues),
                                                SpansOf(kCountedAttributes), TwoInputReadAllRules,
                                                TwoInputWriteAllRules);

}  // namespace vkd742
