// Bulk runs of the configurators under the progress dialog (the VKD742 family's VKD742, VKD741,
// VKD740, and the VKD640) against a simulated instrument: the link and the tables a run starts from, the run
// watched (bulk_dialog_watch.h), and the requests the instrument saw written as tokens.
//
// Tokens: "SP:0" a read at index 0, "=SP:0" its write, "@SP:0" / "=@SP:0" its edit attribute,
// "r-L+1" at the base address + 1 without index, "rESt" without index.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_env.h"
#include "bulk_dialog_watch.h"
#include "link/frame_codec.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "link/transaction_state.h"
#include "shell/bulk/bulk_model.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/shell_link_host.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "sim_control.h"
#include "sim_requests.h"

namespace familybulk {

// The parameters the family addresses by index (input or channel).
inline const std::set<std::string> kIndexed = {"SP",  "in.t", "dPt", "iLU", "dP",  "in.L", "in.H", "Sqr",
                                               "SH",  "KU",   "Fb",  "inF", "SL.L", "SL.H", "CmP", "HYS",
                                               "don", "doF",  "ton", "toF", "oEr", "dAC",  "CtL", "XP",
                                               "An.L", "An.H", "toU"};

// The mnemonic of a name hash among records 1..lastRecord, without the blanks that pad it.
inline std::string NameOfHash(uint16_t hash, int lastRecord = 56) {
  const std::string name = MnemonicOfHash(hash, lastRecord);
  return name == "?" ? "?" + std::to_string(hash) : name;
}

struct Seen {
  std::vector<std::string> tokens;
  std::vector<double> times;  // when each request arrived, ms
};

// `indexed`: the names whose requests carry an index; `lastRecord`: the last parameter's record.
inline Seen SeenRequests(vkdtest::SimControl& sim, int simAddress, const std::set<std::string>& indexed = kIndexed,
                         int lastRecord = 56) {
  Seen seen;
  std::vector<double> times;
  for (const auto& entry : sim.Frames())
    if (entry.dir == "rx") times.push_back(entry.t);
  const std::vector<SimRequest> requests = ReceivedRequests(sim);
  for (size_t i = 0; i < requests.size(); ++i) {
    const SimRequest& r = requests[i];
    std::string token = r.name;
    if (r.decoded) {
      const uint8_t* data = r.bytes.data() + 4;
      const int n = r.dataLength;
      std::string name = r.name;
      const bool attribute = name == "Attr";
      if (attribute) name = NameOfHash(static_cast<uint16_t>(data[n - 2] << 8 | data[n - 1]), lastRecord);
      token = std::string(r.read ? "" : "=") + (attribute ? "@" : "") + name;
      if (indexed.count(name)) {
        const int at = attribute ? (r.read ? 0 : 1) : n - 2;
        token += ":" + std::to_string(data[at] << 8 | data[at + 1]);
      }
      if (r.address == simAddress + 1) token += "+1";
    }
    seen.tokens.push_back(token);
    seen.times.push_back(i < times.size() ? times[i] : 0);
  }
  return seen;
}

// Time from the request `token` to the request after it.
inline double GapAfter(const Seen& seen, const std::string& token) {
  const auto at = std::find(seen.tokens.begin(), seen.tokens.end(), token);
  if (at == seen.tokens.end() || at + 1 == seen.tokens.end()) return -1;
  const size_t i = static_cast<size_t>(at - seen.tokens.begin());
  return seen.times[i + 1] - seen.times[i];
}

inline bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What a model's bulk tests run on.
struct Bench {
  void (*useLinkModel)();
  const ConfigModel& configFile;
  const BulkModel& bulk;
  unsigned short com;  // the simulator's port
  int address;         // its base address (8-bit)
  const wchar_t* configName;  // the working configuration, in the temporary folder
  // The working decimal points, set to 1 before each test: dP of input 1 and of input 2.
  std::vector<int> decimalPoints = {6, 6 + kSecondBlockOffset};
  const std::set<std::string>* indexed = &kIndexed;  // the names its requests index
  int lastRecord = 56;                              // its last parameter's record
};

class FamilyBulkTest : public ::testing::Test {
 protected:
  explicit FamilyBulkTest(const Bench& bench) : bench_(bench) {}

  void SetUp() override {
    bench_.useLinkModel();
    ResetLinkState();
    ResetTransactionState();
    BindLinkHost(host_);
    ComPortHandle = nullptr;
    PortClosed = 1;
    PortConverterMode = 1;
    Win9xPlatform = 0;
    SetActiveConfigModel(bench_.configFile);
    BindLiveConfigHeader();
    bulktest::UseBulkRunLink(bench_.com, bench_.address);
    PageReadMask[0] = 0;
    SetBulkModel(bench_.bulk);
    for (int record : bench_.decimalPoints) CopyRecordText(WorkTable[record].value, "1");

    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    configPath_ = std::wstring(folder) + bench_.configName;
    DeleteFileW(configPath_.c_str());
    ConfigNames.DefaultConfigName = configPath_;
    ConfigNames.CurrentConfigPath.clear();

    sim_ = std::make_unique<vkdtest::SimControl>(
        vkdtest::BenchPortFromEnv("VKD_BENCH_CONTROL", vkdtest::SimControlPort(bench_.com)));
    sim_->Fault("clear");
    ASSERT_EQ(OpenConfiguredPort(nullptr), 1);
    ASSERT_TRUE(bulktest::StartWatching());
  }

  void TearDown() override {
    StopWorker();
    bulktest::StopWatching();
    DeleteFileW(configPath_.c_str());
    if (sim_) sim_->Fault("clear");
    if (ComPortHandle) CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
    BindLinkHost(plainHost_);
  }

  Seen RunDialog(int operation, int stopAtStep = -1) {
    sim_->Clear();
    bulktest::RunWatchedDialog(operation, stopAtStep);
    return SeenRequests(*sim_, bench_.address, *bench_.indexed, bench_.lastRecord);
  }

  // What the instrument last confirmed is what the configuration holds.
  static void ConfirmWholeConfiguration() {
    for (int r = 1; r < kRecordCount; ++r) {
      SetReferenceValue(r, WorkTable[r].value);
      SetReferenceEdit(r, WorkTable[r].edit);
      SetReferenceOwner(r, WorkTable[r].owner);
    }
  }

  // Write changed over a configuration the instrument confirmed: nothing sent, the bar's range
  // opened at `firstRange` and set to 0, only the closing line in the log.
  void ExpectWriteChangedFindsNothing(int firstRange) {
    EXPECT_EQ(RunDialog(WriteChangedOperation).tokens, std::vector<std::string>{});
    EXPECT_TRUE(bulktest::Watch.ended);
    EXPECT_EQ(bulktest::Watch.rangesSet, (std::vector<int>{firstRange, 0}));
    EXPECT_EQ(bulktest::Watch.steps, 0);
    EXPECT_EQ(TransferErrorLog.Wide(), L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА");
  }

  bool ConfigSaved() const { return GetFileAttributesW(configPath_.c_str()) != INVALID_FILE_ATTRIBUTES; }

  const Bench& bench_;
  std::unique_ptr<vkdtest::SimControl> sim_;
  std::wstring configPath_;
  ShellLinkHost host_;
  LinkHost plainHost_;
};

}  // namespace familybulk
