// Registration in the VKD640 configurator against the simulated VKD640 on COM20 (address 1): PV
// and o read without an index, a four-column table without "Канал", the rows read back from the
// workbook by an independent reader.
#include "registration_fixture.h"

#include "sim_control.h"
#include "sim_requests.h"
#include "vkd640_config_file.h"
#include "vkd640_link_model.h"

namespace {

constexpr int kPort = 20;
constexpr int kAddress = 1;
constexpr int kPv = 1166, kO = 1167, kPv2 = 1168, kLuPv2 = 1169;
constexpr int kPvField = 1170, kOField = 1171;

using vkdtest::Row;

const vkdtest::ConfiguratorUnderTest kVkd640{L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021",
                                             VKD640_EXE};

ConfigFileImage DefaultImage() {
  vkd640::UseLinkModel();
  SetActiveConfigModel(vkd640::ConfigFileData);
  return BuildDefaultConfigImage();
}

class Vkd640Registration : public vkdtest::RegistrationProgram {
 protected:
  Vkd640Registration() : RegistrationProgram(kVkd640, L"VKD640v020021.cfg", L"VKD640") {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    sim_.Set("PV", "11.5");
    sim_.Set("o", "42.5");
    StartConnected(DefaultImage(), kPort, kAddress);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
    sim_.Set("PV", "25.0");
    sim_.Set("o", "100.0");
  }

  std::vector<std::pair<std::string, int>> Requests() {
    vkd640::UseLinkModel();
    std::vector<std::pair<std::string, int>> requests;
    for (const SimRequest& r : ReceivedRequests(sim_)) requests.push_back({r.NameWithReadIndex(), r.address});
    return requests;
  }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(kPort)};
};

TEST_F(Vkd640Registration, OffersPvAndOutputAndRecordsThemWithoutChannelColumn) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(FindWindowExW(dialog, nullptr, L"Button", L"Регистрация параметров PV, o"), nullptr);
  const std::pair<int, const wchar_t*> shown[] = {{kPv, L"PV"}, {kO, L"o"}};
  for (const auto& [box, text] : shown) {
    wchar_t label[16] = {};
    GetDlgItemTextW(dialog, box, label, 16);
    EXPECT_STREQ(label, text);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, box)));
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, kPv), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kO), BST_UNCHECKED);
  for (int hidden : {kPv2, kLuPv2, 1172, 1173}) EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, hidden))) << hidden;

  Check(dialog, kO, true);
  // One measurement of two values: the file's budget is the total + 1 rows, which a second cycle
  // oversteps once.
  ASSERT_TRUE(Record(dialog, 1, 1, 60));
  EXPECT_TRUE(boxTexts_.empty()) << boxTexts_[0];

  // Two cycles of PV then o, each without an index at the instrument's own address.
  const std::vector<std::pair<std::string, int>> expected = {
      {"PV", kAddress}, {"o", kAddress}, {"PV", kAddress}, {"o", kAddress}};
  EXPECT_EQ(Requests(), expected);

  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD640.xls"));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], Row({"# VKD640_оперативные_параметры"}));
  EXPECT_EQ(rows[1], Row({"Дата", "Время", "Параметр", "Значение"}));
  const Row values[] = {{"PV", "11.5"}, {"o", "42.5"}};
  for (size_t r = 2; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 4u);
    EXPECT_EQ(Row(rows[r].begin() + 2, rows[r].end()), values[(r - 2) % 2]);
  }
  wchar_t text[32] = {};
  GetDlgItemTextW(dialog, kPvField, text, 32);
  EXPECT_STREQ(text, L"11.5");
  GetDlgItemTextW(dialog, kOField, text, 32);
  EXPECT_STREQ(text, L"42.5");
}

// A sentinel of PV is no value: the dialog shows it, the table's value cell stays empty.
TEST_F(Vkd640Registration, ASentinelOfPvIsShownButNotRecordedAsValue) {
  sim_.Set("PV", "sentinel:FD");
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Record(dialog, 1, 1, 40));
  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD640.xls"));
  ASSERT_EQ(rows.size(), 4u);
  for (size_t r = 2; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 4u);
    EXPECT_EQ(rows[r][2], "PV");
    EXPECT_EQ(rows[r][3], "<empty>");
  }
  wchar_t text[32] = {};
  GetDlgItemTextW(dialog, kPvField, text, 32);
  EXPECT_STREQ(text, L"ош. на входе");
}

}  // namespace
