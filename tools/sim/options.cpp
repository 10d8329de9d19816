/*
 * Turns the argument list into an Options record in one pass. Plain settings go to their fields,
 * where a repeated option overwrites the earlier one, while fault and timing switches become text
 * commands that pile up in command-line order, each paired with the option it came from. The first
 * error ends the pass with a message, so the record may then be partly filled. Checks that depend
 * on several options wait until the loop has seen them all.
 */
#include "options.h"

#include <cstdlib>
#include <string_view>

namespace vkdsim {
namespace {

// The whole text must be used up, so "12x" and "0x10" fail. errno is not consulted: where ten
// digits overflow long, strtol returns the largest long, which is above each maximum passed in
// this file. value may be overwritten even when the result is false.
bool ParseInt(const std::string& text, long min, long max, long& value) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() + text.size() && value >= min && value <= max;
}

// Splits "A:B" at its first colon.
bool SplitPair(const std::string& text, std::string& first, std::string& second) {
  // Later colons stay in the second half: "A:B:C" gives "A" and "B:C".
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  first = text.substr(0, colon);
  second = text.substr(colon + 1);
  return !first.empty() && !second.empty();
}

}  // namespace

// The defaults named in this text repeat the initialisers of Options and have to be changed
// together with them.
const char* Usage() {
  return "usage: vkdsim --link PATH [options]\n"
         "  --model NAME           instrument model: VKD752 (default), VKD742, VKD741, VKD740,\n"
         "                         VKD640, VKD750; identification-only models VKD740-V01.0013\n"
         "                         ... VKD640-V03 (see README.md)\n"
         "  --link PATH            symlink to the pseudo-terminal (replaced, removed at exit)\n"
         "  --address N            network address (default 1)\n"
         "  --addr-bits 8|11       address length (default 8)\n"
         "  --values FILE          initial values and attributes\n"
         "  --log FILE             JSON line per frame and event (started afresh)\n"
         "  --control PORT         control socket on 127.0.0.1 (0: any free port, printed)\n"
         "  --turnaround MS        reply delay on top of line time (default 2)\n"
         "  --no-line-time         do not emulate the time characters take on the line\n"
         "  --drift                PV, LuPV and o change steadily over time\n"
         "faults (as the control command `fault ...`):\n"
         "  --silent  --silent-param M  --silent-next N  --bad-crc N  --wrong-addr N\n"
         "  --reqbit N  --error-reply CODE[:M]  --refuse M:CODE  --short N  --garble N\n"
         "  --delay MS\n";
}

std::string ParseOptions(int argc, const char* const* argv, Options& options) {
  // Switches that become control commands: option, command prefix, argument kind.
  enum Arg { None, Count, Word };
  struct CommandSwitch {
    const char* option;
    const char* command;
    Arg arg;
  };
  // Count values are range-checked before they are forwarded; Word values are forwarded as typed.
  static const CommandSwitch kSwitches[] = {
      {"--silent", "fault silent", None},
      {"--silent-param", "fault silent-param", Word},
      {"--silent-next", "fault silent-next", Count},
      {"--bad-crc", "fault crc", Count},
      {"--wrong-addr", "fault addr", Count},
      {"--reqbit", "fault reqbit", Count},
      {"--short", "fault short", Count},
      {"--garble", "fault garble", Count},
      {"--delay", "fault delay", Count},
      {"--turnaround", "turnaround", Count},
      {"--no-line-time", "linetime off", None},
      {"--drift", "drift on", None},
  };

  bool addressGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--link=/tmp/a=b" gives the value "/tmp/a=b".
    if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option.resize(eq);
      hasValue = true;
    }
    // Taking the next argument advances the loop's own i, so the value is not read again as an
    // option.
    const auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };

    if (option == "--help" || option == "-h") {
      // Parsing goes on after help, so a later unknown option is still reported.
      options.help = true;
      continue;
    }
    const CommandSwitch* matched = nullptr;
    for (const CommandSwitch& s : kSwitches)
      if (option == s.option) matched = &s;
    if (matched) {
      if (matched->arg == None) {
        if (hasValue) return option + " takes no value";
        options.commands.emplace_back(option, matched->command);
        continue;
      }
      long n = 0;
      if (!takeValue()) return option + " needs a value";
      // n serves only the range check; the command carries the original text, so "--delay 250"
      // becomes "fault delay 250".
      if (matched->arg == Count && !ParseInt(value, 0, 1000000, n))
        return option + ": '" + value + "' is not a number 0..1000000";
      options.commands.emplace_back(option, std::string(matched->command) + " " + value);
      continue;
    }

    if (option == "--model" || option == "--link" || option == "--values" || option == "--log" ||
        option == "--address" || option == "--addr-bits" || option == "--control" ||
        option == "--error-reply" || option == "--refuse") {
      // This list and the branches below must name the same options: a branch missing here is
      // never reached, and a name without a branch is accepted without effect.
      if (!takeValue() || value.empty()) return option + " needs a value";
    } else {
      // argv[i] is quoted because option has already lost any "=value" part.
      return "unknown option '" + std::string(argv[i]) + "'";
    }

    long n = 0;
    std::string first;
    std::string second;
    if (option == "--model") {
      options.model = value;
    } else if (option == "--link") {
      options.link = value;
    } else if (option == "--values") {
      options.valuesFile = value;
    } else if (option == "--log") {
      options.logFile = value;
    } else if (option == "--address") {
      // Both address lengths are allowed for here, since --addr-bits may still follow.
      if (!ParseInt(value, 0, 2047, n)) return "--address: '" + value + "' is not 0..2047";
      options.address = static_cast<int>(n);
      addressGiven = true;
    } else if (option == "--addr-bits") {
      if (value != "8" && value != "11") return "--addr-bits: must be 8 or 11";
      options.addressBits = value == "8" ? 8 : 11;
    } else if (option == "--control") {
      if (!ParseInt(value, 0, 65535, n)) return "--control: '" + value + "' is not a port 0..65535";
      options.controlPort = static_cast<int>(n);
    } else if (option == "--error-reply") {
      // CODE or CODE:M
      if (value.find(':') == std::string::npos) {
        first = value;
        // A code without M gets "*": "--error-reply 5" becomes "fault error 5 *".
        second = "*";
      } else if (!SplitPair(value, first, second)) {
        return "--error-reply: expected CODE[:M]";
      }
      if (!ParseInt(first, 0, 255, n)) return "--error-reply: code '" + first + "' is not 0..255";
      options.commands.emplace_back(option, "fault error " + first + " " + second);
    } else if (option == "--refuse") {
      if (!SplitPair(value, first, second)) return "--refuse: expected M:CODE";
      if (!ParseInt(second, 0, 255, n)) return "--refuse: code '" + second + "' is not 0..255";
      options.commands.emplace_back(option, "fault refuse " + first + " " + second);
    }
  }
  // Help returns before the link check, so it works without --link.
  if (options.help) return {};
  if (options.link.empty()) return "--link PATH is required";
  // "--address 300" fails with the default 8 bits but passes with --addr-bits 11, in either order.
  if (addressGiven && options.addressBits == 8 && options.address > 255)
    return "--address: " + std::to_string(options.address) + " needs --addr-bits 11";
  return {};
}

}  // namespace vkdsim
