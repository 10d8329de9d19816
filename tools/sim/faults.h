// Fault injection: which requests go unanswered or get an error reply, and how replies are
// spoiled on their way out. Shared by the control socket and the command-line switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame_codec.h"
#include "instrument.h"

namespace vkdsim {

// Which requests a rule hits: every request, the requests whose frame names a parameter
// (an attribute name hits every attribute request), or the attribute requests about one.
struct FaultTarget {
  enum Kind { AnyRequest, NamedInFrame, AttributesOf } kind = AnyRequest;
  std::uint16_t hash = 0;

  bool Matches(const RequestView& request) const;
};

// A fault that acts on the next `remaining` occasions, or always when `always` is set.
struct FaultCount {
  bool active = false;
  bool always = false;
  unsigned remaining = 0;

  void Set(unsigned count, bool zeroMeansAlways);
  bool Take();  // true when the fault acts this time
};

struct RequestDecision {
  bool silent = false;
  std::optional<std::uint8_t> errorCode;  // answer with an error reply instead
  std::string note;                       // why, for the log
};

struct SpoiledReply {
  std::string text;
  Bytes bytes;            // the frame as sent when it still decodes, else empty
  std::string faults;     // comma-separated names of the faults applied
};

class FaultState {
 public:
  void Clear() { *this = FaultState(); }

  void SetSilent(bool on) { silent_ = on; }
  void AddSilentTarget(const FaultTarget& target) { silentTargets_.push_back(target); }
  void SetSilentNext(unsigned count) { silentNext_.Set(count, false); }
  void SetBadCrc(unsigned count) { badCrc_.Set(count, true); }
  void SetWrongAddress(unsigned count) { wrongAddress_.Set(count, true); }
  void SetRequestBit(unsigned count) { requestBit_.Set(count, true); }
  void SetErrorReply(std::uint8_t code, const FaultTarget& target, unsigned count);
  void AddRefusal(const FaultTarget& target, std::uint8_t code);
  void SetShort(unsigned count, unsigned keepCharacters) {
    short_.Set(count, true);
    shortKeep_ = keepCharacters;
  }
  void SetGarble(unsigned count) { garble_.Set(count, true); }
  void SetForeignHash(unsigned count) { foreignHash_.Set(count, true); }
  void SetForeignIndex(unsigned count) { foreignIndex_.Set(count, true); }
  void SetDelay(unsigned ms) { delayMs_ = ms; }
  unsigned DelayMs() const { return delayMs_; }

  // Called once for every request that reached the instrument with a good checksum.
  RequestDecision OnRequest(const RequestView& request);
  // Called once for every reply about to be sent.
  SpoiledReply Spoil(const Frame& reply);

 private:
  struct Refusal {
    FaultTarget target;
    std::uint8_t code;
  };

  bool silent_ = false;
  std::vector<FaultTarget> silentTargets_;
  FaultCount silentNext_;
  FaultCount badCrc_;
  FaultCount wrongAddress_;
  FaultCount requestBit_;
  FaultCount errorReply_;
  std::uint8_t errorCode_ = 0;
  FaultTarget errorTarget_;
  std::vector<Refusal> refusals_;
  FaultCount short_;
  unsigned shortKeep_ = 5;
  FaultCount garble_;
  FaultCount foreignHash_;
  FaultCount foreignIndex_;
  unsigned delayMs_ = 0;
};

}  // namespace vkdsim
