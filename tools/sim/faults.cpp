#include "faults.h"

namespace vkdsim {
namespace {

void AddName(std::string& list, const char* name) {
  if (!list.empty()) list.push_back(',');
  list += name;
}

// The letter replaced by a garbled one: the first letter of the hash, so the text keeps its
// length and only a letter check can find the fault.
constexpr std::size_t kGarblePosition = 5;

// Turns a reply's hash into another parameter's (never into that of "N.err", 0x0233).
constexpr std::uint16_t kForeignHashBits = 0x0400;

}  // namespace

bool FaultTarget::Matches(const RequestView& request) const {
  switch (kind) {
    case AnyRequest: return true;
    case NamedInFrame: return request.hash == hash;
    case AttributesOf: return request.isAttribute && request.innerHash == hash;
  }
  return false;
}

void FaultCount::Set(unsigned count, bool zeroMeansAlways) {
  always = count == 0 && zeroMeansAlways;
  remaining = count;
  active = always || count > 0;
}

bool FaultCount::Take() {
  if (!active) return false;
  if (!always && --remaining == 0) active = false;
  return true;
}

void FaultState::SetErrorReply(std::uint8_t code, const FaultTarget& target, unsigned count) {
  errorReply_.Set(count, true);
  errorCode_ = code;
  errorTarget_ = target;
}

void FaultState::AddRefusal(const FaultTarget& target, std::uint8_t code) {
  refusals_.push_back({target, code});
}

RequestDecision FaultState::OnRequest(const RequestView& request) {
  RequestDecision decision;
  if (silent_) {
    decision.silent = true;
    decision.note = "silent";
    return decision;
  }
  for (const FaultTarget& target : silentTargets_) {
    if (target.Matches(request)) {
      decision.silent = true;
      decision.note = "silent-param";
      return decision;
    }
  }
  if (silentNext_.Take()) {
    decision.silent = true;
    decision.note = "silent-next";
    return decision;
  }
  if (errorReply_.active && errorTarget_.Matches(request) && errorReply_.Take()) {
    decision.errorCode = errorCode_;
    decision.note = "error";
    return decision;
  }
  if (request.isWrite) {
    for (const Refusal& refusal : refusals_) {
      if (refusal.target.Matches(request)) {
        decision.errorCode = refusal.code;
        decision.note = "refuse";
        return decision;
      }
    }
  }
  return decision;
}

SpoiledReply FaultState::Spoil(const Frame& reply) {
  SpoiledReply out;
  Frame frame = reply;
  if (requestBit_.Take()) {
    frame.flagsHigh |= kRequestBit;
    AddName(out.faults, "reqbit");
  }
  // Replies that pass every frame check but answer another request: what a late reply or
  // another master's traffic looks like on a shared line.
  if (foreignHash_.Take()) {
    frame.hash ^= kForeignHashBits;
    AddName(out.faults, "hash");
  }
  if (foreignIndex_.Take() && frame.data.size() >= 2) {
    frame.data.back() ^= 0x01;
    AddName(out.faults, "index");
  }
  if (wrongAddress_.Take()) {
    frame.address ^= 0x01;
    AddName(out.faults, "addr");
  }
  out.bytes = FrameBytes(frame);
  if (badCrc_.Take()) {
    out.bytes.back() ^= 0x01;
    AddName(out.faults, "crc");
  }
  out.text = EncodeFrameText(out.bytes);
  if (garble_.Take()) {
    out.text[kGarblePosition] = 'Z';
    out.bytes.clear();
    AddName(out.faults, "garble");
  }
  if (short_.Take()) {
    if (shortKeep_ < out.text.size()) out.text.resize(shortKeep_);
    out.bytes.clear();
    AddName(out.faults, "short");
  }
  return out;
}

}  // namespace vkdsim
