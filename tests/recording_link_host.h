// A link host for tests of a model's link: records the boxes and error reports instead of
// showing them, and answers the boxes with the answers queued (Yes or OK when none is).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "link/device_errors.h"
#include "link/link_host.h"
#include "utf8.h"

namespace vkdtest {

struct Box {
  std::string caption;
  std::string text;
};

class RecordingLinkHost : public LinkHost {
 public:
  int ShowBox(const wchar_t* text, const wchar_t* caption, UINT type) override {
    boxes.push_back({WideToUtf8(caption), WideToUtf8(text)});
    if (answers.empty()) return (type & MB_YESNO) ? IDYES : IDOK;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void DeviceError(const DeviceErrorReport& report) override {
    errors.push_back(WideToUtf8(report.message));
    explanations.push_back(report.explanation ? report.explanation->caption : "");
  }

  std::vector<Box> boxes;
  std::vector<std::string> errors;
  std::vector<std::string> explanations;  // caption of the model's own box for the code, or ""
  std::vector<int> answers;
};

}  // namespace vkdtest
