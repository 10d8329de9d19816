// Plays the user at the group-code dialog ("Группа параметров под паролем"): types each code
// as the dialog waits for one and presses OK, recording the prompt shown and whether the field
// hides what is typed. It finds the dialog of any process: the tests that use it hold the
// resource lock "group_code_dialog".
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/shared_resource_ids.h"

namespace vkdtest {

constexpr wchar_t kGroupCodeDialogTitle[] = L"Группа параметров под паролем";

class CodeTyper {
 public:
  explicit CodeTyper(std::vector<std::wstring> codes) : codes_(std::move(codes)), thread_([this] { Run(); }) {}
  ~CodeTyper() {
    stop_ = true;
    thread_.join();
  }
  std::wstring prompt;
  bool hidden = false;
  int typed = 0;

 private:
  // A dialog that waits for a code is shown (its initialisation, which sets the prompt and
  // prepares the field, is over), enabled (no box over it) and has an empty field: the field is
  // emptied as soon as a code is checked.
  void Run() {
    using namespace std::chrono_literals;
    while (!stop_ && typed < static_cast<int>(codes_.size())) {
      HWND dialog = FindWindowW(L"#32770", kGroupCodeDialogTitle);
      HWND field = dialog ? GetDlgItem(dialog, IDC_GROUP_CODE_FIELD) : nullptr;
      if (!field || !IsWindowVisible(dialog) || !IsWindowEnabled(dialog) || GetWindowTextLengthW(field) != 0) {
        std::this_thread::sleep_for(20ms);
        continue;
      }
      wchar_t text[200] = {};
      GetDlgItemTextW(dialog, IDC_GROUP_CODE_PROMPT, text, 200);
      prompt = text;
      hidden = (GetWindowLongW(field, GWL_STYLE) & ES_PASSWORD) != 0;
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(codes_[typed].c_str()));
      ++typed;
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      std::this_thread::sleep_for(100ms);
    }
  }

  std::vector<std::wstring> codes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vkdtest
