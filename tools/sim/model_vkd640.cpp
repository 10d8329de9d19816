// VKD640: single-channel PID regulator; the VKD750 answers with the same parameters under its own
// name and firmware. Every parameter is requested without an index. Mnemonics are the stored
// texts (blanks included); defaults follow the factory settings of input type 16.
#include <array>
#include <iterator>

#include "param_model.h"

namespace vkdsim {
namespace {

// Read-write here still leaves the slot's edit attribute to decide: Instrument refuses a write
// while that is 0.
constexpr Access RW = Access::ReadWrite;
// Read-only rows refuse a value write before its length is looked at, whatever the edit attribute
// says.
constexpr Access RO = Access::ReadOnly;

// A macro, because adjacent string literals join only at compile time and a pointer constant could
// not be used that way. The prefix must stay a separate literal from the digits after it: a hex
// escape takes every hex digit that follows, so "\xC4" and "640" written as one literal would be
// read as a single oversized escape. Two blanks, these three bytes and three digits fill the 8
// characters of a text value.
#define CYR_VKD "\xC2\xCA\xC4"

// clang-format off
constexpr ParamDef kParams[] = {
    // mnemonic  format     slots access default   traits                          range
    {"PV  ",     kFloat24,  1, RO, "25.0",   kMeasured},
    {"LuPV",     kFloat24,  1, RO, "25.0",   kMeasured},
    {"SP  ",     kFloat24,  1, RW, "30.0"},
    {"r-S ",     kByte,     1, RW, "0"},
    {"At  ",     kByte,     1, RW, "0"},
    {"o   ",     kFloat24,  1, RW, "100.0"},
    {"in-t",     kByte,     1, RW, "16",     kListFromOne,                   0, 25, 6},
    {"dPt ",     kByte,     1, RW, "1",      kNoTraits,                      0, 1, 6},
    {"dP  ",     kByte,     1, RW, "1",      kNoTraits,                      0, 3, 2},
    {"in-L",     kFloat24,  1, RW, "0.0"},
    {"in-H",     kFloat24,  1, RW, "100.0"},
    {"SL-L",     kFloat24,  1, RW, "-199.9"},
    {"SL-H",     kFloat24,  1, RW, "800.0"},
    {"SH  ",     kFloat24,  1, RW, "0.0"},
    {"KU  ",     kFloat24,  1, RW, "1.000"},
    {"inF ",     kFloat24,  1, RW, "0"},
    {"Fb  ",     kFloat24,  1, RW, "0.0"},
    {"An-L",     kFloat24,  1, RW, "0.0"},
    {"An-H",     kFloat24,  1, RW, "100.0"},
    {"Ev-1",     kByte,     1, RW, "0"},
    {"ALt ",     kByte,     1, RW, "0"},
    {"AL-d",     kFloat24,  1, RW, "10.0"},
    {"AL-H",     kFloat24,  1, RW, "0.0"},
    {"orEU",     kByte,     1, RW, "0"},
    {"CP  ",     kByte,     1, RW, "1"},
    {"vSP ",     kFloat24,  1, RW, "0.0"},
    {"CntL",     kByte,     1, RW, "0"},
    {"HYSt",     kFloat24,  1, RW, "1.0"},
    {"onSt",     kByte,     1, RW, "0"},
    {"onEr",     kByte,     1, RW, "0"},
    {"P   ",     kFloat24,  1, RW, "30.0"},
    {"i   ",     kFloat24,  1, RW, "100.0"},
    {"d   ",     kFloat24,  1, RW, "20.0"},
    {"db  ",     kFloat24,  1, RW, "0.0"},
    {"oL-L",     kFloat24,  1, RW, "0.0"},
    {"oL-H",     kFloat24,  1, RW, "100.0"},
    {"orL ",     kFloat24,  1, RW, "100.0"},
    {"mvEr",     kFloat24,  1, RW, "0.0"},
    {"mvSt",     kFloat24,  1, RW, "0.0"},
    {"mdSt",     kByte,     1, RW, "0"},
    {"LBA ",     kWord,     1, RW, "0"},
    {"LbAb",     kFloat24,  1, RW, "10.0"},
    {"Addr",     kWord,     1, RW, "0",      kNetworkAddress,                0, 2046, 6},
    {"A.LEn",    kByte,     1, RW, "0",      kNoTraits,                      0, 1, 6},
    {"bPS ",     kByte,     1, RW, "8",      kNoTraits,                      0, 8, 6},
    {"rSdL",     kByte,     1, RW, "20",     kNoTraits,                      1, 45, 6},
    {"LEn ",     kByte,     1, RW, "8"},
    {"PrtY",     kByte,     1, RW, "0"},
    {"Sbit",     kByte,     1, RW, "1"},
    // The program skips the first two characters of the name; the family prefix is in
    // Cyrillic letters (code page 1251), as the V02 firmware writes it.
    {"ver ",     kText8,    1, RO, "V02.0023"},
    {"dev ",     kText8,    1, RO, "  " CYR_VKD "640"},
    {"APLY",     kCommand,  1, RW, ""},
    {"INIT",     kCommand,  1, RW, ""},
    {"o-Ed",     kFloat24,  1, RW, "0.0"},
    {"o.  ",     kFloat24,  1, RW, "0.0"},
    {"EdPt",     kByte,     1, RW, "0"},
    {"Stnd",     kByte,     1, RW, "0"},
    {"kCLb",     kFloat24,  1, RW, "0.0"},
    {"kXC ",     kFloat24,  1, RW, "0.0"},
    {"E0  ",     kWord,     1, RW, "0"},
    {"E1  ",     kWord,     1, RW, "0"},
    {"E2  ",     kWord,     1, RW, "0"},
    {"E3  ",     kWord,     1, RW, "0"},
    {"E4  ",     kWord,     1, RW, "0"},
    {"Corr",     kByte,     1, RW, "0"},
    {"toU1",     kByte,     1, RW, "0"},
    {"toU2",     kByte,     1, RW, "0"},
    {"wtv ",     kByte,     1, RW, "0"},
    {"CLbd",     kByte,     1, RW, "0"},
    {"CLbS",     kByte,     1, RW, "0"},
    {"wXC ",     kByte,     1, RW, "0"},
    {"i1-0",     kFloat24,  1, RW, "10"},
    {"i1-1",     kFloat24,  1, RW, "1020"},
    {"i2-0",     kFloat24,  1, RW, "10"},
    {"i2-1",     kFloat24,  1, RW, "1020"},
    // Autotuning results: values without attributes.
    {"Pv_1",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"Pv_2",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"tA_1",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"tA_2",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"mv_1",     kFloat24,  1, RW, "0.000",  kNoAttributes},
    {"mv_2",     kFloat24,  1, RW, "0.000",  kNoAttributes},
    {"vSP_",     kFloat24,  1, RW, "0.0",    kNoAttributes},
    {"kPv0",     kFloat24,  1, RW, "20",     kNoAttributes},
    {"koF ",     kFloat24,  1, RW, "1.10",   kNoAttributes},
    {"ramP",     kByte,     1, RW, "0"},
};
// clang-format on

constexpr std::size_t kParamCount = std::size(kParams);

// The VKD640's parameters under another name and firmware version.
constexpr std::array<ParamDef, kParamCount> WithIdentity(const char* dev, const char* ver) {
  // The empty braces matter: before C++20 a constexpr function may not declare a variable without
  // initializing it.
  std::array<ParamDef, kParamCount> params{};
  for (std::size_t i = 0; i < kParamCount; ++i) {
    // The whole row is copied first, so format, access, traits and range stay equal to the
    // VKD640's. A row added to kParams reaches both models with no change here.
    params[i] = kParams[i];
    // A string_view compares characters, where comparing two plain char pointers would compare
    // addresses. The trailing blank belongs to the name, so "dev" without it would match no row.
    const std::string_view name = kParams[i].mnemonic;
    // The row refers to the caller's text, so `dev` and `ver` need static lifetime, as string
    // literals have. If no row carries the name, the default of the VKD640 stays without an error.
    if (name == "dev ") params[i].defaultValue = dev;
    if (name == "ver ") params[i].defaultValue = ver;
  }
  return params;
}

// Being constexpr, the table is built at compile time and is ready before any constructor of a
// global object runs. It also has to be a named object, because the model below stores a pointer
// to its rows.
constexpr std::array<ParamDef, kParamCount> kVkd750Params = WithIdentity("  " CYR_VKD "750", "V02.0022");

}  // namespace

// The values are positional and must follow the field order of ModelDef. Instrument finds the
// special names by hash. "APLY", "Addr" and "A.LEn" are also rows of the table and must match
// their spelling there, while "Attr", "m.s.t.r." and "N.err" have no row, since they name requests
// and replies rather than stored values.
const ModelDef kVkd640Model = {
    "VKD640", kParams, kParamCount, "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

// kParamCount fits this table too, because WithIdentity returns an array of exactly that size. The
// special names equal the VKD640's, as the copied rows keep their mnemonics.
const ModelDef kVkd750Model = {
    "VKD750", kVkd750Params.data(), kParamCount, "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

}  // namespace vkdsim
