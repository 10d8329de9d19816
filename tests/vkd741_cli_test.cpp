// The VKD741 configurator's "/write" runs as the network program starts them (through
// lanvira-stub), against the simulated VKD741 of COM25 (address 5, 8-bit): what it writes
// follows the structure of the caller's file and of the instrument.
#include <algorithm>

#include "family_bulk_fixture.h"
#include "option_run_fixture.h"
#include "vkd741_link_model.h"
#include "vkd742_records.h"

namespace {

constexpr wchar_t kLink[] = L" /Port:25 /bPS:115200 /RS485:off /ALen:8 /Addr:5";

const vkdtest::ConfiguratorUnderTest kVkd741UnderTest{L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024",
                                                      VKD7XX_EXE};

class Vkd741OptionRun : public vkdtest::OptionRunTest {
 protected:
  Vkd741OptionRun() : OptionRunTest(kVkd741UnderTest, L"vkd741cli", kLink, 25) {}
  static void SetUpTestSuite() { vkd741::UseLinkModel(); }

  void SetUp() override {
    OptionRunTest::SetUp();
    for (const char* reset : {"ver V02.0024", "toU:0 1", "r-L 0"}) sim_.Command(std::string("set ") + reset);
    sim_.Fault("clear");
    sim_.Clear();
  }
  void TearDown() override {
    OptionRunTest::TearDown();
    sim_.Command("set toU:0 1");
  }
};

// "/write" writes for a sensor dPt, for a signal dP, in.L, in.H and Sqr; for the analog output
// dAC, then CtL and XP (the file's dAC "o") or An.L and An.H ("Pv"); for a key output the
// comparator: by the input type and DAC mode of the caller's file and the instrument's toU.
TEST_F(Vkd741OptionRun, AWriteRunFollowsTheStructureOfTheCallersFile) {
  struct Case {
    const char* name;
    const char* type;        // in.t list index: 5 a sensor, 22 "0 ... 20 мА"
    const char* outputKind;  // the instrument's toU
    const char* dacMode;     // the file's dAC
    std::vector<std::string> written, notWritten;
  };
  const Case cases[] = {
      {"a signal, analog output retransmitting", "22", "0", "0",
       {"=dP:0", "=in.L:0", "=in.H:0", "=Sqr:0", "=dAC:0", "=An.L:0", "=An.H:0"},
       {"=dPt:0", "=CtL:0", "=XP:0", "=CmP:0"}},
      {"a sensor, analog output regulating", "5", "0", "1",
       {"=dPt:0", "=dAC:0", "=CtL:0", "=XP:0"},
       {"=in.L:0", "=An.L:0", "=An.H:0", "=CmP:0"}},
      {"a signal, key output", "24", "1", "0",
       {"=dP:0", "=in.L:0", "=CmP:0", "=HYS:0"},
       {"=dPt:0", "=dAC:0", "=An.L:0", "=CtL:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.Command(std::string("set toU:0 ") + c.outputKind);
    WriteCallersFile({{vkd742::kInputType, c.type}, {vkd742::kDacMode, c.dacMode}});
    sim_.Clear();
    EXPECT_EQ(Run(L"/write /close /elog:" + elog_), 0u) << ErrorLog();
    const std::vector<std::string> tokens = familybulk::SeenRequests(sim_, 5).tokens;
    for (const std::string& token : c.written)
      EXPECT_NE(std::find(tokens.begin(), tokens.end(), token), tokens.end()) << token;
    for (const std::string& token : c.notWritten)
      EXPECT_EQ(std::find(tokens.begin(), tokens.end(), token), tokens.end()) << token;
  }
}

}  // namespace
