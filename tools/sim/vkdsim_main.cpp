// vkdsim: a simulated VKD instrument on a pseudo-terminal, for tests of the configurators
// under Wine. See README.md for the command line and the control protocol.
#include <cstdio>

#include "options.h"
#include "param_model.h"
#include "simulator.h"

int main(int argc, char** argv) {
  vkdsim::Options options;
  const std::string error = vkdsim::ParseOptions(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "vkdsim: %s\n%s", error.c_str(), vkdsim::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(vkdsim::Usage(), stdout);
    return 0;
  }
  const vkdsim::ModelDef* model = vkdsim::FindModel(options.model);
  if (!model) {
    std::fprintf(stderr, "vkdsim: unknown model '%s' (known: %s)\n", options.model.c_str(),
                 std::string(vkdsim::ModelNames()).c_str());
    return 2;
  }
  vkdsim::Simulator simulator(options, *model);
  return simulator.Run();
}
