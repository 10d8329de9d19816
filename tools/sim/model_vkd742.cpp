// VKD742: two-channel meter-regulator. Channel parameters are two-slot (index 0 and 1); the
// measured values and the remote control of channel 2 also answer on the base address + 1.
// Mnemonics are hashed as the configurator sends them; defaults follow the factory settings
// of input type 16.
#include "param_model.h"

#include <iterator>

namespace vkdsim {
namespace {

constexpr Access RW = Access::ReadWrite;
constexpr Access RO = Access::ReadOnly;
constexpr std::uint8_t kOwnAddress = kSecondAddress;

}  // namespace

// clang-format off
const ParamDef kVkd742Params[] = {
    // mnemonic  format     slots access default   traits                          range
    {"PV",       kFloat24,  2, RO, "25.0",   kOwnAddress | kMeasured},
    {"LuPV",     kFloat24,  2, RO, "25.0",   kOwnAddress | kMeasured},
    {"SP",       kFloat24,  2, RW, "30.0"},
    {"in.t",     kByte,     2, RW, "16",     kListFromOne,                   0, 25, 6},
    {"iLU",      kByte,     2, RW, "0",      kNoTraits,                      0, 2, 6},
    {"dP",       kByte,     2, RW, "1",      kNoTraits,                      0, 3, 2},
    {"in.L",     kFloat24,  2, RW, "-199.9"},
    {"in.H",     kFloat24,  2, RW, "800.0"},
    {"Sqr",      kByte,     2, RW, "0"},
    {"SH",       kFloat24,  2, RW, "0.0"},
    {"KU",       kFloat24,  2, RW, "1.000"},
    {"Fb",       kFloat24,  2, RW, "0.0"},
    {"inF",      kFloat24,  2, RW, "0"},
    {"diSP",     kByte,     1, RW, "0",      kNoTraits,                      0, 2, 6},
    {"rESt",     kByte,     1, RW, "100"},
    {"SL.L",     kFloat24,  2, RW, "-199.9"},
    {"SL.H",     kFloat24,  2, RW, "800.0"},
    {"CmP",      kByte,     2, RW, "1"},
    {"HYS",      kFloat24,  2, RW, "1.0"},
    {"don",      kByte,     2, RW, "0",      kNoTraits,                      0, 250, 6},
    {"doF",      kByte,     2, RW, "0",      kNoTraits,                      0, 250, 6},
    {"ton",      kByte,     2, RW, "0",      kNoTraits,                      0, 250, 6},
    {"toF",      kByte,     2, RW, "0",      kNoTraits,                      0, 250, 6},
    {"oEr",      kByte,     2, RW, "0"},
    {"dAC",      kByte,     2, RW, "0",      kNoTraits,                      0, 1, 6},
    {"CtL",      kByte,     2, RW, "0"},
    {"XP",       kFloat24,  2, RW, "1.0"},
    {"An.L",     kFloat24,  2, RW, "-199.9"},
    {"An.H",     kFloat24,  2, RW, "800.0"},
    {"Addr",     kWord,     1, RW, "0",      kNetworkAddress,                0, 2046, 6},
    {"A.LEn",    kByte,     1, RW, "0",      kNoTraits,                      0, 1, 6},
    {"bPS",      kByte,     1, RW, "8",      kNoTraits,                      0, 8, 6},
    {"CLb1",     kByte,     1, RW, "0"},
    {"CLb2",     kByte,     1, RW, "0"},
    {"CLbS",     kByte,     1, RW, "0"},
    {"wxC",      kByte,     1, RW, "0"},
    {"i1-0",     kFloat24,  1, RW, "10"},
    {"i1-1",     kFloat24,  1, RW, "1020"},
    {"i2-0",     kFloat24,  1, RW, "10"},
    {"i2-1",     kFloat24,  1, RW, "1020"},
    {"EdPt",     kByte,     1, RW, "0"},
    {"oAPt",     kByte,     1, RW, "0"},
    {"wtPt",     kByte,     1, RW, "0"},
    // The program skips the first two characters of the name.
    {"dev",      kText8,    1, RO, "  \xC2\xCA\xC4" "742"},
    {"ver",      kText8,    1, RO, "V02.0020"},
    {"verf",     kText8,    1, RO, "V01.0003"},
    {"APLY",     kCommand,  1, RW, ""},
    // Output type per channel: 0 analog (DAC), 1 key output.
    {"toU",      kByte,     2, RW, "1",      kNoTraits,                      0, 1, 6},
    {"dPt",      kByte,     2, RW, "1",      kNoTraits,                      0, 1, 6},
    {"rSdL",     kByte,     1, RW, "20",     kNoTraits,                      1, 45, 6},
    {"r-L",      kByte,     2, RW, "0",      kOwnAddress},
    {"r.oUt",    kFloat24,  2, RW, "0.0",    kOwnAddress | kOutputSentinel},
};
// clang-format on
const std::size_t kVkd742ParamCount = std::size(kVkd742Params);

const ModelDef kVkd742Model = {
    "VKD742", kVkd742Params, kVkd742ParamCount, "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

}  // namespace vkdsim
