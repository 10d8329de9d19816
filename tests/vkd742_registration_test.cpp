// Registration in the VKD742 configurator against the simulated VKD742 on COM11 (base address
// 20): the value of channel 2 read at the base address + 1 without an index, the rows read back
// from the workbook by an independent reader. Against the one at the last 11-bit address (COM18),
// where channel 2 has no address: the recording's line for the frame it cannot form reaches the
// transfer error log that a read all running beside it shows.
#include <cstddef>
#include <string>

#include "link/link_state.h"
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

// The program started connected to the simulated VKD742 on COM `port` at `address`.
class Vkd742RegistrationAt : public vkdtest::RegistrationProgram {
 protected:
  Vkd742RegistrationAt(int port, int address, AddressLengthCode length)
      : RegistrationProgram(kVkd742, L"VKD742v020020.cfg", L"VKD742"),
        port_(port), address_(address), length_(length), sim_(vkdtest::SimControlPort(port)) {}

  void SetUp() override {
    ASSERT_TRUE(loader_.Create());
    sim_.Fault("clear");
    for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1", "PV:0 11.5", "PV:1 22.5", "LuPV:1 7.5"})
      sim_.Command(std::string("set ") + reset);
    sim_.Set("dev", "\xC2\xCA\xC4" "742");
    ConfigFileImage image = DefaultImage();
    std::memcpy(image.data() + offsetof(NetworkSettings, addressLength), &length_, sizeof(length_));
    StartConnected(image, port_, address_);
    WaitForQuietLine(sim_);
  }
  void TearDown() override {
    ConfiguratorProcessTest::TearDown();
    sim_.Fault("clear");
  }

  const int port_, address_;
  const int32_t length_;
  vkdtest::SimControl sim_;
};

class Vkd742Registration : public Vkd742RegistrationAt {
 protected:
  Vkd742Registration() : Vkd742RegistrationAt(kPort, kBase, Address8Bit) {}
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

// The one at the last 11-bit address: channel 2's frames cannot be formed there.
class Vkd742RegistrationAtTheLastAddress : public Vkd742RegistrationAt {
 protected:
  Vkd742RegistrationAtTheLastAddress() : Vkd742RegistrationAt(18, 2047, Address11Bit) {}

  // The progress dialog of a bulk run, by its log field.
  HWND ProgressDialog() const {
    return vkdtest::FindTopWindowWhere(process_.dwProcessId,
                                       [](HWND window) { return GetDlgItem(window, kProgressLog) != nullptr; });
  }

  static constexpr int kProgressLog = 1158;
};

// A recording of PV2 beside a read all that the silent instrument makes longer than the
// recording's wait for the bus: the recording goes ahead, and the line of the frame it cannot
// form is in the log the read all shows, among the read all's own lines.
TEST_F(Vkd742RegistrationAtTheLastAddress, AFrameItCannotFormIsLoggedInTheRunBesideIt) {
  const std::string frameLine = "ошибка при формировании параметра PV 2";
  HWND dialog = OpenRegistration();
  ASSERT_NE(dialog, nullptr);
  Check(dialog, kPv1, false);
  Check(dialog, kPv2, true);
  SetDlgItemInt(dialog, 1160, 100, FALSE);
  SetDlgItemInt(dialog, 1162, 5, FALSE);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  const auto first = vkdtest::AnswerForeignBox("VKD742 Регистрация", IDOK, std::chrono::seconds(20), process_.dwProcessId);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text.find(frameLine), 0u) << first->text;

  // "Считать все" while the recording waits out its interval; nothing answers it.
  sim_.Fault("silent");
  PostMessageW(window_, WM_COMMAND, 117, 0);
  HWND progress = nullptr;
  for (int i = 0; i < 200 && !progress; ++i, Sleep(50)) progress = ProgressDialog();
  ASSERT_NE(progress, nullptr);
  HWND log = GetDlgItem(progress, kProgressLog);
  const auto shownLog = [log] {
    wchar_t text[4096] = {};
    SendMessageW(log, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));  // the field's own text
    return vkdtest::WideToUtf8(text);
  };
  // Watched until the run has logged a failure of its own after the recording's box came up
  // (the line goes into the log before its box shows) or the line is there. A box that comes up
  // before the run has shown its log may precede the run's start, which empties the log.
  std::string shown;
  size_t shownAtBox = std::string::npos;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (shown.find(frameLine) == std::string::npos && std::chrono::steady_clock::now() < end) {
    // The link's question after five unanswered requests: go on; the recording's box: OK.
    if (auto box = vkdtest::AnswerForeignBox("", IDYES, std::chrono::milliseconds(10), process_.dwProcessId)) {
      boxTexts_.push_back(box->text);
      if (box->text.find(frameLine) == 0 && !shownLog().empty()) shownAtBox = shownLog().size();
    }
    shown = shownLog();
    if (shownAtBox != std::string::npos && shown.size() > shownAtBox) break;
    Sleep(100);
  }
  std::string boxes;
  for (const std::string& box : boxTexts_) boxes += "\n[" + box + "]";
  EXPECT_NE(shown.find(frameLine), std::string::npos) << shown << "\nboxes:" << boxes;
  EXPECT_NE(shown.find("ошибка при чтении"), std::string::npos) << shown;  // the run's own failures

  PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
  sim_.Fault("clear");
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

}  // namespace
