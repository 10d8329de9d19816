// The VKD741 parameter pages: the model's page set, and the pages of its own with their threads.
// The input, output and Comm pages are the VKD742's, bound with the VKD741's data.
#pragma once

#include <windows.h>

#include "shell/pages/page_host.h"

namespace vkd741 {

// The six pages in PageType order (the tab index; no tab is ever removed).
constexpr int kPageCount = 6;
constexpr int kLvopPageType = 0;
constexpr int kLvinPageType = 1;
constexpr int kLvouPageType = 2;
constexpr int kCommPageType = 3;
constexpr int kCalibrationPageType = 4;
constexpr int kSecrecyPageType = 5;
extern const PageTableEntry PageTable[kPageCount];
extern const PageSet Pages;

// The access-level view of the page on show.
void ApplyPageAccessLevel();

// The read threads of the VKD742's Comm and secrecy pages in this page table.
DWORD WINAPI CommPageReadThread(LPVOID workerOperation);
DWORD WINAPI SecrPageReadThread(LPVOID workerOperation);

}  // namespace vkd741
