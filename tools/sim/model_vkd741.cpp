// VKD741: single-channel meter-regulator. It carries the VKD742's parameters with one slot each
// (index 0 only) and answers on its own address alone; it names itself as the V02 firmware does.
#include <vector>

#include "param_model.h"

namespace vkdsim {
namespace {

std::vector<ParamDef> OneChannelParams() {
  std::vector<ParamDef> params(kVkd742Params, kVkd742Params + kVkd742ParamCount);
  for (ParamDef& p : params) {
    p.slots = 1;
    p.traits = static_cast<std::uint8_t>(p.traits & ~kSecondAddress);
    const std::string_view name = p.mnemonic;
    if (name == "dev") p.defaultValue = "  \xC2\xCA\xC4" "741";
    if (name == "ver") p.defaultValue = "V02.0024";
  }
  return params;
}

const std::vector<ParamDef> kParams = OneChannelParams();

}  // namespace

const ModelDef kVkd741Model = {
    "VKD741", kParams.data(), kParams.size(), "Attr", "m.s.t.r.", "N.err", "APLY", "Addr", "A.LEn",
};

}  // namespace vkdsim
