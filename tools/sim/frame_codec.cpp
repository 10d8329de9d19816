/*
 * Converts frames between three forms: the Frame struct, its bytes and the text on the line.
 * Sending goes through FrameBytes, which adds length and checksum, and then EncodeFrameText;
 * receiving goes through DecodeFrameText and then ParseFrameBytes, which reports on the checksum.
 * The same CRC step also turns parameter names into hashes. The functions keep no state between
 * calls.
 */
#include "frame_codec.h"

#include <cstring>

namespace vkdsim {
namespace {

constexpr std::uint16_t kCrcPolynomial = 0x8F57;
// Follows the codes 0..38 of SymbolCode, so twice a code plus the dot bit is at most 79 and fits
// in 7 bits.
constexpr int kBlankSymbol = 39;
constexpr int kHashSymbols = 4;

int SymbolCode(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  switch (c) {
    case '-': return 36;
    case '_': return 37;
    case '/': return 38;
    default: return -1;
  }
}

// Maps 0..15 to 'G'..'V', so 3 becomes 'J'. The mask lets callers pass a whole byte to get its low
// half.
char Letter(unsigned nibble) { return static_cast<char>('G' + (nibble & 0x0F)); }

int LetterValue(char c) { return (c >= 'G' && c <= 'V') ? c - 'G' : -1; }

}  // namespace

std::uint16_t UpdateFrameCrc(std::uint16_t crc, std::uint8_t value, int bits) {
  if (bits <= 0) return crc;
  if (bits > 8) bits = 8;
  // Moves the lowest `bits` bits up to bit 7, because the loop takes the highest bit first; a
  // 7-bit value shifts by one.
  unsigned v = static_cast<unsigned>(value) << (8 - bits);
  for (int i = 0; i < bits; ++i) {
    const bool inBit = (v & 0x80) != 0;
    const bool topBit = (crc & 0x8000) != 0;
    crc = static_cast<std::uint16_t>(crc << 1);
    if (inBit != topBit) crc ^= kCrcPolynomial;
    v <<= 1;
  }
  return crc;
}

std::uint16_t FrameCrc(const std::uint8_t* bytes, std::size_t count) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < count; ++i) crc = UpdateFrameCrc(crc, bytes[i], 8);
  return crc;
}

std::uint16_t ParamNameHash(std::string_view mnemonic) {
  std::uint16_t crc = 0;
  std::size_t pos = 0;
  // Always feeds four symbols: shorter names are padded with blanks and characters beyond the
  // fourth symbol are ignored. A space is not stepped over, so everything from it on counts as
  // blank.
  for (int symbol = 0; symbol < kHashSymbols; ++symbol) {
    int code = kBlankSymbol;
    if (pos < mnemonic.size() && mnemonic[pos] != ' ') {
      code = SymbolCode(mnemonic[pos]);
      // Zero marks a name that cannot be coded; a leading dot or two dots in a row end here too.
      if (code < 0) return 0;
      ++pos;
    }
    int dot = 0;
    // A dot belongs to the symbol before it and uses up none of the four: "N." gives 23 * 2 + 1 =
    // 47.
    if (pos < mnemonic.size() && mnemonic[pos] == '.') {
      dot = 1;
      ++pos;
    }
    crc = UpdateFrameCrc(crc, static_cast<std::uint8_t>(code * 2 + dot), 7);
  }
  return crc;
}

Bytes FrameBytes(const Frame& frame) {
  // Data beyond the maximum is cut off without notice.
  const std::size_t n = frame.data.size() < kMaxDataLength ? frame.data.size() : kMaxDataLength;
  Bytes bytes;
  bytes.reserve(kMinFrameBytes + n);
  bytes.push_back(frame.address);
  // The low half of this byte carries the data length: flags 0x80 with three data bytes give 0x83.
  bytes.push_back(static_cast<std::uint8_t>((frame.flagsHigh & 0xF0) | n));
  bytes.push_back(static_cast<std::uint8_t>(frame.hash >> 8));
  bytes.push_back(static_cast<std::uint8_t>(frame.hash & 0xFF));
  bytes.insert(bytes.end(), frame.data.begin(), frame.data.begin() + static_cast<std::ptrdiff_t>(n));
  const std::uint16_t crc = FrameCrc(bytes.data(), bytes.size());
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return bytes;
}

// A wrong checksum still yields the frame, and only `crcOk` tells; it is left untouched when the
// result is empty.
std::optional<Frame> ParseFrameBytes(const Bytes& bytes, bool* crcOk) {
  if (bytes.size() < kMinFrameBytes || bytes.size() > kMaxFrameBytes) return std::nullopt;
  const std::size_t n = bytes[1] & 0x0F;
  if (bytes.size() != kMinFrameBytes + n) return std::nullopt;
  Frame frame;
  frame.address = bytes[0];
  frame.flagsHigh = static_cast<std::uint8_t>(bytes[1] & 0xF0);
  frame.hash = static_cast<std::uint16_t>((bytes[2] << 8) | bytes[3]);
  frame.data.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n));
  if (crcOk) {
    const std::uint16_t crc = FrameCrc(bytes.data(), 4 + n);
    *crcOk = bytes[4 + n] == (crc >> 8) && bytes[5 + n] == (crc & 0xFF);
  }
  return frame;
}

std::string EncodeFrameText(const Bytes& bytes) {
  std::string text;
  text.reserve(2 * bytes.size() + 2);
  text.push_back('#');
  for (std::uint8_t b : bytes) {
    text.push_back(Letter(b >> 4));
    text.push_back(Letter(b));
  }
  text.push_back('\r');
  return text;
}

std::optional<Bytes> DecodeFrameText(std::string_view text) {
  if (text.size() < kMinFrameText || text.size() > kMaxFrameText) return std::nullopt;
  if (text.front() != '#' || text.back() != '\r' || text.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve((text.size() - 2) / 2);
  // Stops before the CR: a text of 14 characters gives six bytes.
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    const int high = LetterValue(text[i]);
    const int low = LetterValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>((high << 4) | low));
  }
  // The length in the second byte must agree with the number of bytes; the checksum is not tested
  // here.
  if (bytes.size() != kMinFrameBytes + (bytes[1] & 0x0F)) return std::nullopt;
  return bytes;
}

AddressField EncodeAddress(int address, int addressBits) {
  AddressField field;
  if (addressBits == 11) {
    // An 11-bit address puts its upper eight bits here and its lower three on top of the flags:
    // 1005 becomes 125 and 0xA0.
    field.byte0 = static_cast<std::uint8_t>((address >> 3) & 0xFF);
    field.flagBits = static_cast<std::uint8_t>((address & 7) << 5);
  } else {
    field.byte0 = static_cast<std::uint8_t>(address & 0xFF);
  }
  return field;
}

int DecodeAddress(std::uint8_t byte0, std::uint8_t flags, int addressBits) {
  if (addressBits == 11) return (byte0 << 3) | (flags >> 5);
  // Outside 11-bit mode a set address flag means no valid address, reported as -1.
  return (flags & kAddressFlagMask) ? -1 : byte0;
}

// Drops the lowest eight mantissa bits without rounding, so a value moves towards zero: 0.1f,
// 0x3DCCCCCD, is sent as 3D CC CC.
std::array<std::uint8_t, 3> PackFloat24(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8)};
}

float UnpackFloat24(const std::uint8_t* bytes) {
  const std::uint32_t bits = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                             (static_cast<std::uint32_t>(bytes[1]) << 16) |
                             (static_cast<std::uint32_t>(bytes[2]) << 8);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Gives the value as it looks after a trip over the line.
float ToFloat24(double value) {
  const auto packed = PackFloat24(static_cast<float>(value));
  return UnpackFloat24(packed.data());
}

std::string HexBytes(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (std::uint8_t b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

}  // namespace vkdsim
