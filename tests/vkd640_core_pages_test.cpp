// The VKD640's page host: its nine tabs and pages, the SELF page's two read flags, and the page
// switch that stops a running worker, against the simulated VKD640 on COM20.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>

#include "shell/transfer/worker_slot.h"
#include "vkd640_page_host_fixture.h"

namespace {

using pagehosttest::Names;

class Vkd640Pages : public pagehosttest::Vkd640PageTest {
 protected:
  Vkd640Pages() : Vkd640PageTest(20) {}
};

TEST_F(Vkd640Pages, NineTabsInPageOrder) {
  HWND tabs = CreatePageTabs(container_);
  ASSERT_NE(tabs, nullptr);
  const wchar_t* captions[] = {
      L"Группа LvoP  ", L"Init    I  ",  L"Init    II  ", L"Adv    I  ", L"Adv    II  ",
      L"Comm  ",        L"Калибровка  ", L"Параметры секретности  ", L"SELF  ",
  };
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 9);
  for (int i = 0; i < 9; ++i) {
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, captions[i]) << "tab " << i;
    EXPECT_EQ(PageTypeOfTab(i), i);
  }
  DestroyWindow(tabs);
}

// Each page type shows its own template (its group box names the group).
TEST_F(Vkd640Pages, EveryPageShowsItsTemplate) {
  const wchar_t* groups[] = {
      L"Группа LvoP. Рабочие параметры прибора.",
      L"Группа Init. Основные параметры прибора.",
      L"Группа Init. Основные параметры прибора.",
      L"Группа Adv. Параметры регулирования и LBA.",
      L"Группа Adv. Параметры регулирования и LBA.",
      L"Группа Comm. Параметры обмена по RS-485.",
      L"Группа технологических параметров для калибровки.",
      L"Параметры секретности.",
      L"Группа SELF. Дополнительные параметры автонастройки и ПИД-регулятора.",
  };
  for (int pageType = 0; pageType < 9; ++pageType) {
    Show(pageType);
    EXPECT_EQ(CurrentPageType, pageType);
    bool found = false;
    for (HWND child = GetWindow(CurrentPage, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t text[128] = {};
      GetWindowTextW(child, text, 128);
      found = found || std::wstring(text) == groups[pageType];
    }
    EXPECT_TRUE(found) << "page " << pageType;
  }
}

// SELF counts as read only with both of its flags; every other page with its one.
TEST_F(Vkd640Pages, SelfIsReadOnlyWithBothFlags) {
  struct Case {
    uint8_t first, second;
    int pageType;
    bool read;
  };
  const Case cases[] = {
      {0x00, 0x02, 8, false}, {0x00, 0x08, 8, false}, {0x00, 0x0A, 8, true}, {0xFF, 0x00, 8, false},
      {0x01, 0x00, 0, true},  {0x40, 0x00, 6, true},  {0x80, 0x00, 7, true}, {0x7F, 0x0A, 7, false},
  };
  for (const Case& c : cases) {
    uint8_t mask[kPageFlagBytes] = {c.first, c.second};
    EXPECT_EQ(PageFlagsSet(mask, c.pageType), c.read) << int(c.first) << "/" << int(c.second);
  }
}

std::atomic<bool> WorkerStarted{false};
// A page read that goes on until it is told to stop.
DWORD WINAPI EndlessWorker(LPVOID) {
  WorkerStarted = true;
  while (!WorkerStopRequested()) Sleep(10);
  return 0;
}

// A page switch stops the running worker and brings the link back in step with one silent read
// of the instrument's name.
TEST_F(Vkd640Pages, SwitchingStopsTheWorkerAndReadsTheNameOnce) {
  Show(vkd640::kLvopPageType);
  WorkerStarted = false;
  ASSERT_TRUE(StartWorker(EndlessWorker, 1));
  for (int i = 0; i < 1000 && !WorkerStarted; ++i) Sleep(5);
  ASSERT_TRUE(WorkerStarted);
  sim_->Clear();
  Show(vkd640::kCommPageType);
  EXPECT_FALSE(WorkerSlotBusy());
  EXPECT_EQ(Requests(), Names{"dev"});
  EXPECT_EQ(CurrentPageType, vkd640::kCommPageType);
}

}  // namespace
