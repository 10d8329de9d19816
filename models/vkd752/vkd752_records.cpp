/*
 * Builds the table that gives the mnemonic, format and control kind for a record number. The first
 * block is written out by hand, the second starts as a copy of it shifted by kSecondBlockOffset,
 * and a short list of exceptions then replaces the records that are no twins. The position in the
 * table is the record number, so the order of the rows carries meaning.
 */
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// One-letter shorthands for the last column of the tables below; the unnamed namespace keeps them
// inside this file.
constexpr ControlKind F = FieldControl;
constexpr ControlKind L = ListControl;

// Records 0..100: the first input and every common parameter.
constexpr RecordFacts kFirstBlock[] = {
    {"xxxx", 0, F},      // 0: no parameter
    {"PV  ", 3, F},      {"LuPV", 3, F},      {"SP  ", 3, F},      {"r-S ", 1, L},
    {"At  ", 1, L},      {"o   ", 3, F},      {"in.t", 1, L},      {"dPt ", 1, F},
    {"dP  ", 1, F},      {"in.L", 3, F},      {"in.H", 3, F},      {"SL-L", 3, F},
    {"SL-H", 3, F},      {"SH  ", 3, F},      {"KU  ", 3, F},      {"inF ", 3, F},
    {"Fb  ", 3, F},      {"KPV1", 3, F},      {"KPV2", 3, F},      {"Sqr", 1, L},
    {"ALt ", 1, L},      {"AL-d", 3, F},      {"AL-H", 3, F},      {"orEU", 1, L},
    {"nOdE", 1, F},      {"vSP ", 3, F},      {"CntL", 1, L},      {"HYSt", 3, F},
    {"inP2", 1, L},      {"CALC", 1, L},      {"P   ", 3, F},      {"i   ", 3, F},
    {"d   ", 3, F},      {"db  ", 3, F},      {"oL-L", 3, F},      {"oL-H", 3, F},
    {"orL ", 3, F},      {"mvEr", 3, F},      {"mvSt", 3, F},      {"mdSt", 1, L},
    {"LBA ", 2, F},      {"LbAb", 3, F},      {"Addr", 2, F},      {"A.LEn", 1, L},
    {"bPS ", 1, L},      {"rSdL", 1, F},      {"LEn ", 1, F},      {"PrtY", 1, F},
    {"Sbit", 1, F},      {"ver ", 8, F},      {"dev ", 8, F},      {"APLY", 0, F},
    {"INIT", 0, F},      {"N.err", 2, F},     {"m.s.t.r.", 1, F},  {"Attr", 1, F},
    {"o-Ed", 3, F},      {"o.  ", 3, F},      {"EdPt", 1, L},      {"oAPt", 1, F},
    {"wtPt", 1, F},      {"kXC ", 3, F},      {"diS1", 1, L},      {"diS2", 1, L},
    {"diS3", 1, L},      {"diS4", 1, L},      {"diS5", 1, L},      {"rEt ", 1, F},
    {"tdev", 1, L},      {"toU2", 1, L},      {"wtv ", 1, F},      {"CLbd", 1, L},
    {"CLbS", 1, L},      {"wXC ", 1, L},      {"V.MOt", 3, F},     {"V.GAP", 3, F},
    {"V.rEV", 3, F},     {"V.db", 3, F},      {"Pv_1", 3, F},      {"Pv_2", 3, F},
    {"tA_1", 3, F},      {"tA_2", 3, F},      {"mv_1", 3, F},      {"mv_2", 3, F},
    {"vSP_", 3, F},      {"Pv0 ", 3, F},      {"koF ", 3, F},      {"ramP", 1, L},
    {"inF_", 3, F},      {"Fb_ ", 3, F},      {"r-L ", 1, L},      {"r.oUt", 3, F},
    {"V.tOF", 1, F},     {"----", 1, F},      {"----", 1, F},      {"----", 1, F},
    {"----", 1, F},      {"----", 1, F},      {"----", 1, F},      {"----", 1, F},
};

// Catches a row that was lost or added, which would shift the records after it. Two swapped rows
// keep the count and pass unnoticed.
static_assert(sizeof kFirstBlock / sizeof kFirstBlock[0] == kSecondBlockOffset, "records 0..100");

// Second-block records that are not the twin of record - 101.
struct SecondBlockEntry {
  // Both ends belong to the range; a single record has first equal to last.
  int first, last;
  RecordFacts facts;
};
// Record 119, for example, would be the twin of 18, "KPV1", but is "An-L". A record not listed
// here keeps its twin's facts, so a new exception needs just a row.
constexpr SecondBlockEntry kSecondBlockExceptions[] = {
    {119, 119, {"An-L", 3, F}},  {120, 120, {"An-H", 3, F}},  {126, 126, {"CP  ", 1, F}},
    {130, 130, {"onSt", 1, L}},  {131, 131, {"onEr", 1, L}},  {164, 164, {"E0  ", 2, F}},
    {165, 165, {"E1  ", 2, F}},  {166, 166, {"E2  ", 2, F}},  {167, 167, {"E3  ", 2, F}},
    {168, 168, {"E4  ", 2, F}},  {169, 169, {"Corr", 1, F}},  {176, 176, {"SEt.P", 3, F}},
    {177, 179, {"----", 3, F}},  {180, 180, {"----", 1, F}},  {181, 190, {"X   ", 3, F}},
    {191, 200, {"Y   ", 3, F}},
};

// The second loop reads kFirstBlock at r - kSecondBlockOffset, so kRecordCount may be at most
// twice the offset. Record 102 receives the facts of record 1, "PV", and 201 those of record 100.
constexpr std::array<RecordFacts, kRecordCount> BuildRecords() {
  std::array<RecordFacts, kRecordCount> records{};
  for (int r = 0; r < kSecondBlockOffset; ++r) records[r] = kFirstBlock[r];
  for (int r = kSecondBlockOffset; r < kRecordCount; ++r) records[r] = kFirstBlock[r - kSecondBlockOffset];
  // Has to come after the copying loops, which would otherwise overwrite the exceptions with the
  // twins' facts.
  for (const SecondBlockEntry& e : kSecondBlockExceptions)
    for (int r = e.first; r <= e.last; ++r) records[r] = e.facts;
  return records;
}

}  // namespace

// BuildRecords is constexpr, so the table can be filled before run-time initialisers start, and
// static objects of other files, such as LinkData, can refer to it.
const std::array<RecordFacts, kRecordCount> Records = BuildRecords();

}  // namespace vkd752
