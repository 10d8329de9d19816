// Shared by the fuzz targets over the link: the VKD752 as the active model, fresh link state
// per input, and the request context set from fuzzed choices the way the program sets it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "vkd752_link_model.h"

namespace fuzz {

// Every format a value can take on the line, whatever format the chosen record has.
constexpr uint8_t kValueFormats[] = {ValueFormat::Command, ValueFormat::Byte,          ValueFormat::Unsigned16,
                                     ValueFormat::Float24, ValueFormat::Float24Padded, ValueFormat::ReversedText8};

inline void FreshLinkState() {
  static const bool modelSet = (vkd752::UseLinkModel(), true);
  (void)modelSet;
  ResetLinkState();
}

// The line settings, the record, its index or mark, the format and the operation of one
// request; returns what PrepareValueRequest returned.
inline int PrepareFuzzedRequest(FuzzedDataProvider& in) {
  NetworkSettings& network = Network();
  network.addressLength = in.ConsumeBool() ? Address11Bit : Address8Bit;
  network.address = in.ConsumeIntegralInRange<int>(-1, Model().maxNetworkAddress + 1);
  EchoAddressEnabled = in.ConsumeBool();

  const int record = in.ConsumeIntegralInRange<int>(0, kRecordCount - 1);
  uint16_t tag = 0;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      tag = Model().noIndexTag;
      break;
    case 1:
      tag = Model().nextAddressTag;
      break;
    case 2:
      tag = in.ConsumeIntegralInRange<uint16_t>(0, 1);
      break;
    default:
      tag = in.ConsumeIntegral<uint16_t>();
      break;
  }
  const int kind = in.ConsumeBool() ? WriteOperation : ReadOperation;
  if (kind == WriteOperation) {
    const std::string text = in.ConsumeRandomLengthString(sizeof WorkTable[record].value);
    CopyRecordText(WorkTable[record].value, text.c_str());
  }
  const int built = PrepareValueRequest(record, tag, kind);
  // Any format on the wire, not only the record's own.
  if (in.ConsumeBool()) Request.RequestFormat = in.PickValueInArray(kValueFormats);
  return built;
}

}  // namespace fuzz
