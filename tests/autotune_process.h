// A configurator run with "/at.off:" against a simulated instrument whose regulator tunes itself,
// watched from outside: its autotuning dialog's texts and buttons, the boxes it shows (answered and
// recorded), its exit code and the requests the line saw.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "configurator_process.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "sim_requests.h"

namespace vkdtest {

// The dialog's controls.
constexpr int kAtRestore = 1452, kAtStatus = 1453, kAtStartStop = 1454, kAtClose = 1487;
constexpr wchar_t kAtStartText[] = L"Запустить автонастройку";

class AutotuneProcessTest : public ConfiguratorProcessTest {
 protected:
  explicit AutotuneProcessTest(int port) : sim_(SimControlPort(port)) {}

  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    ResetSimulator();
  }

  // The simulator's faults and tuning ended, then each "name value" of `settings` set.
  void ResetSimulator(std::initializer_list<const char*> settings = {}) {
    sim_.Fault("clear");
    sim_.Command("autotune off");
    for (const char* setting : settings) sim_.Command(std::string("set ") + setting);
  }

  std::wstring Text(int id) const {
    wchar_t text[128] = {};
    GetDlgItemTextW(dialog_, id, text, 128);
    return text;
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog_, id)) != 0; }
  void Press(int id) { PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // Waits until `done` holds, answering and recording the program's boxes meanwhile.
  bool WaitFor(const std::function<bool()>& done, int answer = IDOK, int seconds = 30) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      if (auto box = AnswerForeignBox("", answer, std::chrono::milliseconds(50), process_.dwProcessId))
        boxes_.push_back(box->text);
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return done();
    }
    return false;
  }
  bool WaitForStatus(const wchar_t* status) {
    return WaitFor([&] { return Text(kAtStatus) == status; });
  }
  // The program's exit code once it has ended (boxes answered with `answer` and recorded).
  DWORD ExitCode(int answer) {
    DWORD code = STILL_ACTIVE;
    if (WaitFor([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, answer))
      GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }
  // Starts the program and waits for its dialog captioned `caption`, until it may be used.
  bool OpenDialog(const std::wstring& program, const wchar_t* runLine, const wchar_t* caption) {
    boxes_.clear();
    dialog_ = nullptr;
    StartProgram(program, runLine);
    return WaitFor([&] { return (dialog_ = FindTopWindow(process_.dwProcessId, caption)) != nullptr; }) &&
           WaitFor([&] { return Enabled(kAtStartStop); });
  }

  // "r At", "w At", ... in the order the line saw them.
  std::vector<std::string> LineRequests() {
    std::vector<std::string> requests;
    for (const SimRequest& r : ReceivedRequests(sim_)) requests.push_back((r.read ? "r " : "w ") + r.name);
    return requests;
  }

  SimControl sim_;
  HWND dialog_ = nullptr;
  std::vector<std::string> boxes_;
};

}  // namespace vkdtest
