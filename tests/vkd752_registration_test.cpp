// Registration to a spreadsheet in the VKD752 configurator against the simulated VKD752 on
// COM15: the rows read back from the workbook by an independent reader, the requests and pauses
// on the line, failed samples, the split into numbered files and a page command parked while
// registration runs.
#include "registration_fixture.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "bench_env.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd752_config_file.h"
#include "vkd752_link_model.h"
#include "vkd752_under_test.h"
#include "workbook_odbc.h"

namespace {

constexpr int kPort = 15;
constexpr int kAddress = 1;
constexpr int kPv1 = 1166, kLuPv = 1167, kPv2 = 1168, kO = 1169;

using vkdtest::Row;

ConfigFileImage DefaultImage() {
  vkd752::UseLinkModel();
  SetActiveConfigModel(vkd752::ConfigFileData);
  return BuildDefaultConfigImage();
}

// A request as the line saw it: the parameter, the address it went to, whether it read.
struct LineRequest {
  std::string name;
  int address;
  bool read;
  bool indexed;
  double t;
  bool operator==(const LineRequest& o) const {
    return name == o.name && address == o.address && read == o.read && indexed == o.indexed;
  }
};
std::ostream& operator<<(std::ostream& out, const LineRequest& r) {
  return out << (r.read ? "read " : "write ") << r.name << (r.indexed ? ":i" : "") << "@" << r.address;
}

class Vkd752Registration : public vkdtest::RegistrationProgram {
 protected:
  Vkd752Registration() : RegistrationProgram(kVkd752UnderTest, L"VKD752v020025.cfg", L"VKD752") {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    // The benchmark records all four channels: "o" exists with analog outputs only.
    sim_.Set("tdev", Benchmarking() ? "1" : "0");
    sim_.Set("PV", 0, "12.5");
    sim_.Set("PV", 1, "-3.5");
    sim_.Set("LuPV", 0, "40.0");
    sim_.Set("SP", "30.0");
    StartConnected(DefaultImage(), kPort, kAddress);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  static bool Benchmarking() { return !vkdtest::BenchEnv("VKD_BENCH_SAMPLES").empty(); }

  // CPU time of the program so far, in ms.
  double ProgramCpuMs() const {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process_.hProcess, &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
  }

  std::vector<LineRequest> Requests() {
    vkd752::UseLinkModel();
    std::vector<LineRequest> requests;
    std::vector<vkdtest::SimLogEntry> frames = sim_.Frames();
    size_t i = 0;
    for (const SimRequest& r : ReceivedRequests(sim_)) {
      while (i < frames.size() && frames[i].dir != "rx") ++i;
      const double t = i < frames.size() ? frames[i++].t : 0;
      requests.push_back({r.name, r.address, r.read, r.read && r.dataLength == 2, t});
    }
    return requests;
  }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(kPort)};
};

const std::regex kDate(R"([1-9]\d?\.[1-9]\d?\.\d{4})");
const std::regex kTime(R"((1?\d|2[0-3]):[1-5]?\d:[1-5]?\d)");

TEST_F(Vkd752Registration, RecordsTheCheckedChannelsInCycleOrderWithThePausesBetweenCycles) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  // Key outputs (tdev 0): no output value to record.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kO)));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kPv1), BST_CHECKED);
  Check(dialog, kPv2, true);
  Check(dialog, kLuPv, true);
  ASSERT_TRUE(Record(dialog, 1, 1, 40));
  EXPECT_TRUE(boxTexts_.empty()) << boxTexts_[0];

  // One measurement of three channels: the budget of the file is the total + 1 rows, which a
  // second cycle of three channels oversteps once.
  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD752.xls"));
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], Row({"# VKD752_оперативные_параметры"}));
  EXPECT_EQ(rows[1], Row({"Дата", "Время", "Параметр", "Канал", "Значение"}));
  const Row expected[] = {{"PV1", "1-ый", "12.5"}, {"PV2", "2-ой", "-3.5"}, {"LuPV", " ", "40.0"}};
  for (size_t r = 2; r < rows.size(); ++r) {
    const Row& row = rows[r];
    ASSERT_EQ(row.size(), 5u);
    EXPECT_TRUE(std::regex_match(row[0], kDate)) << row[0];
    EXPECT_TRUE(std::regex_match(row[1], kTime)) << row[1];
    EXPECT_EQ(Row(row.begin() + 2, row.end()), expected[(r - 2) % 3]) << "row " << r;
    EXPECT_EQ(row[0] + " " + row[1], rows[2 + (r - 2) / 3 * 3][0] + " " + rows[2 + (r - 2) / 3 * 3][1])
        << "one clock reading per cycle";
  }

  const std::vector<LineRequest> requests = Requests();
  const std::vector<LineRequest> cycle = {{"PV", 1, true, false, 0}, {"PV", 2, true, false, 0},
                                          {"LuPV", 1, true, false, 0}};
  std::vector<LineRequest> both = cycle;
  both.insert(both.end(), cycle.begin(), cycle.end());
  ASSERT_EQ(requests, both);
  // Between the cycles the interval less 56 ms per channel; inside a cycle no such pause: each
  // gap there is shorter than the one that holds the pause, however slow the machine.
  const double between = requests[3].t - requests[2].t;
  EXPECT_GT(between, 1000 - 3 * 56 - 20);
  EXPECT_LT(requests[1].t - requests[0].t, between);
  EXPECT_LT(requests[2].t - requests[1].t, between);
}

TEST_F(Vkd752Registration, FailedSamplesLeaveTheValueCellEmpty) {
  sim_.Set("PV", 1, "sentinel:F0");
  sim_.Fault("silent-param LuPV");
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  Check(dialog, kPv2, true);
  Check(dialog, kLuPv, true);
  // The link's question after the unanswered LuPV is answered "Yes": registration goes on.
  ASSERT_TRUE(Record(dialog, 1, 1, 90, IDYES));
  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD752.xls"));
  ASSERT_EQ(rows.size(), 8u);
  for (size_t r = 2; r < rows.size(); r += 3) {
    EXPECT_EQ(rows[r][4], "12.5");
    EXPECT_EQ(rows[r + 1][2], "PV2");
    EXPECT_EQ(rows[r + 1][4], "<empty>") << "a sentinel is no value";
    EXPECT_EQ(rows[r + 2][2], "LuPV");
    EXPECT_EQ(rows[r + 2][4], "<empty>") << "no answer is no value, never 0";
  }
  wchar_t shown[32] = {};
  GetDlgItemTextW(dialog, 1171, shown, 32);
  EXPECT_STREQ(shown, L"ош. связь");
}

// A workbook that already holds the rows of a recording sends the next one into the numbered
// file after it.
TEST_F(Vkd752Registration, AFullWorkbookSendsTheRecordingToTheNextNumberedFile) {
  const std::wstring first = InLoaderFolder(L"VKD752.xls");
  {
    // Two rows written by another program through the same driver.
    vkdtest::WorkbookOdbc writer;
    ASSERT_TRUE(SQL_SUCCEEDED(writer.Connect(first)));
    for (const wchar_t* sql :
         {L"CREATE TABLE [VKD752_оперативные_параметры] ( Дата char(16), Время char(16), Параметр char(16), "
          L"Канал char(16), Значение float )",
          L"INSERT INTO [VKD752_оперативные_параметры] VALUES ('1.1.2026', '0:0:0', 'PV1', 'x', 1)",
          L"INSERT INTO [VKD752_оперативные_параметры] VALUES ('1.1.2026', '0:0:1', 'PV1', 'x', 2)"})
      ASSERT_EQ(SQL_SUCCESS, writer.Exec(sql));
  }
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Record(dialog, 1, 1, 40));

  EXPECT_EQ(vkdtest::ReadWorkbook(first).size(), 4u) << "the full workbook is left as it was";
  const std::vector<Row> next = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD752_1.xls"));
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[1], Row({"Дата", "Время", "Параметр", "Канал", "Значение"}));
  EXPECT_EQ(Row(next[2].begin() + 2, next[2].end()), Row({"PV1", "1-ый", "12.5"}));
  EXPECT_EQ(Row(next[3].begin() + 2, next[3].end()), Row({"PV1", "1-ый", "12.5"}));
}

// A page command while registration runs waits for the end of the cycle; clicked twice, it
// still runs once.
TEST_F(Vkd752Registration, APageCommandParkedDuringRegistrationRunsOnceBetweenCycles) {
  HWND field = vkdtest::FindDescendant(window_, 1154);  // SP on the LvoP page
  ASSERT_NE(field, nullptr);
  HWND page = GetParent(field);
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  Check(dialog, kPv2, true);
  SetDlgItemInt(dialog, 1160, 3, FALSE);
  SetDlgItemInt(dialog, 1162, 1, FALSE);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForTitle(dialog, L"  VKD752 Измерение 1", 20));
  SetWindowTextW(field, L"31.5");
  // As auto-write sends it when the field loses the focus; then once more.
  SendMessageW(page, WM_COMMAND, 1153, 2);
  SendMessageW(page, WM_COMMAND, 1153, 2);
  ASSERT_TRUE(WaitForTitle(dialog, L"  VKD752 Измерения завершены", 40));

  const std::vector<LineRequest> requests = Requests();
  int writes = 0;
  for (size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].name != "SP" || requests[i].read) continue;
    ++writes;
    size_t before = i;  // the request before the command's own (the attribute read first)
    while (before > 0 && requests[before - 1].name == "Attr") --before;
    ASSERT_GT(before, 0u);
    EXPECT_EQ(requests[before - 1], (LineRequest{"PV", 2, true, false, 0})) << "after the last channel of a cycle";
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(sim_.Get("SP"), "31.5");
}

// scripts/bench-registration.sh: all four channels at the shortest interval, the samples
// achieved against it, the time a row takes between two reads, and the program's CPU use over
// the run and while it waits between samples.
TEST_F(Vkd752Registration, DISABLED_Bench) {
  const int count = std::max(2, std::atoi(vkdtest::BenchEnv("VKD_BENCH_SAMPLES").c_str()));
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  for (int box : {kPv2, kLuPv, kO}) Check(dialog, box, true);
  const double cpuBefore = ProgramCpuMs();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Record(dialog, count, 1, count * 3 + 30));
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpuMs = ProgramCpuMs() - cpuBefore;
  const std::vector<LineRequest> requests = Requests();
  ASSERT_GE(requests.size(), 8u);
  const size_t cycles = requests.size() / 4;
  const double spanMs = requests[(cycles - 1) * 4].t - requests[0].t;
  std::vector<double> inCycle;
  for (size_t i = 0; i + 1 < requests.size(); ++i)
    if ((i + 1) % 4 != 0) inCycle.push_back(requests[i + 1].t - requests[i].t);
  std::sort(inCycle.begin(), inCycle.end());

  // The program between two samples of a long interval.
  ASSERT_TRUE(WaitForTitle(dialog, L"  VKD752 Измерения завершены", 1));
  SetDlgItemInt(dialog, 1160, 3, FALSE);
  SetDlgItemInt(dialog, 1162, 6, FALSE);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForTitle(dialog, L"  VKD752 Измерение 1", 20));
  Sleep(1000);
  const double idleBefore = ProgramCpuMs();
  Sleep(3000);
  const double idleCpuMs = ProgramCpuMs() - idleBefore;
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  std::printf("bench cycles=%zu channels=4 interval_ms=1000 cycle_period_ms=%.1f samples_per_s=%.2f "
              "target_per_s=4.00 row_gap_median_ms=%.1f cpu_run_percent=%.1f cpu_waiting_percent=%.2f wall_ms=%.0f\n",
              cycles, spanMs / double(cycles - 1), 4.0 * double(cycles - 1) * 1000.0 / spanMs,
              inCycle[inCycle.size() / 2], 100.0 * cpuMs / wallMs, 100.0 * idleCpuMs / 3000.0, wallMs);
}

}  // namespace
