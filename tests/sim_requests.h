// The requests a simulator received, decoded with the link's own codec into the parameter's
// mnemonic, so that a test can compare what went on the line with a literal list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "link/link_state.h"
#include "sim_control.h"

struct SimRequest {
  std::string name;       // mnemonic without trailing blanks; "?" when unknown
  bool read = false;      // request bit set
  int dataLength = 0;
  uint8_t address = 0;    // byte 0 of the frame
  std::vector<uint8_t> bytes;
  bool decoded = true;    // false: the text was no valid frame (name holds "? " + text)

  // "name:index" for a read that carries an index, else "name".
  std::string NameWithReadIndex() const {
    if (read && dataLength == 2) return name + ":" + std::to_string(bytes[4] << 8 | bytes[5]);
    return name;
  }
};

// The mnemonic, without the blanks that pad it, of the record among 1..lastRecord whose name
// hashes to `hash`; "?" when none does.
inline std::string MnemonicOfHash(uint16_t hash, int lastRecord = kRecordCount - 1) {
  for (int r = 1; r <= lastRecord; ++r)
    if (HashParamName(ParamMnemonic(r)) == hash) {
      std::string name = ParamMnemonic(r);
      name.erase(name.find_last_not_of(' ') + 1);
      return name;
    }
  return "?";
}

inline std::vector<SimRequest> ReceivedRequests(vkdtest::SimControl& sim) {
  std::vector<SimRequest> requests;
  for (const auto& entry : sim.Frames()) {
    if (entry.dir != "rx") continue;
    SimRequest request;
    const std::string text = entry.text + "\r";  // the log keeps frames without their CR
    uint8_t bytes[kMaxFrameBytes] = {};
    if (DecodeAsciiFrame(text.c_str(), text.size(), bytes) != text.size()) {
      request.decoded = false;
      request.name = "? " + entry.text;
      requests.push_back(request);
      continue;
    }
    const size_t count = (text.size() - 2) / 2;
    request.bytes.assign(bytes, bytes + count);
    request.address = bytes[0];
    request.read = (bytes[1] & 0x10) != 0;
    request.dataLength = bytes[1] & 0x0F;
    request.name = MnemonicOfHash(static_cast<uint16_t>(bytes[2] << 8 | bytes[3]));
    requests.push_back(request);
  }
  return requests;
}
