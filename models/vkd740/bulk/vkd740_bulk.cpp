#include "vkd740_bulk.h"

#include <array>

#include "family_rows.h"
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
  sequence.AddNetworkRows();
  sequence.Add(Common(kCompensation, S::ReadOnly));
  sequence.AddProtectionRows();
  return sequence.rows;
}

constexpr std::array<BulkSequenceRow, kRowCount> kSequence = BuildSequence();

// The records write changed compares, of both inputs (r and r + 101).
constexpr RecordSpan kCountedValues[] = {{3, 32}, {51, 52}, {104, 133}, {152, 153}};
constexpr RecordSpan kCountedAttributes[] = {{2, 33}, {51, 52}, {103, 134}, {152, 153}};

}  // namespace

const BulkModel BulkTransfers = FamilyBulkModel(kSequence.data(), kRowCount, 27, SpansOf(kCountedValues),
                                                SpansOf(kCountedAttributes), TwoInputReadAllRules,
                                                TwoInputWriteAllRules);

}  // namespace vkd740
