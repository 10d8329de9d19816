// The simulated VKD752's own course: autotuning started by writing At = 1 (refused while the
// regulator is stopped or remote-controlled), its end with tuned settings or with PV lost, a
// stop by At = 0; and the drift of the measured values.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sim_test_support.h"

namespace vkdsim {
namespace {

using namespace vkdsim::testing;
using namespace std::chrono_literals;

struct ProcessBench : SimBench {
  ProcessBench() {
    responder.SetProcess(&process);
    control.SetProcess(&process);
  }
  // The error code of the reply, 0 for a value reply.
  int WriteAt(std::uint8_t value) {
    const auto reply = Send(WriteReq("At", {value}));
    if (!reply) return -1;
    return reply->hash == ParamNameHash("N.err") ? reply->data[0] : 0;
  }
  // The value text the control socket gives ("ok TEXT").
  std::string Value(const char* param) {
    std::string reply = Control(std::string("get ") + param);
    if (reply.rfind("ok ", 0) == 0) reply.erase(0, 3);
    while (!reply.empty() && reply.back() == '\n') reply.pop_back();
    return reply;
  }
  ProcessModel process{instrument};
};

TEST(SimAutotune, StartsOnlyWhileTheRegulatorRunsLocally) {
  const struct {
    const char* state;
    int code;
  } cases[] = {
      {"r-S 0", 51},  // stopped
      {"CntL 1", 51}, // remote control
  };
  for (const auto& c : cases) {
    ProcessBench sim;
    sim.Control("autotune 100 ok");
    sim.Control("set r-S 1");
    sim.Control(std::string("set ") + c.state);
    EXPECT_EQ(sim.WriteAt(1), c.code) << c.state;
    EXPECT_EQ(sim.Value("At"), "0") << c.state;
  }
}

TEST(SimAutotune, AtIsAPlainParameterUntilAutotuningIsSwitchedOn) {
  ProcessBench sim;
  EXPECT_EQ(sim.WriteAt(1), 0);  // r-S 0: no interlock
  std::this_thread::sleep_for(50ms);
  sim.Send(ReadReq("At"));
  EXPECT_EQ(sim.Value("At"), "1");
}

TEST(SimAutotune, EndsWithTunedSettings) {
  ProcessBench sim;
  sim.Control("set r-S 1");
  ASSERT_EQ(sim.Control("autotune 150 ok"), "ok\n");
  const std::string before[] = {sim.Value("P"), sim.Value("i"), sim.Value("d"), sim.Value("inF:0")};
  ASSERT_EQ(sim.WriteAt(1), 0);
  sim.Send(ReadReq("At"));
  EXPECT_EQ(sim.Value("At"), "1");
  std::this_thread::sleep_for(250ms);
  sim.Send(ReadReq("At"));
  EXPECT_EQ(sim.Value("At"), "0");
  const std::string after[] = {sim.Value("P"), sim.Value("i"), sim.Value("d"), sim.Value("inF:0")};
  for (int i = 0; i < 4; ++i) EXPECT_NE(before[i], after[i]) << i;
  EXPECT_EQ(sim.Value("PV:0"), "25");
}

TEST(SimAutotune, AFailedTuningLosesTheMeasuredValue) {
  ProcessBench sim;
  sim.Control("set r-S 1");
  sim.Control("autotune 50 fail");
  const std::string p = sim.Value("P");
  ASSERT_EQ(sim.WriteAt(1), 0);
  std::this_thread::sleep_for(150ms);
  sim.Send(ReadReq("At"));
  EXPECT_EQ(sim.Value("At"), "0");
  EXPECT_EQ(sim.Value("P"), p);
  const auto reply = sim.Send(ReadReq("PV"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->data[0], 0xF0);
}

TEST(SimAutotune, AStopKeepsTheSettings) {
  ProcessBench sim;
  sim.Control("set r-S 1");
  sim.Control("autotune 100 ok");
  const std::string p = sim.Value("P");
  ASSERT_EQ(sim.WriteAt(1), 0);
  ASSERT_EQ(sim.WriteAt(0), 0);
  std::this_thread::sleep_for(200ms);
  sim.Send(ReadReq("At"));
  EXPECT_EQ(sim.Value("At"), "0");
  EXPECT_EQ(sim.Value("P"), p);
}

TEST(SimDrift, MeasuredValuesChangeOverTimeOnlyWhenAsked) {
  ProcessBench sim;
  sim.Send(ReadReq("PV"));
  EXPECT_EQ(sim.Value("PV:0"), "25");
  ASSERT_EQ(sim.Control("drift on"), "ok\n");
  std::this_thread::sleep_for(1500ms);
  sim.Send(ReadReq("PV"));
  EXPECT_NE(sim.Value("PV:0"), "25");
  EXPECT_NE(sim.Value("o"), "0");
}

}  // namespace
}  // namespace vkdsim
