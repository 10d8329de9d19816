/*
 * Converts a parameter value between control text, the stored Slot and wire bytes. Text is parsed
 * into a slot and formatted back from it; bytes are appended from a slot and stored into it by a
 * matching pair of functions. The format is passed separately from the definition because a
 * parameter's format can depend on another one. A sentinel of 0 or more in the slot overrides the
 * number in text and Float24 output, and -1 means an ordinary value.
 */
#include "param_value.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vkdsim {
namespace {

// Must stay lower case: the comparison lowers only the text, not the prefix.
constexpr std::string_view kSentinelPrefix = "sentinel:";
constexpr std::size_t kTextLength = 8;

// Names and versions: printable ASCII, and the Cyrillic letters of code page 1251 with which
// the newer firmware writes the family prefix.
bool IsNameCharacter(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || c >= 0xC0 || c == 0xA8 || c == 0xB8; }

bool ParseInteger(std::string_view text, long& value) {
  if (text.empty() || text.size() > 12) return false;
  const std::string copy(text);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  value = std::strtol(copy.c_str(), &end, 10);
  return errno == 0 && end == copy.c_str() + copy.size();
}

bool ParseReal(std::string_view text, double& value) {
  if (text.empty() || text.size() > 40) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  // strtod accepts "inf" and "nan" without an error, hence the isfinite test.
  return errno == 0 && end == copy.c_str() + copy.size() && std::isfinite(value);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsOutputSentinel(int byte) { return byte == 0xF0 || byte == 0xF1; }

std::string ParseSentinel(std::string_view hex, const ParamDef& def, Slot& slot) {
  // -1 is in neither sentinel set, so a wrong length or a bad hex digit falls through to the same
  // refusals as a wrong code.
  long value = -1;
  if (hex.size() == 2) {
    const std::string copy(hex);
    char* end = nullptr;
    value = std::strtol(copy.c_str(), &end, 16);
    if (end != copy.c_str() + 2) value = -1;
  }
  if (!(def.traits & kMeasured)) {
    if (!IsOutputSentinel(static_cast<int>(value))) return "sentinel must be F0 or F1";
  } else if (!IsMeasurementSentinel(static_cast<int>(value))) {
    return "sentinel must be one of F0, F7, FD, FE";
  }
  // Only the sentinel is set; the number already in the slot stays beneath it.
  slot.sentinel = static_cast<int>(value);
  return {};
}

// Shortest decimal text that the instrument would store as the same Float24.
std::string FormatFloat24(double stored) {
  char buffer[48];
  // Tries more digits until the text converts back to the same value: 25 gives "2e+01" (20) with
  // one digit, then "25" with two. Nine digits are enough to identify any float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, stored);
    if (ToFloat24(std::strtod(buffer, nullptr)) == static_cast<float>(stored)) break;
  }
  return buffer;
}

long WireByte(const ParamDef& def, double number) {
  // List values are one higher on the wire: in.t 16 is sent as 17. The clamp at 0 also covers a
  // received byte 0, which is stored as -1 and goes out as 0 again.
  long value = std::lround(number) + ((def.traits & kListFromOne) ? 1 : 0);
  return value < 0 ? 0 : (value > 255 ? 255 : value);
}

}  // namespace

bool IsMeasurementSentinel(int byte) {
  return byte == 0xF0 || byte == 0xF7 || byte == 0xFD || byte == 0xFE;
}

std::size_t ValueByteCount(std::uint8_t format) {
  switch (format) {
    case kByte: return 1;
    case kWord: return 2;
    case kFloat24: return 3;
    case kFloat24Pad: return 5;
    case kText8: return kTextLength;
    default: return 0;
  }
}

std::string ParseValueText(const ParamDef& def, std::uint8_t format, std::string_view text,
                           Slot& slot) {
  // This test comes before the format switch, since the sentinel text would fail as a number. Each
  // failure here and below returns before the slot is changed.
  if (StartsWithIgnoringCase(text, kSentinelPrefix)) {
    if (!(def.traits & (kMeasured | kOutputSentinel))) return "only measured values and outputs take a sentinel";
    return ParseSentinel(text.substr(kSentinelPrefix.size()), def, slot);
  }
  switch (format) {
    case kByte:
    case kWord: {
      long value = 0;
      if (!ParseInteger(text, value)) return "not an integer";
      // The list limit is 254 because the added 1 must still fit a byte: 254 goes out as 255.
      const long limit = format == kWord ? 65535 : ((def.traits & kListFromOne) ? 254 : 255);
      if (value < 0 || value > limit)
        return "outside 0.." + std::to_string(limit);
      slot.number = static_cast<double>(value);
      break;
    }
    case kFloat24:
    case kFloat24Pad: {
      double value = 0;
      if (!ParseReal(text, value)) return "not a number";
      // Rounded on entry, so the slot holds what the instrument can store and not the typed
      // digits.
      slot.number = ToFloat24(value);
      break;
    }
    case kText8: {
      if (text.size() > kTextLength) return "longer than 8 characters";
      for (const unsigned char c : text)
        if (!IsNameCharacter(c)) return "text holds a character outside printable ASCII and Cyrillic letters";
      // Short texts are padded on the left: "V1" becomes six blanks and "V1".
      slot.text.assign(kTextLength - text.size(), ' ');
      slot.text.append(text);
      break;
    }
    default:
      return "a command has no value";
  }
  // A new ordinary value ends an earlier sentinel, which would otherwise keep hiding it.
  slot.sentinel = -1;
  return {};
}

std::string FormatValueText(const ParamDef& def, std::uint8_t format, const Slot& slot) {
  if (slot.sentinel >= 0) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "sentinel:%02X", static_cast<unsigned>(slot.sentinel) & 0xFF);
    return buffer;
  }
  switch (format) {
    case kByte:
    case kWord: return std::to_string(std::lround(slot.number));
    case kFloat24:
    case kFloat24Pad: return FormatFloat24(slot.number);
    case kText8: return slot.text;
    default: (void)def; return {};
  }
}

// Appends exactly ValueByteCount(format) bytes and leaves what out already holds. A command adds
// none.
void AppendValueBytes(const ParamDef& def, std::uint8_t format, const Slot& slot, Bytes& out) {
  switch (format) {
    case kByte:
      out.push_back(static_cast<std::uint8_t>(WireByte(def, slot.number)));
      break;
    case kWord: {
      long value = std::lround(slot.number);
      value = value < 0 ? 0 : (value > 65535 ? 65535 : value);
      // High byte first: 258 goes out as 01 02.
      out.push_back(static_cast<std::uint8_t>(value >> 8));
      out.push_back(static_cast<std::uint8_t>(value & 0xFF));
      break;
    }
    case kFloat24:
    case kFloat24Pad: {
      const auto bytes = PackFloat24(static_cast<float>(slot.number));
      // A sentinel takes the first byte and zeros fill the other two: F0 00 00.
      if (slot.sentinel >= 0)
        out.insert(out.end(), {static_cast<std::uint8_t>(slot.sentinel), 0, 0});
      else
        out.insert(out.end(), bytes.begin(), bytes.end());
      if (format == kFloat24Pad) out.insert(out.end(), {0, 0});
      break;
    }
    case kText8:
      // The instrument sends its texts last character first.
      for (std::size_t i = kTextLength; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(i < slot.text.size() ? slot.text[i] : ' '));
      break;
    default:
      break;
  }
}

// Reverses AppendValueBytes for ordinary values. The caller must supply the full byte count, as no
// length is checked here.
void StoreValueBytes(const ParamDef& def, std::uint8_t format, const std::uint8_t* bytes,
                     Slot& slot) {
  slot.sentinel = -1;
  switch (format) {
    case kByte:
      slot.number = static_cast<double>(bytes[0]) - ((def.traits & kListFromOne) ? 1 : 0);
      break;
    case kWord:
      slot.number = static_cast<double>((bytes[0] << 8) | bytes[1]);
      break;
    case kFloat24:
    case kFloat24Pad:
      slot.number = UnpackFloat24(bytes);
      break;
    case kText8:
      slot.text.clear();
      // Byte 7 holds the first character, so reading backwards restores the text order.
      for (std::size_t i = kTextLength; i-- > 0;) slot.text.push_back(static_cast<char>(bytes[i]));
      break;
    default:
      break;
  }
}

}  // namespace vkdsim
