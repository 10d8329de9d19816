/*
 * Answers request frames from a parameter table held in memory, as a device with its own network
 * address would. A caller first asks RouteOf which address a frame reached and hands that route to
 * Answer, which separates attribute requests from value requests. Both paths check length and
 * index, pick one slot, change it on a write and build the reply from what is then stored.
 * SetValueText and ValueText reach the same slots as text. Written network settings remain plain
 * parameter values until the apply command copies them into the address RouteOf compares;
 * TakeAddressChange then hands the outcome over once.
 */
#include "instrument.h"

#include <cstdio>
#include <cstdlib>

#include "param_value.h"

namespace vkdsim {
namespace {

constexpr std::size_t kIndexBytes = 2;
constexpr std::size_t kHashBytes = 2;

// A width other than 11 counts as 8-bit addressing.
int MaxAddress(int addressBits) { return addressBits == 11 ? 2047 : 255; }

// High byte first: 0x01 0x02 reads as 258. The caller must already know that two bytes exist at
// `at`, because the vector is indexed unchecked.
std::uint16_t ReadU16(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

void AppendU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Slot a request addresses, or the error code that refuses it. A request that reached the
// second-input address (no index) means input 2.
struct SlotChoice {
  int slot = 0;
  std::uint8_t error = 0;
};

// With two slots, the own address accepts index 0 or 1 and takes slot 0 when no index is sent. The
// second-input address leads to slot 1 with no index or index 0, and refuses index 1.
SlotChoice ChooseSlot(const Param& param, bool indexed, std::uint16_t index, Route route) {
  if (route == Route::SecondInput) {
    if (param.slots.size() < 2) return {0, kErrUnknownName};
    if (indexed && index != 0) return {0, kErrIndexLimit};
    return {1, 0};
  }
  if (!indexed) return {0, 0};
  if (index >= param.slots.size()) return {0, kErrIndexLimit};
  return {index, 0};
}

}  // namespace

// `model` is kept by reference and its rows by pointer, so it must outlive the instrument.
Instrument::Instrument(const ModelDef& model, int address, int addressBits)
    : model_(model),
      address_(address),
      addressBits_(addressBits),
      attrHash_(ParamNameHash(model.attrMnemonic)),
      bothAttrHash_(ParamNameHash(model.bothAttrMnemonic)),
      errorHash_(ParamNameHash(model.errorMnemonic)),
      applyHash_(ParamNameHash(model.applyMnemonic)) {
  params_.reserve(model.paramCount);
  for (std::size_t i = 0; i < model.paramCount; ++i) {
    const ParamDef& def = model.params[i];
    Param param;
    param.def = &def;
    param.hash = ParamNameHash(def.mnemonic);
    Slot initial;
    // With edit at 0, even a writable measured parameter answers kErrNotEditable until its edit
    // attribute is set to 1.
    if (def.traits & kMeasured) initial.edit = initial.owner = 0;
    // A slot count of 0 still gives one slot; NumberOf and the address setup below read slots[0]
    // without checking.
    param.slots.assign(def.slots ? def.slots : 1, initial);
    params_.push_back(std::move(param));
  }
  // Defaults are parsed after every parameter exists: a format may depend on another one.
  for (Param& param : params_) {
    if (param.def->format == kCommand) continue;
    for (Slot& slot : param.slots) {
      const std::string error =
          ParseValueText(*param.def, CurrentFormat(param), param.def->defaultValue, slot);
      if (!error.empty()) {
        std::fprintf(stderr, "vkdsim: model %s: default of %s: %s\n", model.name,
                     param.def->mnemonic, error.c_str());
        std::abort();
      }
    }
  }
  if (Param* addr = Find(model.addressMnemonic)) addr->slots[0].number = address;
  if (Param* length = Find(model.addressLengthMnemonic))
    length->slots[0].number = addressBits == 11 ? 1 : 0;
}

Param* Instrument::FindByHash(std::uint16_t hash) {
  // 0 is the hash of a name that cannot be encoded, so it must not match a parameter whose own
  // name failed to encode.
  if (hash == 0) return nullptr;
  for (Param& param : params_)
    if (param.hash == hash) return &param;
  return nullptr;
}

const Param* Instrument::FindByHash(std::uint16_t hash) const {
  return const_cast<Instrument*>(this)->FindByHash(hash);
}

Param* Instrument::Find(std::string_view mnemonic) { return FindByHash(ParamNameHash(mnemonic)); }

bool Instrument::IsAttributeName(std::uint16_t hash) const {
  return hash == attrHash_ || hash == bothAttrHash_;
}

// Reads the first slot and drops any fraction. An unknown name gives 0, the same as a stored zero.
int Instrument::NumberOf(std::string_view mnemonic) const {
  const Param* param = FindByHash(ParamNameHash(mnemonic));
  return param ? static_cast<int>(param->slots[0].number) : 0;
}

std::uint8_t Instrument::CurrentFormat(const Param& param) const {
  const ParamDef& def = *param.def;
  if (def.formatKey && NumberOf(def.formatKey) == 0) return def.formatWhenKeyZero;
  return def.format;
}

// Parsing works on a copy, so text that fails leaves the slot as it was. Access mode and edit
// attribute are not consulted here, and a new address or length waits for the apply command.
std::string Instrument::SetValueText(Param& param, int slot, std::string_view text) {
  if (param.def->format == kCommand) return "a command has no value";
  Slot updated = param.slots.at(static_cast<std::size_t>(slot));
  std::string error = ParseValueText(*param.def, CurrentFormat(param), text, updated);
  if (error.empty()) param.slots[static_cast<std::size_t>(slot)] = updated;
  return error;
}

std::string Instrument::ValueText(const Param& param, int slot) const {
  if (param.def->format == kCommand) return std::to_string(param.commandCount);
  return FormatValueText(*param.def, CurrentFormat(param),
                         param.slots.at(static_cast<std::size_t>(slot)));
}

Route Instrument::RouteOf(const Frame& request) const {
  const int address = DecodeAddress(request.address, request.flagsHigh, addressBits_);
  if (address < 0) return Route::NotMine;
  if (address == address_) return Route::Own;
  if (address == address_ + 1 && address <= MaxAddress(addressBits_)) return Route::SecondInput;
  return Route::NotMine;
}

RequestView Instrument::View(const Frame& request) const {
  RequestView view;
  view.hash = request.hash;
  view.isWrite = !request.IsRead();
  view.isAttribute = IsAttributeName(request.hash);
  // The inner hash is the last two bytes with or without an index before it. A shorter request
  // leaves innerHash at 0.
  if (view.isAttribute && request.data.size() >= kHashBytes)
    view.innerHash = ReadU16(request.data, request.data.size() - kHashBytes);
  return view;
}

std::optional<AddressChange> Instrument::TakeAddressChange() {
  auto change = addressChange_;
  addressChange_.reset();
  return change;
}

Frame Instrument::ReplyShell(const Frame& request) const {
  Frame reply;
  reply.address = request.address;
  // Keeps the address bits and clears the request bit: 0x30 becomes 0x20.
  reply.flagsHigh = static_cast<std::uint8_t>(request.flagsHigh & kAddressFlagMask);
  reply.hash = request.hash;
  return reply;
}

Frame Instrument::ErrorReply(const Frame& request, std::uint8_t code) const {
  Frame reply = ReplyShell(request);
  reply.hash = errorHash_;
  reply.data.push_back(code);
  AppendU16(reply.data, request.hash);
  return reply;
}

// Attribute names are tested before the parameter table. The route must not be NotMine, which
// would be answered like Own.
Frame Instrument::Answer(const Frame& request, Route route) {
  if (IsAttributeName(request.hash)) return AnswerAttribute(request, route);
  Param* param = FindByHash(request.hash);
  if (!param || (route == Route::SecondInput && !(param->def->traits & kSecondAddress)))
    return ErrorReply(request, kErrUnknownName);
  return AnswerValue(request, *param, route);
}

Frame Instrument::AnswerValue(const Frame& request, Param& param, Route route) {
  const std::uint8_t format = CurrentFormat(param);
  const std::size_t valueBytes = ValueByteCount(format);
  const std::size_t n = request.data.size();
  const bool isWrite = !request.IsRead();

  if (isWrite && param.def->access == Access::ReadOnly) return ErrorReply(request, kErrReadOnly);
  // The length alone tells whether an index follows: for a 3-byte value a write has 3 or 5 data
  // bytes, a read 0 or 2.
  const std::size_t plain = isWrite ? valueBytes : 0;
  if (n != plain && n != plain + kIndexBytes) return ErrorReply(request, kErrSize);
  const bool indexed = n == plain + kIndexBytes;
  const std::uint16_t index = indexed ? ReadU16(request.data, plain) : 0;
  const SlotChoice choice = ChooseSlot(param, indexed, index, route);
  if (choice.error) return ErrorReply(request, choice.error);
  Slot& slot = param.slots[static_cast<std::size_t>(choice.slot)];

  if (isWrite) {
    if (slot.edit == 0) return ErrorReply(request, kErrNotEditable);
    // Checks run on a copy, so a refused write changes nothing in the stored slot.
    Slot candidate = slot;
    StoreValueBytes(*param.def, format, request.data.data(), candidate);
    if (auto refusal = CheckWrite(param, candidate)) return ErrorReply(request, *refusal);
    slot = candidate;
    if (format == kCommand) {
      ++param.commandCount;
      // The reply below takes its address from the request, so it still goes out under the old
      // address after a move.
      if (param.hash == applyHash_) ApplyNetworkSettings();
    }
  }

  Frame reply = ReplyShell(request);
  AppendValueBytes(*param.def, format, slot, reply.data);
  if (indexed) AppendU16(reply.data, index);
  return reply;
}

std::optional<std::uint8_t> Instrument::CheckWrite(const Param& param,
                                                   const Slot& candidate) const {
  const ParamDef& def = *param.def;
  if (def.rangeError &&
      (candidate.number < def.rangeMin || candidate.number > def.rangeMax))
    return def.rangeError;
  if (def.traits & kNetworkAddress) {
    // Uses the stored length setting, not the width in force. Address 300 passes a table range of
    // 0 to 2046 but is refused while the length parameter is 0, so the length has to be written
    // first.
    const int bits = NumberOf(model_.addressLengthMnemonic) == 1 ? 11 : 8;
    if (candidate.number > MaxAddress(bits)) return kErrRange;
  }
  return std::nullopt;
}

// Address and length are checked again together, since the length can change after the address was
// accepted: 300 stored under 11 bits no longer fits once the length is back at 0.
void Instrument::ApplyNetworkSettings() {
  const int bits = NumberOf(model_.addressLengthMnemonic) == 1 ? 11 : 8;
  const int address = NumberOf(model_.addressMnemonic);
  // A combination the instrument cannot take leaves the old settings in force.
  if (address >= 0 && address <= MaxAddress(bits)) {
    address_ = address;
    addressBits_ = bits;
  }
  // Recorded even when the settings were rejected; it then carries the old pair.
  addressChange_ = AddressChange{address_, addressBits_};
}

Frame Instrument::AnswerAttribute(const Frame& request, Route route) {
  const bool both = request.hash == bothAttrHash_;
  const bool isWrite = !request.IsRead();
  const std::size_t n = request.data.size();
  // Read: [index] hash. Write: attribute byte, [index], hash.
  const std::size_t plain = isWrite ? 1 + kHashBytes : kHashBytes;
  if (n != plain && n != plain + kIndexBytes) return ErrorReply(request, kErrSize);
  const bool indexed = n == plain + kIndexBytes;
  const std::size_t indexAt = isWrite ? 1 : 0;
  const std::uint16_t index = indexed ? ReadU16(request.data, indexAt) : 0;
  const std::uint16_t innerHash = ReadU16(request.data, n - kHashBytes);

  Param* param = FindByHash(innerHash);
  if (!param || (route == Route::SecondInput && !(param->def->traits & kSecondAddress)))
    return ErrorReply(request, kErrUnknownName);
  if (param->def->traits & kNoAttributes) return ErrorReply(request, kErrNoAttributes);
  const SlotChoice choice = ChooseSlot(*param, indexed, index, route);
  if (choice.error) return ErrorReply(request, choice.error);
  Slot& slot = param->slots[static_cast<std::size_t>(choice.slot)];

  if (isWrite) {
    const std::uint8_t byte = request.data[0];
    // The edit attribute itself is not checked first, so a locked slot can be unlocked this way.
    slot.edit = byte & 1;
    if (both) slot.owner = (byte >> 1) & 1;
  }

  Frame reply = ReplyShell(request);
  // Bit 0 is edit and bit 1 is owner: edit 1 with owner 1 gives 3, edit 0 with owner 1 gives 2.
  reply.data.push_back(static_cast<std::uint8_t>(both ? slot.edit + 2 * slot.owner : slot.edit));
  if (indexed) AppendU16(reply.data, index);
  AppendU16(reply.data, innerHash);
  return reply;
}

}  // namespace vkdsim
