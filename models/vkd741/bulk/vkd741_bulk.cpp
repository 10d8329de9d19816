#include "vkd741_bulk.h"

#include <array>

#include "family_rows.h"
#include "io_pages.h"
#include "vkd742_records.h"

namespace vkd741 {
namespace {

using namespace vkd742;
using S = BulkSection;

constexpr int kRowCount = 38;

// One channel: its parameters go without index or with index 0 and are named without a digit.
constexpr std::array<BulkSequenceRow, kRowCount> BuildSequence() {
  constexpr RowLabel kPlain = RowLabel::Unnumbered;
  SequenceBuilder<kRowCount> sequence;
  sequence.Add(Channel(kSP, 0, RowKind::Always, RowRole::Plain, RowFeeds::Nothing, kPlain));
  sequence.Add(Remote(kRemoteControl, 0, RowRole::RemoteControl, kPlain));
  sequence.Add(Remote(kRemoteOutput, 0, RowRole::RemoteOutput, kPlain));
  sequence.Add(Common(kReturnTime));
  sequence.AddBlock(kInputBlock, 0, kPlain, kLogicInput);  // the VKD741 has no logic input
  sequence.AddBlock(kOutputBlock, 0, kPlain);
  sequence.AddNetworkRows();
  sequence.Add(Common(kCompensation, S::ReadOnly));
  sequence.Add(Common(kCurrent1Low, S::ReadOnly, RowKind::AnalogOutput));
  sequence.Add(Common(kCurrent1High, S::ReadOnly, RowKind::AnalogOutput));
  sequence.AddProtectionRows();
  return sequence.rows;
}

constexpr std::array<BulkSequenceRow, kRowCount> kSequence = BuildSequence();

// The records write changed compares.
constexpr RecordSpan kCountedValues[] = {{3, 32}, {51, 52}, {55, 56}};
constexpr RecordSpan kCountedAttributes[] = {{2, 33}, {51, 52}, {55, 56}};

void ApplyInputTypeRules() { vkd742::ApplyInputTypeRules(0); }
void ApplyDacMode() { vkd742::ApplyDacMode(0); }
// Read all has brought every attribute too: the access view reads none any more.
constexpr BulkRule kReadAllRuleList[] = {MarkEveryPageAttributesRead, ApplyInputTypeRules, ApplyDacMode};
constexpr BulkRule kWriteAllRuleList[] = {ApplyDacMode};

// The single channel's rows have the caption with the blank, as their log lines do.
constexpr BulkModel WithCaptionBlank(BulkModel model) {
  model.captionBlank = UnnumberedRowsCaptionBlank;
  return model;
}

}  // namespace

const BulkModel BulkTransfers = WithCaptionBlank(FamilyBulkModel(kSequence.data(), kRowCount, 32,
                                                                 SpansOf(kCountedValues), SpansOf(kCountedAttributes),
                                                                 RulesOf(kReadAllRuleList), RulesOf(kWriteAllRuleList)));

}  // namespace vkd741
