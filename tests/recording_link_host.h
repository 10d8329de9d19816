// A link host for tests of a model's link: records the boxes and error reports instead of
// showing them, and answers the boxes with the answers queued (Yes or OK when none is); the
// controls a request names are driven as the configurator drives them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "link/device_errors.h"
#include "link/link_host.h"
#include "shell/transfer/shell_link_host.h"
#include "utf8.h"

namespace vkdtest {

struct Box {
  std::string caption;
  std::string text;
};

class RecordingLinkHost : public LinkHost {
 public:
  void PaintControl(HWND control, uint32_t colour) override { ConfiguratorLinkHost().PaintControl(control, colour); }
  void SelectListItem(HWND list, int item) override { ConfiguratorLinkHost().SelectListItem(list, item); }
  void ReselectCurrentItem(HWND list) override { ConfiguratorLinkHost().ReselectCurrentItem(list); }
  void SetControlText(HWND control, const wchar_t* text) override {
    ConfiguratorLinkHost().SetControlText(control, text);
  }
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
