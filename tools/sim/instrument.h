// The simulated instrument: parameter values and attributes, its network address, and the
// answer to one request frame that is addressed to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame_codec.h"
#include "param_model.h"

namespace vkdsim {

// Error codes the instrument puts into its error replies.
enum DeviceError : std::uint8_t {
  kErrPointPosition = 2,   // PDOT
  kErrReadOnly = 3,        // EROM
  kErrRange = 6,
  kErrNoAttributes = 8,    // EPERM
  kErrUnknownName = 40,    // EDESC
  kErrSize = 49,           // SZE
  kErrNotEditable = 51,    // EACC
  kErrIndexLimit = 53,     // IDXLIM
};

// Sentinel first bytes that mark an invalid measured value.
bool IsMeasurementSentinel(int byte);

struct Slot {
  double number = 0;        // numeric formats; Float24 values are stored already truncated
  std::string text;         // text format, always 8 characters
  int sentinel = -1;        // first byte that replaces a measured value, -1 when none
  std::uint8_t edit = 1;    // edit attribute: 0 not editable, 1 editable
  std::uint8_t owner = 1;   // owner attribute: 0 factory, 1 user
};

struct Param {
  const ParamDef* def = nullptr;
  std::uint16_t hash = 0;
  std::vector<Slot> slots;
  unsigned commandCount = 0;  // commands: how often executed
};

// Which of its addresses a request reached.
enum class Route { NotMine, Own, SecondInput };

// A request as the fault rules see it.
struct RequestView {
  std::uint16_t hash = 0;
  bool isWrite = false;
  bool isAttribute = false;
  std::uint16_t innerHash = 0;  // attribute requests: the parameter they are about
};

struct AddressChange {
  int address = 0;
  int addressBits = 8;
};

class Instrument {
 public:
  Instrument(const ModelDef& model, int address, int addressBits);

  const ModelDef& Model() const { return model_; }
  int Address() const { return address_; }
  int AddressBits() const { return addressBits_; }

  Route RouteOf(const Frame& request) const;
  RequestView View(const Frame& request) const;
  // The reply (value, attribute or error reply) to a request that reached `route`.
  Frame Answer(const Frame& request, Route route);
  // Set when the apply command ran: the network settings in force afterwards.
  std::optional<AddressChange> TakeAddressChange();
  // Error reply refusing `request` with `code`.
  Frame ErrorReply(const Frame& request, std::uint8_t code) const;

  // Control side: names are looked up by hash, so "SP" and "SP  " are the same parameter.
  Param* Find(std::string_view mnemonic);
  bool IsAttributeName(std::uint16_t hash) const;
  std::uint8_t CurrentFormat(const Param& param) const;
  // Empty on success, else the reason.
  std::string SetValueText(Param& param, int slot, std::string_view text);
  std::string ValueText(const Param& param, int slot) const;


 private:
  Frame ReplyShell(const Frame& request) const;
  Frame AnswerValue(const Frame& request, Param& param, Route route);
  Frame AnswerAttribute(const Frame& request, Route route);
  std::optional<std::uint8_t> CheckWrite(const Param& param, const Slot& candidate) const;
  void ApplyNetworkSettings();
  Param* FindByHash(std::uint16_t hash);
  const Param* FindByHash(std::uint16_t hash) const;
  int NumberOf(std::string_view mnemonic) const;

  const ModelDef& model_;
  std::vector<Param> params_;
  int address_;
  int addressBits_;
  std::uint16_t attrHash_;
  std::uint16_t bothAttrHash_;
  std::uint16_t errorHash_;
  std::uint16_t applyHash_;
  std::optional<AddressChange> addressChange_;
};

}  // namespace vkdsim
