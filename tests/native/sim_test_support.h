// Request builders and a responder fixture shared by the simulator tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "control.h"
#include "event_log.h"
#include "faults.h"
#include "frame_codec.h"
#include "instrument.h"
#include "responder.h"

namespace vkdsim::testing {

// Builds request frames for the simulated instrument and carries them through its responder as
// text. The builders assemble each request's data bytes, 16-bit numbers high byte first, and hand
// them to one function that fills in address, flags and name hash. SimBench encodes such a frame,
// lets the responder handle it and keeps the whole exchange in `last`, so a test can look at the
// reply text, the decoded frame or the exchange itself. The responder and the control interpreter
// are built on the same instrument and fault state, so control lines and requests meet in one
// place.
inline void AppendU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline Frame Request(int address, int bits, bool read, std::uint16_t hash, Bytes data) {
  const AddressField field = EncodeAddress(address, bits);
  Frame frame;
  frame.address = field.byte0;
  // The address encoding supplies bits of this byte too, so the request bit is or-ed in; plain
  // assignment would lose part of the address.
  frame.flagsHigh = static_cast<std::uint8_t>(field.flagBits | (read ? kRequestBit : 0));
  frame.hash = hash;
  frame.data = std::move(data);
  return frame;
}

inline Frame ReadReq(std::string_view name, std::optional<std::uint16_t> index = {},
                     int address = 16, int bits = 8) {
  Bytes data;
  if (index) AppendU16(data, *index);
  return Request(address, bits, true, ParamNameHash(name), data);
}

inline Frame WriteReq(std::string_view name, Bytes value, std::optional<std::uint16_t> index = {},
                      int address = 16) {
  // The index goes behind the value: value 01 with index 2 becomes 01 00 02.
  if (index) AppendU16(value, *index);
  return Request(address, 8, false, ParamNameHash(name), value);
}

// Attribute requests: `via` is "Attr" or "m.s.t.r.".
inline Frame AttrReadReq(std::string_view name, std::optional<std::uint16_t> index = {},
                         std::string_view via = "Attr") {
  Bytes data;
  if (index) AppendU16(data, *index);
  // The wanted name travels as data, after any index, because the frame's own hash is taken by
  // `via`.
  AppendU16(data, ParamNameHash(name));
  return Request(16, 8, true, ParamNameHash(via), data);
}

inline Frame AttrWriteReq(std::uint8_t byte, std::string_view name,
                          std::optional<std::uint16_t> index = {}, std::string_view via = "Attr") {
  Bytes data{byte};
  if (index) AppendU16(data, *index);
  AppendU16(data, ParamNameHash(name));
  return Request(16, 8, false, ParamNameHash(via), data);
}

inline Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes ErrorData(std::uint8_t code, std::string_view refused) {
  Bytes data{code};
  AppendU16(data, ParamNameHash(refused));
  return data;
}

// A VKD752 at address 16 (8-bit), driven through its responder.
struct SimBench {
  explicit SimBench(int address = 16, int bits = 8) : instrument(kVkd752Model, address, bits) {}

  // The reply text to a request, or nullopt when the instrument kept quiet.
  std::optional<std::string> SendText(const Frame& request) {
    last = responder.Handle(EncodeFrameText(FrameBytes(request)));
    if (!last.reply) return std::nullopt;
    return last.reply->text;
  }

  // The decoded reply; `crcOk` tells whether its checksum was right.
  std::optional<Frame> Send(const Frame& request, bool* crcOk = nullptr) {
    // `crcOk` is written only once a reply has been decoded to bytes; after a silent or
    // undecodable answer it keeps the caller's value.
    const auto text = SendText(request);
    if (!text) return std::nullopt;
    const auto bytes = DecodeFrameText(*text);
    if (!bytes) return std::nullopt;
    bool ok = false;
    auto frame = ParseFrameBytes(*bytes, &ok);
    if (crcOk) *crcOk = ok;
    return frame;
  }

  std::string Control(std::string_view line) { return control.Execute(line); }

  // Members are initialised in this order: the instrument and the faults must precede the
  // responder, and the log and the line the interpreter built on them.
  Instrument instrument;
  FaultState faults;
  Responder responder{instrument, faults};
  EventLog log{[] { return std::int64_t{0}; }};
  LineState line;
  ControlInterpreter control{instrument, faults, log, line};
  Exchange last;
};

}  // namespace vkdsim::testing
