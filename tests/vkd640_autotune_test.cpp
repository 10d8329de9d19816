// Autotuning of the VKD640 through "/at.off:" against the simulated VKD640 on COM20, whose
// regulator tunes itself: the refusals of a stopped or on/off regulator, the end of a good and of
// a failed tuning, the stop by the button, the values put back, and the exit code the caller gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "autotune_process.h"
#include "layout_rules.h"
#include "loader_folder.h"
#include "utf8.h"
#include "vkd640_link_model.h"

namespace {

using namespace vkdtest;

constexpr int kPort = 20;
constexpr wchar_t kRunLine[] = L"/at.off: /Port:20 /bPS:115200 /RS485:off /ALen:8 /Addr:1";
constexpr wchar_t kCaption[] = L"  VKD640 Автонастройка";
const ConfiguratorUnderTest kVkd640UnderTest{L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021",
                                             VKD640_EXE};
// The dialog's rows P, i, d, inF, CP: the before field, the after field beside it.
constexpr int kPBefore = 1440, kPAfter = 1441, kIAfter = 1443, kInFAfter = 1447, kCpBefore = 1448, kCpAfter = 1449;

enum class Course { Refused, RunsToItsEnd, StoppedByButton, Restored };

struct Scenario {
  const char* name;
  std::vector<std::string> sim;  // control commands before the start
  Course course;
  const wchar_t* status;  // the status text once the course has run
  DWORD exitCode;
};

class Vkd640Autotune : public AutotuneProcessTest {
 protected:
  Vkd640Autotune() : AutotuneProcessTest(kPort) {}
  static void SetUpTestSuite() { vkd640::UseLinkModel(); }

  void SetUp() override { ASSERT_TRUE(loader_.Create()); }
  // A running PID regulator with known settings.
  void ResetInstrument() {
    ResetSimulator({"r-S 1", "CntL 0", "At 0", "P 20.0", "i 100.0", "d 30.0", "inF 4", "CP 7", "SP 30.0", "PV 25.0"});
  }

  LoaderFolder loader_{kVkd640UnderTest, L"vkd640at"};
};

// The dialog as the VKD640 and the VKD750 show it, its fields filled: no static text covers another
// control or a group box's line.
TEST_F(Vkd640Autotune, NoTextOfTheDialogCoversAnother) {
  const struct {
    ConfiguratorUnderTest model;
    const wchar_t* caption;
  } models[] = {
      {kVkd640UnderTest, kCaption},
      {{L"VKD750v020022", L"Software\\Tervik\\VKD7xx\\VKD750v020022", VKD750_EXE}, L"  VKD750 Автонастройка"},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(WideToUtf8(m.caption));
    LoaderFolder loader{m.model, L"at640layout"};
    ASSERT_TRUE(loader.Create());
    ResetInstrument();
    ASSERT_TRUE(OpenDialog(loader.Program(), kRunLine, m.caption)) << ::testing::PrintToString(boxes_);
    ASSERT_TRUE(WaitFor([&] { return Text(kCpBefore) == L"7"; })) << WideToUtf8(Text(kCpBefore));
    std::vector<std::string> faults;
    CheckStaticTexts(VisibleChildren(dialog_), faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EndProcess();
  }
}

TEST_F(Vkd640Autotune, ScenariosEndWithTheirStatusFramesAndExitCodes) {
  const Scenario scenarios[] = {
      {"regulator stopped", {"set r-S 0"}, Course::Refused, L"", 211},
      {"on/off regulation", {"set CntL 1"}, Course::Refused, L"", 211},
      {"failure", {"autotune 3000 fail"}, Course::RunsToItsEnd, L"АВТОНАСТРОЙКА ЗАКОНЧЕНА НЕУДАЧНО", 212},
      {"stop", {"autotune 60000 ok"}, Course::StoppedByButton, L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА", 205},
      {"success, then restore", {"autotune 3000 ok"}, Course::Restored, L"АВТОНАСТРОЙКА ЗАВЕРШЕНА", 0},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    ResetInstrument();
    for (const std::string& command : s.sim) sim_.Command(command);
    sim_.Clear();

    if (s.course == Course::Refused) {
      boxes_.clear();
      StartProgram(loader_.Program(), kRunLine);
      EXPECT_EQ(ExitCode(IDOK), s.exitCode);
      const std::vector<std::string> line = LineRequests();
      for (const char* request : {"r r-S", "r CntL"})
        EXPECT_NE(std::find(line.begin(), line.end(), request), line.end()) << request;
      EXPECT_EQ(std::find(line.begin(), line.end(), "w At"), line.end());
      // The refusal; the end of the run may then ask about the settings it read.
      ASSERT_FALSE(boxes_.empty());
      EXPECT_EQ(boxes_[0], "Для запуска автонастройки необходимо сначала запустить регулятор. ");
      EndProcess();
      continue;
    }

    ASSERT_TRUE(OpenDialog(loader_.Program(), kRunLine, kCaption)) << ::testing::PrintToString(boxes_);
    if (Text(kAtStartStop) == kAtStartText) Press(kAtStartStop);
    ASSERT_TRUE(WaitFor([&] { return Text(kPBefore) == L"20.0" && Text(kCpBefore) == L"7"; }))
        << WideToUtf8(Text(kPBefore) + L"|" + Text(kCpBefore));
    EXPECT_TRUE(WaitForStatus(L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА"));
    if (s.course == Course::StoppedByButton) {
      Press(kAtStartStop);
      EXPECT_TRUE(WaitForStatus(s.status)) << WideToUtf8(Text(kAtStatus));
      EXPECT_EQ(Text(kAtStartStop), kAtStartText);
      EXPECT_EQ(sim_.Get("At"), "0");
    } else {
      EXPECT_TRUE(WaitForStatus(s.status)) << WideToUtf8(Text(kAtStatus));
      // The results pass fills the after column only after a success; its end gives the button
      // its start text back.
      EXPECT_TRUE(WaitFor([&] { return Text(kAtStartStop) == kAtStartText && Enabled(kAtStartStop); }));
      const bool succeeded = s.course == Course::Restored;
      EXPECT_EQ(Text(kPAfter).empty(), !succeeded) << WideToUtf8(Text(kPAfter));
      EXPECT_EQ(Enabled(kAtRestore), succeeded);
    }
    if (s.course == Course::Restored) {
      // The tuned settings, as the instrument holds them.
      for (const auto& [field, name] : {std::pair{kPAfter, "P"}, std::pair{kInFAfter, "inF"}})
        EXPECT_EQ(std::atof(WideToUtf8(Text(field)).c_str()), std::atof(sim_.Get(name).c_str())) << name;
      EXPECT_NE(Text(kPAfter), L"20.0");
      EXPECT_EQ(Text(kCpAfter), L"7");
      sim_.Clear();
      Press(kAtRestore);
      // Under PID regulation every setting goes back, each after its attribute.
      const std::vector<std::string> expected = {"w Attr", "w P", "w Attr", "w i",  "w Attr",
                                                 "w d",    "w Attr", "w inF", "w Attr", "w CP"};
      std::vector<std::string> writes;
      EXPECT_TRUE(WaitFor([&] {
        writes.clear();
        for (const std::string& request : LineRequests())
          if (request[0] == 'w') writes.push_back(request);
        return writes.size() >= expected.size() && Text(kCpAfter) == L"7";
      }));
      EXPECT_EQ(writes, expected);
      // The status follows the restore's writes, though no bulk run is open.
      EXPECT_EQ(Text(kAtStatus), L"Запись параметра CP   ");
      EXPECT_EQ(WideToUtf8(Text(kPAfter) + L"|" + Text(kIAfter) + L"|" + Text(kInFAfter)), "20.0|100.0|4");
      // P is nudged up before it is packed, so that the instrument's truncation keeps 20.0.
      EXPECT_NEAR(std::atof(sim_.Get("P").c_str()), 20.0, 0.01);
      EXPECT_EQ(std::atof(sim_.Get("inF").c_str()), 4.0);
    }
    Press(kAtClose);
    EXPECT_EQ(ExitCode(IDNO), s.exitCode);
    EndProcess();
  }
}

}  // namespace
