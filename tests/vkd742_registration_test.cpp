// Registration in the VKD742 configurator against the simulated VKD742 on COM11 (base address
// 20): the value of channel 2 read at the base address + 1 without an index, the rows read back
// from the workbook by an independent reader.
#include "registration_fixture.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd742_config_file.h"
#include "vkd742_link_model.h"

namespace {

constexpr int kPort = 11;
constexpr int kBase = 20;
constexpr int kPv1 = 1166, kLuPv1 = 1167, kPv2 = 1168, kLuPv2 = 1169;

using vkdtest::Row;

const vkdtest::ConfiguratorUnderTest kVkd742{L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020", VKD7XX_EXE};

ConfigFileImage DefaultImage() {
  vkd742::UseLinkModel();
  SetActiveConfigModel(vkd742::ConfigFileData);
  return BuildDefaultConfigImage();
}

class Vkd742Registration : public vkdtest::RegistrationProgram {
 protected:
  Vkd742Registration() : RegistrationProgram(kVkd742, L"VKD742v020020.cfg", L"VKD742") {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1", "PV:0 11.5", "PV:1 22.5", "LuPV:1 7.5"})
      sim_.Command(std::string("set ") + reset);
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
    StartConnected(DefaultImage(), kPort, kBase);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  vkdtest::SimControl sim_{vkdtest::SimControlPort(kPort)};
};

TEST_F(Vkd742Registration, RecordsTheSecondChannelAtTheNextAddressWithoutIndex) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  const std::pair<int, const wchar_t*> boxes[] = {{kPv1, L"PV1"}, {kLuPv1, L"LuPV1"}, {kPv2, L"PV2"}, {kLuPv2, L"LuPV2"}};
  for (const auto& [box, text] : boxes) {
    wchar_t shown[16] = {};
    GetDlgItemTextW(dialog, box, shown, 16);
    EXPECT_STREQ(shown, text);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, box)));
  }
  Check(dialog, kPv1, false);
  Check(dialog, kPv2, true);
  ASSERT_TRUE(Record(dialog, 1, 1, 40));
  EXPECT_TRUE(boxTexts_.empty()) << boxTexts_[0];

  vkd742::UseLinkModel();
  std::vector<std::pair<std::string, int>> requests;
  for (const SimRequest& r : ReceivedRequests(sim_)) requests.push_back({r.NameWithReadIndex(), r.address});
  const std::vector<std::pair<std::string, int>> expected = {{"PV", kBase + 1}, {"PV", kBase + 1}};
  EXPECT_EQ(requests, expected);

  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD742.xls"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], Row({"# VKD742_оперативные_параметры"}));
  EXPECT_EQ(rows[1], Row({"Дата", "Время", "Параметр", "Канал", "Значение"}));
  for (size_t r = 2; r < 4; ++r) {
    ASSERT_EQ(rows[r].size(), 5u);
    EXPECT_EQ(Row(rows[r].begin() + 2, rows[r].end()), Row({"PV2", "2-ой", "22.5"}));
  }
}

TEST_F(Vkd742Registration, RecordsAllFourValuesInTableOrder) {
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  for (int box : {kLuPv1, kPv2, kLuPv2}) Check(dialog, box, true);
  ASSERT_TRUE(Record(dialog, 1, 1, 40));
  const std::vector<Row> rows = vkdtest::ReadWorkbook(InLoaderFolder(L"VKD742.xls"));
  ASSERT_EQ(rows.size(), 10u);
  const Row names[] = {{"PV1", "1-ый"}, {"LuPV1", "1-ый"}, {"PV2", "2-ой"}, {"LuPV2", "2-ой"}};
  for (size_t r = 2; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 5u);
    EXPECT_EQ(Row(rows[r].begin() + 2, rows[r].begin() + 4), names[(r - 2) % 4]);
  }
  EXPECT_EQ(rows[2][4], "11.5");
  EXPECT_EQ(rows[4][4], "22.5");
  EXPECT_EQ(rows[5][4], "7.5");
}

}  // namespace
