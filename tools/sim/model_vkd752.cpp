// VKD752: meter-regulator with two inputs, PID regulator and a ten-point setpoint graph.
// Mnemonics are the stored texts (blanks included); defaults follow the factory defaults.
#include "param_model.h"

#include <iterator>

namespace vkdsim {
namespace {

// Rows of the table below are filled by position, so a range can only follow a traits value; that
// is why kNoTraits is written out in rows that need just a range. A row that stops at its default
// text takes the header's initialisers: no traits, and rangeError 0, which means no range check.
// For example, nOdE ends in 1, 10, 6, so a write from the line must lie in 1..10 and is refused
// with 6, while dP allows 0..3 and refuses with 2. Leaving out one number in such a row would
// still compile but shift the meaning of the rest.
constexpr Access RW = Access::ReadWrite;
// The read-only rows are PV, LuPV, SEt.P and the two text rows ver and dev. The default of dev is
// written as two adjacent literals because a hex escape takes in every hex digit that follows:
// joined up, \xC4 would swallow 752 as well. The pieces give two blanks, three letters and three
// digits, exactly the eight characters of kText8. Rows whose format depends on tdev need a default
// that parses either way: mvEr and mvSt use 0, which is valid as an integer and as a real, whereas
// 0.0 would be refused for kByte.
constexpr Access RO = Access::ReadOnly;

// clang-format off
const ParamDef kParams[] = {
    // mnemonic  format     slots access default   traits                          range
    {"PV  ",     kFloat24,  2, RO, "25.0",   kSecondAddress | kMeasured},
    {"LuPV",     kFloat24,  2, RO, "25.0",   kSecondAddress | kMeasured},
    {"SP  ",     kFloat24,  1, RW, "30.0"},
    {"r-S ",     kByte,     1, RW, "0"},
    {"At  ",     kByte,     1, RW, "0"},
    {"o   ",     kFloat24,  1, RW, "0.0"},
    {"in.t",     kByte,     2, RW, "16",     kListFromOne,                   0, 25, 6},
    {"dPt ",     kByte,     2, RW, "1",      kNoTraits,                      0, 1, 6},
    {"dP  ",     kByte,     2, RW, "1",      kNoTraits,                      0, 3, 2},
    {"in.L",     kFloat24,  2, RW, "0.0"},
    {"in.H",     kFloat24,  2, RW, "100.0"},
    {"SL-L",     kFloat24,  1, RW, "-199.9"},
    {"SL-H",     kFloat24,  1, RW, "3000.0"},
    {"SH  ",     kFloat24,  2, RW, "0.0"},
    {"KU  ",     kFloat24,  2, RW, "1.000"},
    {"inF ",     kFloat24,  2, RW, "0"},
    {"Fb  ",     kFloat24,  2, RW, "0.0"},
    {"KPV1",     kFloat24,  1, RW, "1.0"},
    {"KPV2",     kFloat24,  1, RW, "1.0"},
    {"Sqr",      kByte,     2, RW, "0"},
    {"ALt ",     kByte,     1, RW, "0"},
    {"AL-d",     kFloat24,  1, RW, "10.0"},
    {"AL-H",     kFloat24,  1, RW, "0.0"},
    {"orEU",     kByte,     1, RW, "0"},
    {"nOdE",     kByte,     1, RW, "1",      kNoTraits,                      1, 10, 6},
    {"vSP ",     kFloat24,  1, RW, "0.0"},
    {"CntL",     kByte,     1, RW, "0"},
    {"HYSt",     kFloat24,  1, RW, "1.0"},
    {"inP2",     kByte,     1, RW, "0"},
    {"CALC",     kByte,     1, RW, "0"},
    {"P   ",     kFloat24,  1, RW, "30.0"},
    {"i   ",     kFloat24,  1, RW, "100.0"},
    {"d   ",     kFloat24,  1, RW, "20.0"},
    {"db  ",     kFloat24,  1, RW, "0.0"},
    {"oL-L",     kFloat24,  1, RW, "0"},
    {"oL-H",     kFloat24,  1, RW, "100"},
    {"orL ",     kFloat24,  1, RW, "100.0"},
    // Output values: one byte on instruments with key outputs (tdev 0), Float24 with analog.
    {"mvEr",     kFloat24,  1, RW, "0",      kNoTraits,                      0, 0, 0, "tdev", kByte},
    {"mvSt",     kFloat24,  1, RW, "0",      kNoTraits,                      0, 0, 0, "tdev", kByte},
    {"mdSt",     kByte,     1, RW, "0"},
    {"LBA ",     kWord,     1, RW, "0"},
    {"LbAb",     kFloat24,  1, RW, "10.0"},
    {"Addr",     kWord,     1, RW, "0",      kNetworkAddress,                0, 2046, 6},
    {"A.LEn",    kByte,     1, RW, "0",      kNoTraits,                      0, 1, 6},
    {"bPS ",     kByte,     1, RW, "8",      kNoTraits,                      0, 8, 6},
    {"rSdL",     kByte,     1, RW, "20",     kNoTraits,                      1, 45, 6},
    {"LEn ",     kByte,     1, RW, "0"},
    {"PrtY",     kByte,     1, RW, "0"},
    {"Sbit",     kByte,     1, RW, "0"},
    {"ver ",     kText8,    1, RO, "V02.0025"},
    // The program skips the first two characters of the name; the family prefix is in
    // Cyrillic letters (code page 1251), as the V02 firmware writes it.
    {"dev ",     kText8,    1, RO, "  \xC2\xCA\xC4" "752"},
    {"APLY",     kCommand,  1, RW, ""},
    {"INIT",     kCommand,  1, RW, ""},
    {"o-Ed",     kFloat24,  1, RW, "0.0"},
    {"o.  ",     kFloat24,  1, RW, "0.0"},
    {"EdPt",     kByte,     1, RW, "0"},
    {"oAPt",     kByte,     1, RW, "0"},
    {"wtPt",     kByte,     1, RW, "0"},
    {"kXC ",     kFloat24,  1, RW, "0.0"},
    {"diS1",     kByte,     1, RW, "1"},
    {"diS2",     kByte,     1, RW, "0"},
    {"diS3",     kByte,     1, RW, "0"},
    {"diS4",     kByte,     1, RW, "0"},
    {"diS5",     kByte,     1, RW, "0"},
    {"rEt ",     kByte,     1, RW, "100"},
    {"tdev",     kByte,     1, RW, "0"},
    {"toU2",     kByte,     1, RW, "0"},
    {"wtv ",     kByte,     1, RW, "0"},
    {"CLbd",     kByte,     1, RW, "0"},
    {"CLbS",     kByte,     1, RW, "0"},
    {"wXC ",     kByte,     1, RW, "0"},
    {"V.MOt",    kFloat24,  1, RW, "30"},
    {"V.GAP",    kFloat24,  1, RW, "0.0"},
    {"V.rEV",    kFloat24,  1, RW, "0.0"},
    {"V.db",     kFloat24,  1, RW, "0"},
    // Autotuning results: values without attributes.
    {"Pv_1",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"Pv_2",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"tA_1",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"tA_2",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"mv_1",     kFloat24,  1, RW, "0.000",  kNoAttributes},
    {"mv_2",     kFloat24,  1, RW, "0.000",  kNoAttributes},
    {"vSP_",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"Pv0 ",     kFloat24,  1, RW, "20"},
    {"koF ",     kFloat24,  1, RW, "1.10",   kNoAttributes},
    {"ramP",     kByte,     1, RW, "0"},
    {"inF_",     kFloat24,  1, RW, "0"},
    {"Fb_ ",     kFloat24,  1, RW, "0.0"},
    {"r-L ",     kByte,     1, RW, "0"},
    {"r.oUt",    kFloat24,  1, RW, "0.0"},
    {"V.tOF",    kByte,     1, RW, "2"},
    // Second-block names of their own.
    {"An-L",     kFloat24,  1, RW, "0.0"},
    {"An-H",     kFloat24,  1, RW, "100.0"},
    {"CP  ",     kByte,     1, RW, "0"},
    {"onSt",     kByte,     1, RW, "0"},
    {"onEr",     kByte,     1, RW, "0"},
    {"E0  ",     kWord,     1, RW, "0"},
    {"E1  ",     kWord,     1, RW, "0"},
    {"E2  ",     kWord,     1, RW, "0"},
    {"E3  ",     kWord,     1, RW, "0"},
    {"E4  ",     kWord,     1, RW, "0"},
    {"Corr",     kByte,     1, RW, "0"},
    {"SEt.P",    kFloat24,  1, RO, "30.0"},  // setpoint in force: a measured value
    {"X   ",     kFloat24, 10, RW, "0.0"},   // graph points, index 0..9
    {"Y   ",     kFloat24, 10, RW, "0.0"},
};
// clang-format on

}  // namespace

// The six texts after the row count are positional and must follow the field order of ModelDef.
// The last three name rows of kParams and repeat their spelling exactly, so renaming one of those
// rows means changing it here too. std::size takes the count from the array, so added rows are
// included without further edits. The definition keeps a pointer to kParams, not a copy, which
// works because the array has static storage. The extern declaration in param_model.h gives this
// const object external linkage; without that include it would be local to this file and the model
// list could not link to it.
const ModelDef kVkd752Model = {
    "VKD752", kParams, std::size(kParams), "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

}  // namespace vkdsim
