// Control protocol, values file and command line of the simulator.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "options.h"
#include "sim_test_support.h"

namespace vkdsim {
namespace {

using namespace vkdsim::testing;

// The part after the colon picks the input or point, counted from 0: in.t and in.t:0 are the same
// value. A short dev text is filled up with blanks on the left to eight characters, so VKD742
// comes back with two in front.
TEST(SimControl, SetThenGetGivesTheStoredValue) {
  const struct {
    const char* set;
    const char* get;
    const char* answer;
  } kCases[] = {
      {"set SP 12.5", "get SP", "ok 12.5\n"},
      {"set sp 7", "get SP  ", "ok 7\n"},  // names are matched by their hash
      {"set in.t:1 3", "get in.t:1", "ok 3\n"},
      {"set in.t 4", "get in.t:0", "ok 4\n"},
      {"set LBA 65535", "get LBA", "ok 65535\n"},
      {"set dev VKD742", "get dev", "ok   VKD742\n"},
      {"set ver V02.0023", "get ver", "ok V02.0023\n"},
      {"set PV sentinel:f7", "get PV", "ok sentinel:F7\n"},
      {"set LuPV:1 -3.5", "get LuPV:1", "ok -3.5\n"},
      {"set Y:9 1.5", "get Y:9", "ok 1.5\n"},
      {"attr dP:1 0 1", "getattr dP:1", "ok 0 1\n"},
      {"attr SP 1 0", "getattr SP", "ok 1 0\n"},
  };
  for (const auto& c : kCases) {
    // A new bench for each case, so no value carries over from the one before.
    SimBench bench;
    EXPECT_EQ(bench.Control(c.set), "ok\n") << c.set;
    EXPECT_EQ(bench.Control(c.get), c.answer) << c.set;
  }
}

TEST(SimControl, BadCommandsAreRefusedWithAReason) {
  // Some values miss by one: dP is a byte, so 256 is refused, and dev takes eight characters, so
  // nine are too many. in.t 255 fails because the line carries the list index plus 1, which would
  // be 256.
  const char* kBad[] = {
      "",                       "bogus",
      "get",                    "get NOPE",
      "get in.t:2",             "get SP:1",
      "get SP:x",               "set SP",
      "set SP abc",             "set SP 1e999",
      "set dP 256",             "set dP -1",
      "set in.t 255",           "set dev 123456789",
      "set SP sentinel:F0",     "set PV sentinel:F1",
      "set APLY 1",             "attr SP 2 1",
      "attr SP 1",              "getattr NOPE",
      "fault",                  "fault bogus",
      "fault crc",              "fault crc x",
      "fault crc 1 2",          "fault error 300",
      "fault error 5 NOPE",     "fault error 5 SP x",
      "fault refuse SP",        "fault refuse NOPE 5",
      "fault silent-param",     "fault silent-param @NOPE",
      "fault short 1 44",       "fault delay 9999999",
      "turnaround",             "linetime maybe",
  };
  for (const char* command : kBad) {
    SimBench bench;
    const std::string answer = bench.Control(command);
    EXPECT_EQ(answer.rfind("err ", 0), 0u) << command << " -> " << answer;
    // The prefix and the line feed alone make 5 characters, so this asks for at least one
    // character of reason.
    EXPECT_GT(answer.size(), 5u) << command;
  }
  SimBench bench;
  // Unprintable bytes are echoed as hex escapes, and so is the backslash itself, which keeps an
  // escape distinct from typed text.
  EXPECT_EQ(bench.Control("\x01\xff\\x"), "err unknown command '\\x01\\xFF\\x5Cx'\n");
  EXPECT_EQ(bench.Control("set SP 1,5"), "err bad value '1,5' for 'SP': not a number\n");
}

TEST(SimControl, FramesListsTheLogSinceClear) {
  SimBench bench;
  bench.log.Record("rx", "#HGHGROTVRSIQ", {0x10, 0x10, 0xB8, 0xDF, 0xBC, 0x2A});
  bench.log.Write(bench.log.EventLine("settings").Add("baud", 9600));
  // A line holding a single dot ends the listing, so a reader knows where to stop; after clear the
  // dot is all that is left.
  EXPECT_EQ(bench.Control("frames"),
            "{\"t\":0,\"dir\":\"rx\",\"text\":\"#HGHGROTVRSIQ\",\"bytes\":\"1010B8DFBC2A\"}\n"
            "{\"t\":0,\"dir\":\"event\",\"event\":\"settings\",\"baud\":9600}\n.\n");
  EXPECT_EQ(bench.Control("clear"), "ok\n");
  EXPECT_EQ(bench.Control("frames"), ".\n");
  // Line garbage stays valid JSON.
  bench.log.Record("rx", std::string("#\"\\\x01\xff", 5), {}, "note", "noise");
  // The empty byte list leaves out the bytes member. Byte 0xFF is written as an escape because it
  // is not valid UTF-8 by itself.
  EXPECT_EQ(bench.Control("frames"),
            "{\"t\":0,\"dir\":\"rx\",\"text\":\"#\\\"\\\\\\u0001\\u00ff\",\"note\":\"noise\"}\n.\n");
}

TEST(SimControl, LineSettingsAndQuit) {
  SimBench bench;
  EXPECT_EQ(bench.Control("turnaround 7"), "ok\n");
  EXPECT_EQ(bench.Control("linetime off"), "ok\n");
  EXPECT_EQ(bench.line.turnaroundMs, 7);
  EXPECT_FALSE(bench.line.lineTime);
  EXPECT_EQ(bench.Control("status"), "ok address 16 bits 8 baud 0 open 0\n");
  EXPECT_FALSE(bench.control.QuitRequested());
  EXPECT_EQ(bench.Control("quit\r"), "ok\n");
  EXPECT_TRUE(bench.control.QuitRequested());
}

TEST(SimControl, ValuesFileSetsValuesAndAttributes) {
  SimBench bench;
  // A plain line is taken as a set command and an attr line as it stands. Comments, empty lines
  // and a carriage return at the end are passed over.
  std::istringstream good(
      "# initial state\n"
      "SP 42.5\n"
      "\n"
      "in.t:1 3   # input 2\n"
      "attr SP 0 1\r\n"
      "dev   VKD742\n");
  EXPECT_EQ(LoadValues(good, "v.txt", bench.control), "");
  EXPECT_EQ(bench.Control("get SP"), "ok 42.5\n");
  EXPECT_EQ(bench.Control("get in.t:1"), "ok 3\n");
  EXPECT_EQ(bench.Control("getattr SP"), "ok 0 1\n");
  EXPECT_EQ(bench.Control("get dev"), "ok   VKD742\n");

  std::istringstream bad("SP 1\n# fine\nSP x\nSP 2\n");
  const std::string error = LoadValues(bad, "v.txt", bench.control);
  EXPECT_EQ(error.rfind("v.txt:3: ", 0), 0u) << error;
  EXPECT_EQ(bench.Control("get SP"), "ok 1\n");  // nothing after the bad line
}

TEST(SimOptions, SwitchesBecomeControlCommands) {
  const char* argv[] = {"vkdsim",        "--link",       "/tmp/x",  "--address=300", "--addr-bits",
                        "11",            "--bad-crc",    "3",       "--refuse",      "SP:51",
                        "--error-reply", "65",           "--silent", "--no-line-time", "--turnaround",
                        "5",             "--short=1",    "--control", "0"};
  Options options;
  // The address can only be checked once all switches are read: 300 needs 11 bits, and --addr-bits
  // comes after --address.
  ASSERT_EQ(ParseOptions(static_cast<int>(std::size(argv)), argv, options), "");
  EXPECT_EQ(options.address, 300);
  EXPECT_EQ(options.addressBits, 11);
  EXPECT_EQ(options.controlPort, 0);
  // Switches for faults and timing are kept as control commands in the order given, while the
  // address and control port go to fields of their own. SP:51 becomes "SP 51", and an error reply
  // without a parameter gets *.
  std::vector<std::string> commands;
  for (const auto& entry : options.commands) commands.push_back(entry.second);
  EXPECT_EQ(commands, (std::vector<std::string>{"fault crc 3", "fault refuse SP 51", "fault error 65 *",
                                                "fault silent", "linetime off", "turnaround 5",
                                                "fault short 1"}));
}

TEST(SimOptions, WrongOptionsAreRefused) {
  // The last two fail on their values: 70000 is above the highest port number, 65535, and --silent
  // takes no value at all.
  const std::vector<std::vector<const char*>> kBad = {
      {"vkdsim"},                                         // no --link
      {"vkdsim", "--link", "x", "--bogus"},
      {"vkdsim", "--link"},
      {"vkdsim", "--link", "x", "--address", "300"},      // needs 11-bit addresses
      {"vkdsim", "--link", "x", "--addr-bits", "9"},
      {"vkdsim", "--link", "x", "--bad-crc", "many"},
      {"vkdsim", "--link", "x", "--refuse", "SP"},
      {"vkdsim", "--link", "x", "--error-reply", "300"},
      {"vkdsim", "--link", "x", "--control", "70000"},
      {"vkdsim", "--link", "x", "--silent=1"},
  };
  for (const auto& argv : kBad) {
    Options options;
    EXPECT_NE(ParseOptions(static_cast<int>(argv.size()), argv.data(), options), "") << argv.back();
  }
}

}  // namespace
}  // namespace vkdsim
