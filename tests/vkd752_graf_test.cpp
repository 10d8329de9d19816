// The GrAF page against the simulated VKD752 with the real chart library beside the program:
// the chart buttons, one chart window however often it is shown, the refresh only while it is on
// show; the point count's rule; the point frames with their indexes; the re-read after nOdE.
#include "shell/report/chart_hook.h"
#include "vkd752_page_fixture.h"

#include <string>

using namespace pagetest;

namespace {

const wchar_t kChartCaption[] = L"  VKD752  График ";

// The chart windows of this process: programs that other tests run beside this one show theirs
// under the same caption.
int ChartWindows() {
  int count = 0;
  EnumWindows(
      [](HWND window, LPARAM counter) -> BOOL {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        wchar_t caption[64] = L"";
        GetWindowTextW(window, caption, 64);
        if (processId == GetCurrentProcessId() && std::wstring(caption) == kChartCaption)
          ++*reinterpret_cast<int*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class GrafPageTest : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    KeyParamCache[vkd752::kInput2Function] = 1;
    KeyParamCache[vkd752::kFormula] = 3;
    CopyRecordText(WorkTable[vkd752::kGraphPointCount].value, "3");
    for (int k = 1; k <= 10; ++k) {
      CopyRecordText(WorkTable[180 + k].value, std::to_string(k * 10).c_str());
      CopyRecordText(WorkTable[190 + k].value, std::to_string(k).c_str());
    }
    sim_->Set("nOdE", "3");
    sim_->Set("X", 0, "10");
    sim_->Set("Y", 0, "1");
    sim_->Set("X", 1, "20");
    sim_->Set("Y", 1, "2");
    sim_->Clear();
  }
  void TearDown() override {
    PageTest::TearDown();
    FreeChartLibrary();
  }
  void Click(int id) { SendMessageW(page_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  bool Visible(int id) { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
  bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
};

TEST_F(GrafPageTest, ChartButtonsOneWindowAndRefreshOnlyWhileOnShow) {
  MakePage(IDD_GRAF_PAGE, vkd752::GrafPageDlgProc);
  ASSERT_TRUE(ChartBound());
  EXPECT_TRUE(Visible(IDC_GRAF_SHOW_CHART));
  EXPECT_TRUE(Visible(IDC_GRAF_PRINT_CHART));
  EXPECT_FALSE(Enabled(IDC_GRAF_PRINT_CHART));

  Click(IDC_GRAF_SHOW_CHART);
  PumpMessages();
  EXPECT_EQ(ChartWindows(), 1);
  ASSERT_TRUE(Chart.window);
  EXPECT_TRUE(ChartWindowVisible());
  EXPECT_TRUE(Enabled(IDC_GRAF_PRINT_CHART));
  EXPECT_EQ(ChartBlock().Header.PointCount, 3);
  EXPECT_EQ(ChartBlock().Points[2].X, 30.0);

  Click(IDC_GRAF_SHOW_CHART);
  PumpMessages();
  EXPECT_EQ(ChartWindows(), 1);

  // A read of Y3 while the chart is on show refreshes it; after closing it, it does not.
  sim_->Set("Y", 2, "77");
  Command(IDC_GRAF_Y3, ReadOrigin);
  EXPECT_EQ(ChartBlock().Points[2].Y, 77.0);
  SendMessageW(Chart.window, WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(ChartWindowVisible());
  sim_->Set("Y", 2, "66");
  Command(IDC_GRAF_Y3, ReadOrigin);
  EXPECT_EQ(ChartBlock().Points[2].Y, 77.0);
  EXPECT_EQ(Text(IDC_GRAF_Y3 + 1).substr(0, 2), L"66");  // the field took the read

  // A later visit finds the library bound and "Печать" usable.
  DestroyWindow(page_);
  MakePage(IDD_GRAF_PAGE, vkd752::GrafPageDlgProc);
  EXPECT_TRUE(Visible(IDC_GRAF_SHOW_CHART));
  EXPECT_TRUE(Enabled(IDC_GRAF_PRINT_CHART));

  // At exit the chart window goes before the library does.
  HWND window = Chart.window;
  FreeChartLibrary();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetModuleHandleW(L"Plotwin.dll"), nullptr);
}

TEST_F(GrafPageTest, PointsBeyondTheCountAreUnusableAndAWrongCountBecomesOne) {
  MakePage(IDD_GRAF_PAGE, vkd752::GrafPageDlgProc);
  EXPECT_TRUE(Enabled(IDC_GRAF_X3));
  EXPECT_TRUE(Enabled(IDC_GRAF_Y3 + 1));
  EXPECT_FALSE(Enabled(IDC_GRAF_X4));
  EXPECT_FALSE(Enabled(IDC_GRAF_Y10 + 1));

  // The field procedure judges the field that has the focus: the page's window is active.
  HWND field = Item(IDC_GRAF_NODE_FIELD);
  ShowWindow(container_, SW_SHOW);
  SetForegroundWindow(container_);
  PumpMessages();
  SetFocus(field);
  ASSERT_EQ(GetFocus(), field);
  SetText(IDC_GRAF_NODE_FIELD, L"12");
  SendMessageW(field, WM_KEYUP, '2', 0);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0], L"Параметр nOdE может принимать значения только 1 ... 10  ");
  EXPECT_EQ(Text(IDC_GRAF_NODE_FIELD), L"1");
  EXPECT_STREQ(WorkTable[vkd752::kGraphPointCount].value, "1");
  EXPECT_TRUE(Enabled(IDC_GRAF_X1));
  EXPECT_FALSE(Enabled(IDC_GRAF_X2));
}

TEST_F(GrafPageTest, PointFramesCarryThePointIndexAndAWrittenCountRereadsThePoints) {
  MakePage(IDD_GRAF_PAGE, vkd752::GrafPageDlgProc);
  Command(IDC_GRAF_X7, ReadOrigin);
  Command(IDC_GRAF_Y7, ReadOrigin);
  Command(IDC_GRAF_NODE, ReadOrigin);
  std::vector<std::string> reads;
  for (const SimRequest& request : ReceivedRequests(*sim_))
    if (request.name != "Attr") reads.push_back(request.NameWithReadIndex());
  EXPECT_EQ(reads, (Names{"X:6", "Y:6", "nOdE"}));

  AutoReadMode = 1;
  sim_->Clear();
  SetText(IDC_GRAF_NODE_FIELD, L"2");
  CopyRecordText(ReferenceTable[vkd752::kGraphPointCount].value, "3");
  Command(IDC_GRAF_NODE, WriteOrigin);
  ServeUntilTheWorkerEnds();
  reads.clear();
  for (const SimRequest& request : ReceivedRequests(*sim_))
    if (request.name != "Attr") reads.push_back(request.read ? request.NameWithReadIndex() : request.name + "=");
  EXPECT_EQ(reads, (Names{"nOdE=", "X:0", "Y:0", "X:1", "Y:1"}));
  EXPECT_TRUE(Enabled(IDC_GRAF_NODE));
  EXPECT_TRUE(Enabled(IDC_GRAF_X2));
  EXPECT_FALSE(Enabled(IDC_GRAF_X3));
}

// A column's list speaks for its ten points: a pick goes into every point's edit attribute and
// to the instrument once, with the first point's index.
TEST_F(GrafPageTest, AColumnListSetsTheEditAttributeOfAllTenPoints) {
  MakePage(IDD_GRAF_PAGE, vkd752::GrafPageDlgProc);
  for (int record = 181; record <= 200; ++record) CopyRecordText(WorkTable[record].edit, "1");
  Select(IDC_GRAF_X_EDIT_ATTR, 0);
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(IDC_GRAF_X_EDIT_ATTR, CBN_SELENDOK),
               reinterpret_cast<LPARAM>(Item(IDC_GRAF_X_EDIT_ATTR)));
  for (int record = 181; record <= 190; ++record) EXPECT_STREQ(WorkTable[record].edit, "0") << record;
  for (int record = 191; record <= 200; ++record) EXPECT_STREQ(WorkTable[record].edit, "1") << record;
  const std::vector<SimRequest> requests = ReceivedRequests(*sim_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].name, "Attr");
}

}  // namespace
