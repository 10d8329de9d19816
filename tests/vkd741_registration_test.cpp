// Registration in the VKD741 configurator against the simulated VKD741 on COM25 (address 5):
// PV alone, read without an index, the rows read back from the workbook by an independent reader.
#include "registration_fixture.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd741_config_file.h"
#include "vkd741_link_model.h"

namespace {

constexpr int kPort = 25;
constexpr int kAddress = 5;

using vkdtest::Row;

const vkdtest::ConfiguratorUnderTest kVkd741{L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024",
                                             VKD7XX_EXE};

ConfigFileImage DefaultImage() {
  vkd741::UseLinkModel();
  SetActiveConfigModel(vkd741::ConfigFileData);
  return BuildDefaultConfigImage();
}

class Vkd741Registration : public vkdtest::RegistrationProgram {
 protected:
  Vkd741Registration() : RegistrationProgram(kVkd741, L"VKD741v020024.cfg", L"VKD741") {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    sim_.Command("set PV:0 11.5");
    StartConnected(DefaultImage(), kPort, kAddress);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(kPort)};
};

// Only PV is offered, and checked; the other three boxes, their fields and both up-down controls
// (count 1161, interval 1163) stay hidden. Each cycle reads PV without an index and adds one row
// of channel "1-ый".
TEST_F(Vkd741Registration, RegistersPvAloneOneRowPerCycle) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  wchar_t shown[16] = {};
  GetDlgItemTextW(dialog, 1166, shown, 16);
  EXPECT_STREQ(shown, L"PV");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1166)));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1166), static_cast<UINT>(BST_CHECKED));
  for (int box : {1167, 1168, 1169}) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, box))) << box;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, box + 4))) << box + 4;
    EXPECT_EQ(IsDlgButtonChecked(dialog, box), static_cast<UINT>(BST_UNCHECKED)) << box;
  }
  for (int upDown : {1161, 1163}) {
    ASSERT_NE(GetDlgItem(dialog, upDown), nullptr) << upDown;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, upDown))) << upDown;
  }
  ASSERT_TRUE(Record(dialog, 1, 1, 40));
  EXPECT_TRUE(boxTexts_.empty()) << boxTexts_[0];

  vkd741::UseLinkModel();
  std::vector<std::pair<std::string, int>> requests;
  for (const SimRequest& r : ReceivedRequests(sim_)) requests.push_back({r.NameWithReadIndex(), r.address});
  const std::vector<std::pair<std::string, int>> expected = {{"PV", kAddress}, {"PV", kAddress}};
  EXPECT_EQ(requests, expected);

  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD741.xls"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], Row({"# VKD741_оперативные_параметры"}));
  EXPECT_EQ(rows[1], Row({"Дата", "Время", "Параметр", "Канал", "Значение"}));
  for (size_t r = 2; r < 4; ++r) {
    ASSERT_EQ(rows[r].size(), 5u);
    EXPECT_EQ(Row(rows[r].begin() + 2, rows[r].end()), Row({"PV", "1-ый", "11.5"}));
  }
}

}  // namespace
