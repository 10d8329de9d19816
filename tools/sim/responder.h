// One received text in, at most one reply text out: decoding, the address filter, the fault
// rules and the instrument, in the order a real instrument on the bus would apply them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "faults.h"
#include "frame_codec.h"
#include "instrument.h"
#include "process_model.h"

namespace vkdsim {

struct Exchange {
  Bytes requestBytes;        // decoded request, empty when the text did not decode
  // Why nothing was answered (garbled, crc, other-address, silent...), or the fault rule that
  // answered instead of the instrument (error, refuse).
  std::string note;
  std::optional<SpoiledReply> reply;
  std::optional<AddressChange> applied;  // the apply command ran
};

class Responder {
 public:
  Responder(Instrument& instrument, FaultState& faults) : instrument_(instrument), faults_(faults) {}

  // `text` is one frame text from '#' up to and including its CR.
  Exchange Handle(std::string_view text);
  // The instrument's own course (drift, autotuning), advanced before every answer.
  void SetProcess(ProcessModel* process) { process_ = process; }

 private:
  Instrument& instrument_;
  FaultState& faults_;
  ProcessModel* process_ = nullptr;
};

}  // namespace vkdsim
