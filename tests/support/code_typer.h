// Plays the user at a code dialog (by default the group-code dialog "Группа параметров под
// паролем"): types each code as the dialog waits for one and presses OK (an empty code: Cancel),
// recording the prompt shown, whether the field is there and whether it hides what is typed. It
// finds the dialog of any process: the tests that use it hold the resource lock of the dialog.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/app/shared_resource_ids.h"

namespace vkdtest {

constexpr wchar_t kGroupCodeDialogTitle[] = L"Группа параметров под паролем";

class CodeTyper {
 public:
  explicit CodeTyper(std::vector<std::wstring> codes)
      : CodeTyper(kGroupCodeDialogTitle, IDC_GROUP_CODE_PROMPT, IDC_GROUP_CODE_FIELD, std::move(codes)) {}
  CodeTyper(const wchar_t* title, int promptId, int fieldId, std::vector<std::wstring> codes)
      : title_(title), promptId_(promptId), fieldId_(fieldId), codes_(std::move(codes)), thread_([this] { Run(); }) {}
  ~CodeTyper() {
    stop_ = true;
    thread_.join();
  }
  std::wstring prompt;
  bool fieldShown = false;
  bool hidden = false;
  std::atomic<int> typed{0};

 private:
  // A dialog that waits for a code is shown (its initialisation, which sets the prompt and
  // prepares the field, is over), enabled (no box over it) and has an empty field. The button is
  // sent, not posted: the dialog has checked the code, its boxes included, before the next look,
  // so a field emptied for the check is never taken for a dialog waiting again.
  void Run() {
    using namespace std::chrono_literals;
    while (!stop_ && typed < static_cast<int>(codes_.size())) {
      HWND dialog = FindWindowW(L"#32770", title_);
      HWND field = dialog ? GetDlgItem(dialog, fieldId_) : nullptr;
      if (!field || !IsWindowVisible(dialog) || !IsWindowEnabled(dialog) || GetWindowTextLengthW(field) != 0) {
        std::this_thread::sleep_for(20ms);
        continue;
      }
      wchar_t text[200] = {};
      GetDlgItemTextW(dialog, promptId_, text, 200);
      prompt = text;
      fieldShown = IsWindowVisible(field) != 0;
      hidden = (GetWindowLongW(field, GWL_STYLE) & ES_PASSWORD) != 0;
      const std::wstring& code = codes_[typed];
      if (!code.empty()) SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(code.c_str()));
      ++typed;
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(dialog, WM_COMMAND, code.empty() ? IDCANCEL : IDOK, 0, SMTO_NORMAL, 60000, &ignored);
    }
  }

  const wchar_t* title_;
  int promptId_;
  int fieldId_;
  std::vector<std::wstring> codes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vkdtest
