// Wire form of the instrument protocol as the simulator speaks it: frame bytes with their
// checksum, the printable text form, parameter name hashes, addresses and Float24 values.
// Kept apart from the program's own link code on purpose: both are checked against the same
// worked examples, so a shared misreading cannot hide.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vkdsim {

constexpr std::size_t kMaxDataLength = 15;
constexpr std::size_t kMinFrameBytes = 6;
constexpr std::size_t kMaxFrameBytes = kMinFrameBytes + kMaxDataLength;
constexpr std::size_t kMinFrameText = 2 * kMinFrameBytes + 2;  // '#', letters, CR
constexpr std::size_t kMaxFrameText = 2 * kMaxFrameBytes + 2;
constexpr std::uint8_t kRequestBit = 0x10;
constexpr std::uint8_t kAddressFlagMask = 0xE0;

using Bytes = std::vector<std::uint8_t>;

// Feeds the top `bits` bits of `value` into the CRC register, most significant first.
std::uint16_t UpdateFrameCrc(std::uint16_t crc, std::uint8_t value, int bits);
std::uint16_t FrameCrc(const std::uint8_t* bytes, std::size_t count);
// 16-bit hash of a mnemonic: four 7-bit symbols; 0 when a character is outside the alphabet.
std::uint16_t ParamNameHash(std::string_view mnemonic);

struct Frame {
  std::uint8_t address = 0;    // byte 0
  std::uint8_t flagsHigh = 0;  // flag bits 7..4: address bits 2..0 (11-bit) and the request bit
  std::uint16_t hash = 0;
  Bytes data;                  // at most kMaxDataLength; its size is the length nibble

  bool IsRead() const { return (flagsHigh & kRequestBit) != 0; }
};

// Frame bytes including the checksum. Data beyond kMaxDataLength is cut.
Bytes FrameBytes(const Frame& frame);
// Splits frame bytes; nullopt when the count does not match the length nibble.
// `crcOk` receives whether the checksum matched.
std::optional<Frame> ParseFrameBytes(const Bytes& bytes, bool* crcOk);

// "#" + two letters 'G'..'V' per byte + CR.
std::string EncodeFrameText(const Bytes& bytes);
// Strict decoding of one received text: "#", letter pairs, CR, and a byte count that agrees
// with the length nibble. Anything else is nullopt (an instrument ignores such input).
std::optional<Bytes> DecodeFrameText(std::string_view text);

// Address byte and flag bits for an address in 8- or 11-bit addressing.
struct AddressField {
  std::uint8_t byte0 = 0;
  std::uint8_t flagBits = 0;
};
AddressField EncodeAddress(int address, int addressBits);
// The address a frame is sent to; -1 when the frame cannot be meant for 8-bit addressing
// (address bits set in its flags).
int DecodeAddress(std::uint8_t byte0, std::uint8_t flags, int addressBits);

// Float24: the three high bytes of an IEEE single. Storing a number as the instrument does
// rounds it to single precision and then drops the low byte.
std::array<std::uint8_t, 3> PackFloat24(float value);
float UnpackFloat24(const std::uint8_t* bytes);
float ToFloat24(double value);

std::string HexBytes(const Bytes& bytes);

}  // namespace vkdsim
