/*
 * Builds the link's table of mnemonic, format and control kind, indexed directly by record number.
 * The parameters are listed once; BuildRecords then lays them out over the full range, filling
 * gaps with a placeholder and copying the twinned records into the second block. A row's position
 * is its record number, so it must agree with the Record enum in the header.
 */
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr ControlKind F = FieldControl;
constexpr ControlKind L = ListControl;

// Records 0..88. Mnemonics are stored padded with blanks to four characters, as they are hashed.
constexpr RecordFacts kParameters[] = {
    {"xxxx", 0, F},  // 0: no parameter
    {"PV  ", 3, F},      {"LuPV", 3, F},      {"SP  ", 3, F},      {"r-S ", 1, L},
    {"At  ", 1, L},      {"o   ", 3, F},      {"in-t", 1, L},      {"dPt ", 1, F},
    {"dP  ", 1, F},      {"in-L", 3, F},      {"in-H", 3, F},      {"SL-L", 3, F},
    {"SL-H", 3, F},      {"SH  ", 3, F},      {"KU  ", 3, F},      {"inF ", 3, F},
    {"Fb  ", 3, F},      {"An-L", 3, F},      {"An-H", 3, F},      {"Ev-1", 1, L},
    {"ALt ", 1, L},      {"AL-d", 3, F},      {"AL-H", 3, F},      {"orEU", 1, L},
    {"CP  ", 1, F},      {"vSP ", 3, F},      {"CntL", 1, L},      {"HYSt", 3, F},
    {"onSt", 1, L},      {"onEr", 1, L},      {"P   ", 3, F},      {"i   ", 3, F},
    {"d   ", 3, F},      {"db  ", 3, F},      {"oL-L", 3, F},      {"oL-H", 3, F},
    {"orL ", 3, F},      {"mvEr", 3, F},      {"mvSt", 3, F},      {"mdSt", 1, L},
    {"LBA ", 2, F},      {"LbAb", 3, F},      {"Addr", 2, F},      {"A.LEn", 1, L},
    {"bPS ", 1, L},      {"rSdL", 1, F},      {"LEn ", 1, F},      {"PrtY", 1, F},
    {"Sbit", 1, F},      {"ver ", 8, F},      {"dev ", 8, F},      {"APLY", 0, F},
    {"INIT", 0, F},      {"N.err", 2, F},     {"m.s.t.r.", 1, F},  {"Attr", 1, F},
    {"o-Ed", 3, F},      {"o.  ", 3, F},      {"EdPt", 1, L},      {"Stnd", 1, L},
    {"kCLb", 3, F},      {"kXC ", 3, F},      {"E0  ", 2, F},      {"E1  ", 2, F},
    {"E2  ", 2, F},      {"E3  ", 2, F},      {"E4  ", 2, F},      {"Corr", 1, F},
    {"toU1", 1, L},      {"toU2", 1, L},      {"wtv ", 1, F},      {"CLbd", 1, L},
    {"CLbS", 1, L},      {"wXC ", 1, L},      {"i1-0", 3, F},      {"i1-1", 3, F},
    {"i2-0", 3, F},      {"i2-1", 3, F},      {"Pv_1", 3, F},      {"Pv_2", 3, F},
    {"tA_1", 3, F},      {"tA_2", 3, F},      {"mv_1", 3, F},      {"mv_2", 3, F},
    {"vSP_", 3, F},      {"kPv0", 3, F},      {"koF ", 3, F},      {"ramP", 1, L},
};
// Catches a missing or extra row, which would shift each later record. Two swapped rows still
// pass, so check order against the enum.
static_assert(sizeof kParameters / sizeof kParameters[0] == kLastParameter + 1, "records 0..88");

constexpr std::array<RecordFacts, kRecordCount> BuildRecords() {
  std::array<RecordFacts, kRecordCount> records{};
  // Runs first because the steps below overwrite only part of the table: 89..100 and 180..201 keep
  // the dashes.
  for (RecordFacts& r : records) r = {"----", 1, F};  // no parameter
  for (int r = 0; r <= kLastParameter; ++r) records[r] = kParameters[r];
  records[kSecondBlockMark] = kParameters[0];
  // The row for dP, record 9, is thus copied to 110, which is kDecimalPoint2. Records 79..88 get
  // no twin.
  for (int r = 1; r <= kLastTwinnedRecord; ++r) records[r + kSecondBlockOffset] = kParameters[r];
  return records;
}

}  // namespace

const std::array<RecordFacts, kRecordCount> Records = BuildRecords();

}  // namespace vkd640
