// The VKD640 parameter pages (the VKD750 shares them): the model's page set. Each page declares
// its procedure and threads in its own header; the page table binds them.
#pragma once

#include "shell/pages/page_host.h"

namespace vkd640 {

// The nine pages in PageType order, which is the tab index: the host never removes a tab.
constexpr int kPageCount = 9;
constexpr int kLvopPageType = 0;
constexpr int kInit1PageType = 1;
constexpr int kInit2PageType = 2;
constexpr int kAdv1PageType = 3;
constexpr int kAdv2PageType = 4;
constexpr int kCommPageType = 5;
constexpr int kCalibrationPageType = 6;
constexpr int kSecrPageType = 7;
constexpr int kSelfPageType = 8;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;

}  // namespace vkd640
