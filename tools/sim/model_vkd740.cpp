// VKD740: two-channel meter. It carries the VKD742's parameters (two slots per input, the
// measured values of input 2 also on the base address + 1) and names itself as the V02 firmware
// does.
#include <vector>

#include "param_model.h"

namespace vkdsim {
namespace {

std::vector<ParamDef> TwoInputParams() {
  std::vector<ParamDef> params(kVkd742Params, kVkd742Params + kVkd742ParamCount);
  for (ParamDef& p : params) {
    const std::string_view name = p.mnemonic;
    if (name == "dev") p.defaultValue = "  \xC2\xCA\xC4" "740";
    if (name == "ver") p.defaultValue = "V02.0022";
  }
  return params;
}

const std::vector<ParamDef> kParams = TwoInputParams();

}  // namespace

const ModelDef kVkd740Model = {
    "VKD740", kParams.data(), kParams.size(), "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

}  // namespace vkdsim
