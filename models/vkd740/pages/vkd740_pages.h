// The VKD740 parameter pages: the model's page set. Comm and the secrecy page are the VKD741's,
// the input pages the VKD742's, bound with the VKD740's data.
#pragma once

#include <windows.h>

#include "shell/pages/page_host.h"

namespace vkd740 {

// The six pages in PageType order (the tab index; no tab is ever removed).
constexpr int kPageCount = 6;
constexpr int kLvopPageType = 0;
constexpr int kLvin1PageType = 1;
constexpr int kLvin2PageType = 2;
constexpr int kCommPageType = 3;
constexpr int kCalibrationPageType = 4;
constexpr int kSecrecyPageType = 5;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;

// The access-level view of the page on show.
void ApplyPageAccessLevel();

}  // namespace vkd740
