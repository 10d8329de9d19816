// The VKD742 parameter pages: the model's page set.
#pragma once

#include "shell/page_host.h"

namespace vkd742 {

// The eight pages in PageType order (the tab index).
constexpr int kPageCount = 8;
constexpr int kCalibrationPageType = 6;
constexpr int kSecrecyPageType = 7;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;

}  // namespace vkd742
