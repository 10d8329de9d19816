// The identification of every instrument type the loader knows: name, firmware version, flash
// version (V01 firmware), edit protection, answer delay and network settings, with no other
// parameters. The V01 firmware names its model in Latin letters from the first character; the
// V02 and V03 firmware puts two characters before the name and writes the family prefix in
// Cyrillic letters (code page 1251).
#include "param_model.h"

#include <iterator>

namespace vkdsim {
namespace {

constexpr Access RW = Access::ReadWrite;
constexpr Access RO = Access::ReadOnly;

#define CYR_VKD "\xC2\xCA\xC4"


// clang-format off
#define IDENTITY_PARAMS(dev, ver)                                              \
  {                                                                            \
    {"dev ",  kText8, 1, RO, dev},                                             \
    {"ver ",  kText8, 1, RO, ver},                                             \
    {"verf",  kText8, 1, RO, "F01.0002"},                                      \
    {"EdPt",  kByte,  1, RW, "1"},                                             \
    {"rSdL",  kByte,  1, RW, "20", kNoTraits, 1, 45, 6},                       \
    {"Addr",  kWord,  1, RW, "1", kNetworkAddress, 0, 2046, 6},                \
    {"A.LEn", kByte,  1, RW, "0", kNoTraits, 0, 1, 6},                         \
    {"bPS ",  kByte,  1, RW, "8", kNoTraits, 0, 8, 6},                         \
    {"APLY",  kCommand, 1, RW, ""},                                            \
  }

const ParamDef kVkd740V0013[] = IDENTITY_PARAMS("2VKD0   ", "V01.0013");
const ParamDef kVkd740V01[] = IDENTITY_PARAMS("VKD740  ", "V01.0018");
const ParamDef kVkd741V0013[] = IDENTITY_PARAMS("VKD1    ", "V01.0013");
const ParamDef kVkd741V01[] = IDENTITY_PARAMS("VKD741  ", "V01.0018");
const ParamDef kVkd742V0013[] = IDENTITY_PARAMS("2VKD1   ", "V01.0013");
const ParamDef kVkd742V01[] = IDENTITY_PARAMS("VKD742  ", "V01.0018");
const ParamDef kVkd742V02[] = IDENTITY_PARAMS("  " CYR_VKD "742", "V02.0025");
const ParamDef kVkd640V02[] = IDENTITY_PARAMS("  " CYR_VKD "640", "V02.0023");
const ParamDef kVkd750V02[] = IDENTITY_PARAMS("  " CYR_VKD "750", "V02.0022");
const ParamDef kVkd740V02[] = IDENTITY_PARAMS("  " CYR_VKD "740", "V02.0026");
const ParamDef kVkd741V02[] = IDENTITY_PARAMS("  " CYR_VKD "741", "V02.0025");
const ParamDef kVkd640V03[] = IDENTITY_PARAMS("  " CYR_VKD "640", "V03.0023");
// clang-format on

#define IDENTITY_MODEL(name, params) \
  {name, params, std::size(params), "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn"}

}  // namespace

// One per row of the loader's type table but the VKD752's, which is a whole model. Named by
// model and firmware, apart from the whole models of the same instruments.
const ModelDef kIdentityModels[] = {
    IDENTITY_MODEL("VKD740-V01.0013", kVkd740V0013), IDENTITY_MODEL("VKD740-V01", kVkd740V01),
    IDENTITY_MODEL("VKD741-V01.0013", kVkd741V0013), IDENTITY_MODEL("VKD741-V01", kVkd741V01),
    IDENTITY_MODEL("VKD742-V01.0013", kVkd742V0013), IDENTITY_MODEL("VKD742-V01", kVkd742V01),
    IDENTITY_MODEL("VKD742-V02", kVkd742V02),            IDENTITY_MODEL("VKD640-V02", kVkd640V02),
    IDENTITY_MODEL("VKD750-V02", kVkd750V02),            IDENTITY_MODEL("VKD740-V02", kVkd740V02),
    IDENTITY_MODEL("VKD741-V02", kVkd741V02),            IDENTITY_MODEL("VKD640-V03", kVkd640V03),
};
const std::size_t kIdentityModelCount = std::size(kIdentityModels);

}  // namespace vkdsim
