/*
 * Builds the table of record facts, indexed by record number: channel 1 and the common parameters
 * first, their channel-2 twins after them. BuildRecords fills every slot with a placeholder,
 * copies the parameter rows into both blocks and then sets two records again. That order matters,
 * because each step overwrites part of what the one before it wrote.
 */
#include "vkd742_records.h"

namespace vkd742 {
namespace {

constexpr ControlKind F = FieldControl;
constexpr ControlKind L = ListControl;

// Records 0..56: channel 1 and the common parameters. Mnemonics carry no padding blanks: they
// are shown with the channel digit right after them.
constexpr RecordFacts kFirstChannel[] = {
    {"xxxx", 0, F},  // 0: no parameter
    {"PV", 3, F},     {"LuPV", 3, F},   {"SP", 3, F},     {"in.t", 1, L},   {"iLU", 1, L},
    {"dP", 1, F},     {"in.L", 3, F},   {"in.H", 3, F},   {"Sqr", 1, L},    {"SH", 3, F},
    {"KU", 3, F},     {"Fb", 3, F},     {"inF", 3, F},    {"diSP", 1, L},   {"rESt", 1, F},
    {"SL.L", 3, F},   {"SL.H", 3, F},   {"CmP", 1, L},    {"HYS", 3, F},    {"don", 1, F},
    {"doF", 1, F},    {"ton", 1, F},    {"toF", 1, F},    {"oEr", 1, L},    {"dAC", 1, L},
    {"CtL", 1, L},    {"XP", 3, F},     {"An.L", 3, F},   {"An.H", 3, F},   {"Addr", 2, F},
    {"A.LEn", 1, L},  {"bPS", 1, L},    {"CLb1", 1, L},   {"CLb2", 1, L},   {"CLbS", 1, L},
    {"wxC", 1, L},    {"i1-0", 3, F},   {"i1-1", 3, F},   {"i2-0", 3, F},   {"i2-1", 3, F},
    {"EdPt", 1, L},   {"oAPt", 1, F},   {"wtPt", 1, F},   {"dev", 8, F},    {"ver", 8, F},
    {"verf", 8, F},   {"APLY", 0, F},   {"----", 1, F},   {"----", 1, F},   {"toU", 1, L},
    {"dPt", 1, F},    {"rSdL", 1, F},   {"m.s.t.r.", 1, F}, {"Attr", 1, F}, {"r-L", 1, L},
    {"r.oUt", 3, F},
};
// A row's position is its record number. The check catches a missing or extra row, but not two
// swapped ones.
static_assert(sizeof kFirstChannel / sizeof kFirstChannel[0] == kLastParameter + 1, "records 0..56");

constexpr std::array<RecordFacts, kRecordCount> BuildRecords() {
  std::array<RecordFacts, kRecordCount> records{};
  // Records 57..100 and their twins hold no parameter.
  for (RecordFacts& r : records) r = {"----", 1, F};
  for (int r = 0; r <= kLastParameter; ++r) {
    records[r] = kFirstChannel[r];
    records[r + kSecondBlockOffset] = kFirstChannel[r];
  }
  // The loop left m.s.t.r. at 154 (53 + 101) and Attr at 155 (54 + 101). These two lines exchange
  // them, so they must stay after it.
  records[kSecondAttr] = {"Attr", 1, F};
  records[kSecondMaster] = {"m.s.t.r.", 1, F};
  return records;
}

}  // namespace

const std::array<RecordFacts, kRecordCount> Records = BuildRecords();

}  // namespace vkd742
