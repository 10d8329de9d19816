// Parameter tables of the simulated instrument models. A model is data: adding one means
// adding a table file and a line in the model list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vkdsim {

// Wire form of a value (byte counts in brackets).
enum ValueFormat : std::uint8_t {
  kCommand = 0,      // [0] e.g. APLY, INIT
  kByte = 1,         // [1]
  kWord = 2,         // [2] unsigned, high byte first
  kFloat24 = 3,      // [3]
  kFloat24Pad = 5,   // [5] Float24 and two zero bytes
  kText8 = 8,        // [8] sent last character first
};

enum class Access : std::uint8_t { ReadWrite, ReadOnly };

enum ParamTraits : std::uint8_t {
  kNoTraits = 0,
  kListFromOne = 1 << 0,     // a list the instrument counts from 1 (the program from 0)
  kSecondAddress = 1 << 1,   // input 2's copy is also answered on address + 1
  kNoAttributes = 1 << 2,    // attribute requests are refused (EPERM)
  kNetworkAddress = 1 << 3,  // must fit the address length held in the address-length parameter
  kMeasured = 1 << 4,        // measured value: may carry a sentinel; attributes start at 0 0
  kOutputSentinel = 1 << 5,  // computed output: may carry the sentinel F0 or F1
};

struct ParamDef {
  const char* mnemonic;           // as hashed, blanks included
  std::uint8_t format;            // ValueFormat
  std::uint8_t slots;             // 1; 2 per input; 10 graph points
  Access access;
  const char* defaultValue;       // value text as the control protocol takes it
  std::uint8_t traits = kNoTraits;
  // Range a write from the line must keep (integer formats); refused with rangeError.
  int rangeMin = 0;
  int rangeMax = 0;
  std::uint8_t rangeError = 0;    // 0: no range check
  // Format that depends on another parameter: when `formatKey` holds 0 the format is
  // `formatWhenKeyZero` instead of `format`.
  const char* formatKey = nullptr;
  std::uint8_t formatWhenKeyZero = 0;
};

struct ModelDef {
  const char* name;
  const ParamDef* params;
  std::size_t paramCount;
  const char* attrMnemonic;        // attribute requests carrying the edit attribute
  const char* bothAttrMnemonic;    // attribute requests carrying edit + 2 x owner
  const char* errorMnemonic;       // name of error replies
  const char* applyMnemonic;       // command that adopts the network settings
  const char* addressMnemonic;
  const char* addressLengthMnemonic;  // 0: 8-bit, 1: 11-bit
};

const ModelDef* FindModel(std::string_view name);
std::string_view ModelNames();  // for the usage text

extern const ModelDef kVkd752Model;
// Identification-only models (name, versions, network settings) of the loader's other types.
extern const ModelDef kIdentityModels[];
extern const std::size_t kIdentityModelCount;
extern const ModelDef kVkd742Model;
// The VKD742's parameters, which the VKD741 and VKD740 carry too.
extern const ParamDef kVkd742Params[];
extern const std::size_t kVkd742ParamCount;
extern const ModelDef kVkd741Model;
extern const ModelDef kVkd740Model;

}  // namespace vkdsim
