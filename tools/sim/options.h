// Command line of vkdsim.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vkdsim {

struct Options {
  std::string model = "VKD752";
  std::string link;
  int address = 1;
  int addressBits = 8;
  std::string valuesFile;
  std::string logFile;
  int controlPort = -1;  // -1 no control socket; 0 any free port (printed at start)
  // Switches that map onto control commands: (option as given, command).
  std::vector<std::pair<std::string, std::string>> commands;
  bool help = false;
};

// Empty on success, else a message naming the offending option.
std::string ParseOptions(int argc, const char* const* argv, Options& options);
const char* Usage();

}  // namespace vkdsim
