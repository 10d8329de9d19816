/*
 * Turns one frame text into an Exchange, returning early with a note and no reply when the text,
 * the address or a silent fault rule calls for it. The process model, if set, first brings the
 * values up to date, may then refuse the request, and last looks at what an answered request
 * changed. A fault rule's error goes before an interlock's refusal, and either one keeps the
 * request from reaching Answer.
 */
#include "responder.h"

namespace vkdsim {

Exchange Responder::Handle(std::string_view text) {
  Exchange exchange;
  auto bytes = DecodeFrameText(text);
  if (!bytes) {
    exchange.note = "garbled";
    return exchange;
  }
  exchange.requestBytes = *bytes;
  bool crcOk = false;
  const auto request = ParseFrameBytes(*bytes, &crcOk);
  if (!request) {
    exchange.note = "garbled";
    return exchange;
  }
  if (!crcOk) {
    exchange.note = "crc";
    return exchange;
  }
  const Route route = instrument_.RouteOf(*request);
  if (route == Route::NotMine) {
    exchange.note = "other-address";
    return exchange;
  }

  const auto now = ProcessModel::Clock::now();
  if (process_) process_->Advance(now);
  const RequestDecision decision = faults_.OnRequest(instrument_.View(*request));
  if (decision.silent) {
    exchange.note = decision.note;
    return exchange;
  }
  Frame reply;
  if (decision.errorCode) {
    reply = instrument_.ErrorReply(*request, *decision.errorCode);
    exchange.note = decision.note;
  } else if (auto refusal = process_ ? process_->Refusal(*request) : std::nullopt) {
    reply = instrument_.ErrorReply(*request, *refusal);
    exchange.note = "interlock";
  } else {
    reply = instrument_.Answer(*request, route);
    exchange.applied = instrument_.TakeAddressChange();
    if (process_) process_->Answered(*request, now);
  }
  // Error replies go through the spoiling as well.
  exchange.reply = faults_.Spoil(reply);
  return exchange;
}

}  // namespace vkdsim
