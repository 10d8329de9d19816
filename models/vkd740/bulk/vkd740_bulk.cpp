#include "vkd740_bulk.h"

#include <array>

#include "family_rows.h"
#include "io_pages.h"
#include "vkd742_records.h"

namespace vkd740 {
namespace {

using namespace vkd742;
using S = BulkSection;

constexpr int kRowCount = 31;

// A meter: the display, both inputs (named "1" and "2"), the network and what read all adds.
constexpr std::array<BulkSequenceRow, kRowCount> BuildSequence() {
  SequenceBuilder<kRowCount> sequence;
  sequence.Add(Common(kReturnTime));
  for (int input = 0; input < 2; ++input) sequence.AddBlock(kInputBlock, input);
  const BulkSequenceRow tail[] = {
      Common(kAddress, S::Network),
      Common(kAddressLength, S::Network),
      Common(kBaudRate, S::Network),
      Common(kAnswerDelay, S::Network),
      Common(kCompensation, S::ReadOnly),
      Common(kProtection, S::ReadOnly),
      Common(kViewProtection, S::ReadOnly),
      Common(kWriteProtection, S::ReadOnly),
  };
  for (const BulkSequenceRow& row : tail) sequence.Add(row);
  return sequence.rows;
}

constexpr std::array<BulkSequenceRow, kRowCount> kSequence = BuildSequence();

// The records write changed compares, of both inputs (r and r + 101).
constexpr RecordSpan kCountedValues[] = {{3, 32}, {51, 52}, {104, 133}, {152, 153}};
constexpr RecordSpan kCountedAttributes[] = {{2, 33}, {51, 52}, {103, 134}, {152, 153}};

void ApplyInput1TypeRules() { ApplyInputTypeRules(0); }
void ApplyInput2TypeRules() { ApplyInputTypeRules(1); }
void ApplyDacMode1() { ApplyDacMode(0); }
void ApplyDacMode2() { ApplyDacMode(1); }
constexpr BulkRule kReadAllRuleList[] = {ApplyInput1TypeRules, ApplyInput2TypeRules, ApplyDacMode1, ApplyDacMode2};
constexpr BulkRule kWriteAllRuleList[] = {ApplyDacMode1, ApplyDacMode2};

}  // namespace

const BulkModel BulkTransfers{
    .rows = kSequence.data(),
    .rowCount = kRowCount,
    .seedKeys = SeedKeys,
    .evaluate = Evaluate,
    .refreshKeys = RefreshKeysAfterRow,
    .readAllRange = 31,  // also the range write changed opens with
    .writeAllRange = 27,
    .writeAllWithPageRange = 27,
    .pageBoundRowsOnShow = BulkNever,
    .network = {kAddress, kAddressLength, kBaudRate},
    .commGroupWriteActive = BulkNever,  // the Comm group write has ended before a bulk run starts
    .changes = {SpansOf(kCountedValues), SpansOf(kCountedAttributes), SpansOf(kCountedAttributes), kNoRecords},
    .readAllRules = RulesOf(kReadAllRuleList),
    .writeAllRules = RulesOf(kWriteAllRuleList),
    .writeChangedRules = kNoBulkRules,
    .resetPageWorkerFlags = BulkNothing,
    // An unbuilt frame is logged and nothing is sent: the buffer holds another request.
    .unbuiltFrames = UnbuiltFrame::NotSent,
};

}  // namespace vkd740
