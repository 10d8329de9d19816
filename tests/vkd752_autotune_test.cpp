// Autotuning of the VKD752 through "/at.off:" (the dialog, then the end of the program) against
// the simulated VKD752 on COM19, whose regulator tunes itself: what the line saw, the dialog's
// status and columns, and the exit code the caller gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "autotune_process.h"
#include "configurator_process.h"
#include "layout_rules.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd752_link_model.h"
#include "vkd752_under_test.h"

namespace {

constexpr int kPort = 19;
constexpr wchar_t kRunLine[] = L"/at.off: /Port:19 /bPS:115200 /RS485:off /ALen:8 /Addr:1";
constexpr wchar_t kCaption[] = L"  VKD752 Автонастройка";
constexpr int kRestore = vkdtest::kAtRestore, kStatus = vkdtest::kAtStatus, kStartStop = vkdtest::kAtStartStop,
              kClose = vkdtest::kAtClose;
constexpr int kPBefore = 1440, kPAfter = 1441, kIAfter = 1443, kInFAfter = 1447;

enum class Course {
  Refused,
  RunsToItsEnd,
  StoppedByButton,
  StopRefusedThenStopped,  // the instrument refuses the first At = 0
  ClosedWhileTuning,
  CloseDeclined,           // "No" to the close question, then stopped
  LinkLostGoOn,            // the line falls silent, "Yes" to the link question, the line comes back
  LinkLostGiveUp,          // the line falls silent, "No" to the link question
  Restored,
};

struct Scenario {
  const char* name;
  std::vector<std::string> sim;  // control commands before the start
  Course course;
  const wchar_t* status;         // the status text once the course has run
  int atWrites;                  // writes of At on the line
  bool polled;                   // At read after its first write
  DWORD exitCode;
};

class Vkd752Autotune : public vkdtest::AutotuneProcessTest {
 protected:
  Vkd752Autotune() : AutotuneProcessTest(kPort) {}
  static void SetUpTestSuite() { vkd752::UseLinkModel(); }

  void SetUp() override { ASSERT_TRUE(loader_.Create()); }
  // An instrument whose regulator runs, with known settings.
  void ResetInstrument() {
    ResetSimulator({"r-S 1", "CntL 0", "At 0", "P 20.0", "i 100.0", "d 30.0", "ramP 1", "SP 30.0"});
    sim_.Set("inF", 0, "1.0");
    sim_.Set("PV", 0, "25.0");
  }
  // Once the run's dialog is open and its first reads are done: the tuning asked for, unless the
  // dialog has already started it.
  void StartTheTuning() {
    ASSERT_TRUE(WaitFor([&] { return (dialog_ = vkdtest::FindTopWindow(process_.dwProcessId, kCaption)); }));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog_, kStartStop)) != 0; }))
        << ::testing::PrintToString(LineRequests()) << ::testing::PrintToString(boxes_);
    if (Text(kStartStop) == L"Запустить автонастройку") Press(kStartStop);
  }

  // One course of a tuning through an "/at.off:" run, then what the line saw.
  void RunScenario(const Scenario& s) {
    ResetInstrument();
    for (const std::string& command : s.sim) sim_.Command(command);
    sim_.Clear();
    boxes_.clear();
    dialog_ = nullptr;
    StartProgram(loader_.Program(), kRunLine);

    if (s.course == Course::Refused) {
      EXPECT_EQ(ExitCode(IDOK), s.exitCode);
      EXPECT_EQ(vkdtest::FindTopWindow(process_.dwProcessId, kCaption), nullptr);
    } else {
      ASSERT_NO_FATAL_FAILURE(StartTheTuning());
      ASSERT_TRUE(WaitFor([&] { return Text(kPBefore) == L"20.0"; })) << vkdtest::WideToUtf8(Text(kPBefore));
      const bool startTaken = s.polled;
      if (startTaken) {
        EXPECT_TRUE(WaitForStatus(L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА"));
      }

      switch (s.course) {
        case Course::RunsToItsEnd:
          EXPECT_TRUE(WaitForStatus(s.status)) << vkdtest::WideToUtf8(Text(kStatus));
          break;
        case Course::StoppedByButton:
          Press(kStartStop);
          EXPECT_TRUE(WaitForStatus(s.status)) << vkdtest::WideToUtf8(Text(kStatus));
          EXPECT_EQ(Text(kStartStop), L"Запустить автонастройку");
          break;
        case Course::StopRefusedThenStopped:
          sim_.Fault("refuse At 51");
          Press(kStartStop);
          ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::string> line = LineRequests();
            return std::count(line.begin(), line.end(), "w At") == 2;
          }));
          // Still tuning, still marked so: the button stops again.
          EXPECT_EQ(sim_.Get("At"), "1");
          EXPECT_EQ(Text(kStartStop), L"Остановить автонастройку");
          EXPECT_NE(Text(kStatus), s.status);
          sim_.Fault("clear");
          Press(kStartStop);
          EXPECT_TRUE(WaitForStatus(s.status)) << vkdtest::WideToUtf8(Text(kStatus));
          EXPECT_EQ(sim_.Get("At"), "0");
          break;
        case Course::ClosedWhileTuning:
          Press(kClose);
          EXPECT_EQ(ExitCode(IDYES), s.exitCode);
          break;
        case Course::CloseDeclined:
          Press(kClose);
          ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }, IDNO));
          EXPECT_EQ(boxes_[0], "Автонастройка не завершена. Прервать автонастройку?  ");
          // The dialog stays and goes on polling the tuning.
          {
            const size_t seen = LineRequests().size();
            EXPECT_TRUE(WaitFor([&] {
              const std::vector<std::string> line = LineRequests();
              return line.size() >= seen + 2 && line[seen] == "r At" && line[seen + 1] == "r At";
            })) << ::testing::PrintToString(LineRequests());
          }
          EXPECT_TRUE(IsWindow(dialog_));
          EXPECT_TRUE(WaitForStatus(L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА"));
          Press(kStartStop);
          EXPECT_TRUE(WaitForStatus(s.status)) << vkdtest::WideToUtf8(Text(kStatus));
          break;
        case Course::LinkLostGoOn:
          sim_.Fault("silent");
          ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }, IDYES, 90));
          sim_.Fault("clear");
          // The poll goes on and sees the end the instrument reached meanwhile.
          EXPECT_TRUE(WaitForStatus(s.status)) << vkdtest::WideToUtf8(Text(kStatus));
          break;
        case Course::LinkLostGiveUp:
          sim_.Fault("silent");
          ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }, IDNO, 90));
          // "No" gives the tuning up and ends the caller's run.
          EXPECT_EQ(ExitCode(IDNO), s.exitCode);
          break;
        case Course::Restored:
          ASSERT_TRUE(WaitForStatus(s.status));
          ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog_, kRestore)) != 0; }));
          EXPECT_EQ(Text(kPAfter), vkdtest::Utf8ToWide(sim_.Get("P").c_str()));
          Press(kRestore);
          EXPECT_TRUE(WaitFor([&] { return Text(kPAfter) == L"20.0" && Text(kIAfter) == L"100.0" && Text(kInFAfter) == L"1"; }))
              << vkdtest::WideToUtf8(Text(kPAfter) + L"|" + Text(kIAfter) + L"|" + Text(kInFAfter));
          EXPECT_EQ(std::atof(sim_.Get("P").c_str()), 20.0);
          EXPECT_EQ(std::atof(sim_.Get("i").c_str()), 100.0);
          EXPECT_EQ(std::atof(sim_.Get("inF", 0).c_str()), 1.0);
          break;
        case Course::Refused:
          break;
      }
      const bool succeeded = std::wstring(s.status) == L"АВТОНАСТРОЙКА ЗАВЕРШЕНА";
      if (s.course == Course::RunsToItsEnd) {
        // The results pass fills the after column only after a success; its end gives the button
        // its start text back.
        EXPECT_TRUE(WaitFor([&] {
          return Text(kStartStop) == L"Запустить автонастройку" && IsWindowEnabled(GetDlgItem(dialog_, kStartStop)) != 0;
        }));
        EXPECT_EQ(Text(kPAfter).empty(), !succeeded) << vkdtest::WideToUtf8(Text(kPAfter));
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog_, kRestore)) != 0, succeeded);
        EXPECT_EQ(Text(kPBefore), L"20.0");
      }
      if (s.course == Course::LinkLostGoOn || s.course == Course::LinkLostGiveUp) {
        ASSERT_FALSE(boxes_.empty());
        EXPECT_NE(boxes_[0].find("Программа не получила ответной квитанции от прибора"), std::string::npos) << boxes_[0];
      }
      if (s.course != Course::ClosedWhileTuning && s.course != Course::LinkLostGiveUp) {
        Press(kClose);
        EXPECT_EQ(ExitCode(IDNO), s.exitCode);
      }
    }

    const std::vector<std::string> line = LineRequests();
    int atWrites = 0;
    bool polled = false;
    for (const std::string& request : line) {
      if (request == "w At") ++atWrites;
      if (request == "r At" && atWrites > 0) polled = true;
    }
    EXPECT_EQ(atWrites, s.atWrites);
    EXPECT_EQ(polled, s.polled);
    if (s.course == Course::Refused) {
      EXPECT_NE(std::find(line.begin(), line.end(), "r r-S"), line.end());
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0], "Для запуска автонастройки необходимо сначала запустить регулятор. ");
    }
    if (s.course == Course::Restored) {
      std::vector<std::string> writes;
      for (const std::string& request : line)
        if (request[0] == 'w' && request != "w At") writes.push_back(request);
      // Each setting's attribute, then its value.
      const std::vector<std::string> expected = {"w Attr", "w P", "w Attr", "w i", "w Attr", "w d", "w Attr", "w inF"};
      EXPECT_EQ(writes, expected);
    }
  }

  void RunScenarios(const std::vector<Scenario>& scenarios) {
    for (const Scenario& s : scenarios) {
      SCOPED_TRACE(s.name);
      RunScenario(s);
      EndProcess();
      if (HasFatalFailure()) return;
    }
  }

  vkdtest::LoaderFolder loader_{kVkd752UnderTest, L"vkdat"};
};

TEST_F(Vkd752Autotune, ScenariosEndWithTheirStatusFramesAndExitCodes) {
  RunScenarios({
      {"regulator stopped", {"set r-S 0"}, Course::Refused, L"", 0, false, 211},
      {"success", {"autotune 3000 ok"}, Course::RunsToItsEnd, L"АВТОНАСТРОЙКА ЗАВЕРШЕНА", 1, true, 0},
      {"failure", {"autotune 3000 fail"}, Course::RunsToItsEnd, L"АВТОНАСТРОЙКА ЗАКОНЧЕНА НЕУДАЧНО", 1, true, 212},
      {"stop", {"autotune 60000 ok"}, Course::StoppedByButton, L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА", 2, true, 205},
      {"close while tuning", {"autotune 60000 ok"}, Course::ClosedWhileTuning, L"", 2, true, 205},
      {"restore", {"autotune 3000 ok"}, Course::Restored, L"АВТОНАСТРОЙКА ЗАВЕРШЕНА", 1, true, 0},
      // The instrument refuses the start: a failed tuning, never one running or finished.
      {"start refused", {"autotune 3000 ok", "fault refuse At 51"}, Course::RunsToItsEnd,
       L"АВТОНАСТРОЙКА ЗАКОНЧЕНА НЕУДАЧНО", 1, false, 212},
  });
}

// A stop the instrument refuses, or a close the user takes back, leaves the tuning running and
// the button able to stop it.
TEST_F(Vkd752Autotune, AStopNotCarriedOutLeavesTheTuningToBeStoppedAgain) {
  RunScenarios({
      {"stop refused, then taken", {"autotune 60000 ok"}, Course::StopRefusedThenStopped,
       L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА", 3, true, 205},
      {"close declined", {"autotune 60000 ok"}, Course::CloseDeclined, L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА", 2, true, 205},
  });
}

// The line falls silent while the tuning is polled: the link's question decides.
TEST_F(Vkd752Autotune, ALostLinkIsWaitedForOrGivesTheTuningUp) {
  RunScenarios({
      // The unanswered reads leave the caller's run with 202 even when the tuning then ends well.
      {"link lost, go on", {"autotune 6000 ok"}, Course::LinkLostGoOn, L"АВТОНАСТРОЙКА ЗАВЕРШЕНА", 1, true, 202},
      {"link lost, give up", {"autotune 60000 ok"}, Course::LinkLostGiveUp, L"", 1, true, 205},
  });
}

// The dialog as the VKD752 shows it, its fields filled (ramP by its switch text): no static text
// covers another control or a group box's line.
TEST_F(Vkd752Autotune, NoTextOfTheDialogCoversAnother) {
  ResetInstrument();
  sim_.Command("set ramP 0");
  ASSERT_TRUE(OpenDialog(loader_.Program(), kRunLine, kCaption)) << ::testing::PrintToString(boxes_);
  ASSERT_TRUE(WaitFor([&] { return Text(1592) == L"  oFF - выкл."; })) << vkdtest::WideToUtf8(Text(1592));
  std::vector<std::string> faults;
  vkdtest::CheckStaticTexts(vkdtest::VisibleChildren(dialog_), faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The settings' columns over a tuning that ends well and a restore: the values before, what the
// instrument holds after, the old values written back; ramP by its switch text (two leading
// blanks when read, one when restored).
TEST_F(Vkd752Autotune, ColumnsShowTheSettingsBeforeAfterAndRestored) {
  struct Row {
    const char* name;
    int beforeField;  // the after field is the next id
    const wchar_t* before;
    const wchar_t* restored;
  };
  const Row rows[] = {
      {"P", 1440, L"20.0", L"20.0"},
      {"i", 1442, L"100.0", L"100.0"},
      {"d", 1444, L"30.0", L"30.0"},
      {"inF", 1446, L"1", L"1"},
      {"ramP", 1592, L"  oFF - выкл.", L" oFF - выкл."},
  };
  ResetInstrument();
  sim_.Command("set ramP 0");
  sim_.Command("autotune 3000 ok");
  StartProgram(loader_.Program(), kRunLine);
  ASSERT_NO_FATAL_FAILURE(StartTheTuning());
  ASSERT_TRUE(WaitForStatus(L"АВТОНАСТРОЙКА ЗАВЕРШЕНА"));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog_, kRestore)) != 0; }));
  EXPECT_EQ(Text(1456), L"30.0");  // SP
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text(row.beforeField), row.before);
    const std::string held = sim_.Get(row.name);
    if (std::string(row.name) == "ramP") {
      EXPECT_EQ(Text(row.beforeField + 1), row.before);
    } else {
      EXPECT_NE(std::atof(held.c_str()), std::atof(vkdtest::WideToUtf8(row.before).c_str()));  // tuned
      EXPECT_EQ(std::atof(vkdtest::WideToUtf8(Text(row.beforeField + 1)).c_str()), std::atof(held.c_str()))
          << vkdtest::WideToUtf8(Text(row.beforeField + 1));
    }
  }

  Press(kRestore);
  EXPECT_TRUE(WaitFor([&] { return Text(1593) == L" oFF - выкл."; })) << vkdtest::WideToUtf8(Text(1593));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text(row.beforeField + 1), row.restored);
    EXPECT_EQ(Text(row.beforeField), row.before);
  }
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, kRestore)));
  EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);
  Press(kClose);
  EXPECT_EQ(ExitCode(IDNO), 0u);
  EndProcess();
}

// SP and Pv0 while the tuning is polled: a read shows what the instrument holds, a write puts the
// field's value into the instrument; each goes on the line as one request of its own.
TEST_F(Vkd752Autotune, SpAndPv0AreReadAndWrittenOnTheLine) {
  struct ParamCase {
    const char* name;
    int button, field;
    LPARAM origin;  // 1 read, 2 write
    const char* value;
  };
  const ParamCase cases[] = {
      {"SP", 1455, 1456, 1, "31.5"},
      {"SP", 1455, 1456, 2, "42.5"},
      {"Pv0", 1594, 1595, 1, "7"},
      {"Pv0", 1594, 1595, 2, "12"},
  };
  ResetInstrument();
  sim_.Command("autotune 60000 ok");
  StartProgram(loader_.Program(), kRunLine);
  ASSERT_NO_FATAL_FAILURE(StartTheTuning());
  ASSERT_TRUE(WaitForStatus(L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА"));

  for (const ParamCase& c : cases) {
    const bool read = c.origin == 1;
    SCOPED_TRACE(std::string(c.name) + (read ? " read" : " write"));
    const double value = std::atof(c.value);
    if (read) {
      sim_.Command(std::string("set ") + c.name + " " + c.value);
    } else {
      // Typed over what the field shows, as the user does.
      HWND field = GetDlgItem(dialog_, c.field);
      SendMessageW(field, EM_SETSEL, 0, -1);
      for (wchar_t character : vkdtest::Utf8ToWide(c.value)) SendMessageW(field, WM_CHAR, character, 0);
      EXPECT_EQ(Text(c.field), vkdtest::Utf8ToWide(c.value));
    }
    sim_.Clear();
    PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), c.origin);
    if (read) {
      EXPECT_TRUE(WaitFor([&] { return std::atof(vkdtest::WideToUtf8(Text(c.field)).c_str()) == value; }))
          << vkdtest::WideToUtf8(Text(c.field));
    } else {
      EXPECT_TRUE(WaitFor([&] { return std::atof(sim_.Get(c.name).c_str()) == value; })) << sim_.Get(c.name);
    }
    const std::vector<std::string> line = LineRequests();
    EXPECT_NE(std::find(line.begin(), line.end(), (read ? "r " : "w ") + std::string(c.name)), line.end())
        << ::testing::PrintToString(line);
  }
  // The poll went on after the commands.
  sim_.Clear();
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> line = LineRequests();
    return std::find(line.begin(), line.end(), "r At") != line.end();
  }));
  EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);
  Press(kClose);
  EXPECT_EQ(ExitCode(IDYES), 205u);
  EndProcess();
}

// The buttons stay disabled until the instrument has answered the start: a click meanwhile
// cannot send a second start over the first.
TEST_F(Vkd752Autotune, ButtonsComeBackOnlyOnceTheStartIsAnswered) {
  ResetInstrument();
  sim_.Command("autotune 60000 ok");
  sim_.Fault("delay 250");  // every reply late: the start's write stays on the line a while
  sim_.Clear();
  StartProgram(loader_.Program(), kRunLine);
  ASSERT_NO_FATAL_FAILURE(StartTheTuning());
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<std::string> line = LineRequests();
    return std::find(line.begin(), line.end(), "w At") != line.end();
  }));
  for (int button : {kStartStop, kClose, 1455, 1594})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, button))) << button;

  ASSERT_TRUE(WaitForStatus(L"ВЫПОЛНЯЕТСЯ АВТОНАСТРОЙКА"));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, kStartStop)));
  EXPECT_EQ(Text(kStartStop), L"Остановить автонастройку");
  const std::vector<std::string> line = LineRequests();
  EXPECT_EQ(std::count(line.begin(), line.end(), "w At"), 1) << ::testing::PrintToString(line);
  sim_.Fault("clear");
  Press(kStartStop);
  EXPECT_TRUE(WaitForStatus(L"АВТОНАСТРОЙКА ОСТАНОВЛЕНА"));
  EXPECT_EQ(sim_.Get("At"), "0");
  Press(kClose);
  EXPECT_EQ(ExitCode(IDNO), 205u);
  EndProcess();
}

}  // namespace
