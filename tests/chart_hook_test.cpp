// The chart hook against the chart library's stand-in: the 352-byte block field by field, the
// order of the three exports, the point colours, the decimal comma, a point count outside 1...10,
// the hint switch; and the loading of "Plotwin.dll" by the program's own folder only.
#include <windows.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "chart_double/chart_double.h"
#include "link/link_state.h"
#include "shell/report/chart_hook.h"
#include "shell/app/mode_flags.h"
#include "vkd752_link_model.h"
#include "vkd752_pages.h"

namespace {

ChartDoubleLog* Bound() {
  if (!BindChartLibrary(CHART_DOUBLE_DLL)) return nullptr;
  using Calls = ChartDoubleLog* (*)();
  // The step through void* avoids the compiler warning about casting between unlike function
  // pointer types.
  auto calls = reinterpret_cast<Calls>(reinterpret_cast<void*>(GetProcAddress(Chart.library, "ChartDoubleCalls")));
  return calls ? calls() : nullptr;
}

// Copies the bytes out because the block is a plain byte array with no alignment promised for
// wider types. The offset is not checked: it must leave four bytes inside the block.
int32_t Int32At(const unsigned char* block, size_t offset) {
  int32_t value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}
double DoubleAt(const unsigned char* block, size_t offset) {
  double value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

// k runs from 1 to 10: X texts sit in rows 181 to 190, Y texts in 191 to 200. With k = 0 the Y
// would land in row 190, which is the X of point 10.
void SetPoint(int k, const char* x, const char* y, uint32_t xColour, uint32_t yColour) {
  CopyRecordText(WorkTable[180 + k].value, x);
  CopyRecordText(WorkTable[190 + k].value, y);
  ParamInfoTable[180 + k].valueColour = xColour;
  ParamInfoTable[190 + k].valueColour = yColour;
}

class ChartHookTest : public ::testing::Test {
protected:
  void SetUp() override {
    vkd752::UseLinkModel();
    log_ = Bound();
    ASSERT_NE(log_, nullptr);
    // The log is a static of the DLL, so counts are zeroed before each test. The zeroed last byte
    // of the text also terminates a caption that fills the other 255.
    std::memset(log_, 0, sizeof(*log_));
    CopyRecordText(WorkTable[9].value, "2");   // dP
    CopyRecordText(WorkTable[25].value, "4");  // nOdE
    // The tables are global; resetting all ten points keeps one test's values out of the next.
    for (int k = 1; k <= 10; ++k) SetPoint(k, "0", "0", PlainColour, PlainColour);
  }
  void TearDown() override { FreeChartLibrary(); }
  ChartDoubleLog* log_ = nullptr;
};

TEST_F(ChartHookTest, BlockFieldByFieldAfterTheCaption) {
  SetPoint(1, "-10", "2.5", ReadColour, ReadColour);
  SetPoint(2, "12,5", "-1,25", ReadColour, ReadColour);  // decimal commas
  SetPoint(3, "30", "7", ReadColour, ChangedColour);    // Y edited after the read
  SetPoint(10, "99.9", "-0.001", WrittenColour, WrittenColour);
  EXPECT_EQ(ShowChartData(nullptr, vkd752::SetpointCorrectionChart), 1);

  ASSERT_EQ(log_->callCount, 2);
  EXPECT_EQ(log_->calls[0], 1);
  EXPECT_EQ(log_->calls[1], 2);
  EXPECT_STREQ(log_->text, "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea _ \xc3\xf0\xe0\xf4\xe8\xea "
                           "\xea\xee\xf0\xf0\xe5\xea\xf6\xe8\xe8");  // "  VKD752  График _ График коррекции уставки"

  const unsigned char* b = log_->block;
  EXPECT_EQ(DoubleAt(b, 0), -DBL_MAX);
  EXPECT_EQ(DoubleAt(b, 8), -DBL_MAX);
  // Little-endian bytes of -DBL_MAX, pinning the exact bit pattern as well as the value.
  const unsigned char sentinel[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xFF};
  EXPECT_EQ(std::memcmp(b, sentinel, 8), 0);
  EXPECT_EQ(Int32At(b, 16), 2);         // Decimals from dP
  EXPECT_EQ(Int32At(b, 20), 0);         // SortFlag
  EXPECT_EQ(Int32At(b, 24), 0xFFFFFF);  // HeaderColour
  EXPECT_EQ(Int32At(b, 28), 4);         // PointCount from nOdE
  struct Expected {
    double x, y;
    int32_t colour;
  };
  // All ten points are expected although the count is 4, so point 10 still carries its values.
  // Point 3, whose X and Y colours differ, is expected in 0xC0C0C0.
  const Expected points[10] = {{-10, 2.5, ReadColour},  {12.5, -1.25, ReadColour}, {30, 7, 0xC0C0C0},
                               {0, 0, PlainColour},     {0, 0, PlainColour},       {0, 0, PlainColour},
                               {0, 0, PlainColour},     {0, 0, PlainColour},       {0, 0, PlainColour},
                               {99.9, -0.001, WrittenColour}};
  for (int i = 0; i < 10; ++i) {
    // A 32-byte header precedes ten 32-byte points: the first starts at 32, the last at 320 and
    // ends at 352, the block's size.
    const size_t at = 32 * (i + 1);
    SCOPED_TRACE(i + 1);
    EXPECT_DOUBLE_EQ(DoubleAt(b, at), points[i].x);
    EXPECT_DOUBLE_EQ(DoubleAt(b, at + 8), points[i].y);
    EXPECT_EQ(Int32At(b, at + 16), 1);  // Reserved1
    EXPECT_EQ(Int32At(b, at + 20), i + 1);  // PointIndex
    EXPECT_EQ(Int32At(b, at + 24), points[i].colour);
    EXPECT_EQ(Int32At(b, at + 28), 0);  // Reserved2
  }
  // The decimal comma of a Float24 point stays a point in the working table.
  EXPECT_STREQ(WorkTable[182].value, "12.5");
  EXPECT_STREQ(WorkTable[192].value, "-1.25");
}

TEST_F(ChartHookTest, CountsAndDecimalsPassedAsTheTextsSay) {
  const struct {
    const char* count;
    const char* decimals;
    // Counts 12 and 0 pass through unclamped; a text that is no number, or an empty one, gives 0.
    int32_t pointCount, decimalPlaces;
  } cases[] = {{"12", "1", 12, 1}, {"0", "3", 0, 3}, {"x", "", 0, 0}, {"10", "7", 10, 7}};
  for (const auto& c : cases) {
    CopyRecordText(WorkTable[25].value, c.count);
    CopyRecordText(WorkTable[9].value, c.decimals);
    ShowChartData(nullptr, vkd752::SetpointCorrectionChart);
    EXPECT_EQ(Int32At(log_->block, 28), c.pointCount) << c.count;
    EXPECT_EQ(Int32At(log_->block, 16), c.decimalPlaces) << c.decimals;
  }
}

TEST_F(ChartHookTest, HintSwitchReachesTheChartOnlyWhenBound) {
  HintsEnabled = 1;
  ApplyHintsToChart();
  HintsEnabled = 0;
  ApplyHintsToChart();
  ASSERT_EQ(log_->commandCount, 2);
  EXPECT_EQ(log_->commands[0], 40);
  EXPECT_EQ(log_->commands[1], -41);
  // A chart window that is not on show is not refreshed.
  RefreshVisibleChart(nullptr, vkd752::SetpointCorrectionChart);
  // The two hint commands are counted here too, so a total still at 2 means the refresh called no
  // export.
  EXPECT_EQ(log_->callCount, 2);
  // From here log_ must not be read, since its module may be unloaded. TearDown frees the library
  // a second time.
  FreeChartLibrary();
  EXPECT_FALSE(ChartBound());
  ApplyHintsToChart();  // nothing bound: nothing called, nothing fails
}

TEST(ChartLibraryLoad, OnlyTheProgramsOwnFolderIsSearched) {
  // A "Plotwin.dll" in the current directory is never taken.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"chart_hook_cwd";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring planted = folder + L"\\Plotwin.dll";
  // FALSE lets the copy replace a file left by an earlier run.
  ASSERT_TRUE(CopyFileW(CHART_DOUBLE_DLL, planted.c_str(), FALSE));
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(folder.c_str());
  const bool loaded = LoadChartLibrary();
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring ownFolder(own);
  // Keeps the trailing backslash: "C:\a\t.exe" becomes "C:\a\".
  ownFolder.resize(ownFolder.find_last_of(L'\\') + 1);
  // Loading must succeed exactly when the DLL lies beside the test program, so the test holds on
  // machines with or without it.
  const bool besideProgram = GetFileAttributesW((ownFolder + L"Plotwin.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(loaded, besideProgram);
  if (loaded) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(Chart.library, path, MAX_PATH);
    EXPECT_EQ(lstrcmpiW(path, (ownFolder + L"Plotwin.dll").c_str()), 0);
    // The planted copy exports this name, so finding it would mean the wrong file was loaded.
    EXPECT_EQ(GetProcAddress(Chart.library, "ChartDoubleCalls"), nullptr);
  }
  // Order matters: Windows refuses to delete a DLL that is still loaded, or to remove a folder
  // that is a process's current directory.
  FreeChartLibrary();
  SetCurrentDirectoryW(previous);
  DeleteFileW(planted.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
