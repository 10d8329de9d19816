// The instrument's frame: checksum, name hash, text form, and the builders
// of value and attribute request frames from the request context.
//
// Windows-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link_state.h"

// Results of BuildRequestFrame / BuildAttributeFrame.
enum FrameBuildResult : int {
  FrameBuilt = 1,
  FrameAddressOutOfRange = 2,
  FrameReadCrcZero = 3,
  FrameReadTextTooShort = 4,
  FrameWriteCrcZero = 5,
  FrameWriteTextTooShort = 6,
};

constexpr uint16_t kFrameCrcPolynomial = 0x8F57;
constexpr uint16_t kErrorReplyHash = 0x0233;  // hash of "N.err"
constexpr uint8_t kRequestBit = 0x10;
constexpr int kFrameHeadBytes = 4;             // address, flags, hash high, hash low

// Feeds the top `bitCount` (1..8) bits of `value` into the CRC register, most
// significant first; 0 or less leaves the register as it is.
uint16_t UpdateCrc16(uint8_t value, int bitCount, uint16_t reg);
// Checksum of `count` plain frame bytes.
uint16_t FrameCrc(const uint8_t* bytes, size_t count);
// Checksum of the `count` bytes after the first position of a frame buffer
// (whose first position holds the '#', outside the checksum).
uint16_t ComputeFrameCrc(const uint8_t* frameBuffer, size_t count);
// 16-bit hash of a mnemonic: four 7-bit symbols; 0 for a character outside
// the symbol set.
uint16_t HashParamName(const char* mnemonic);

// Text form of the `count` frame bytes after the buffer's first position:
// "#", two letters 'G'..'V' per byte, carriage return. Returns 2 * count + 2,
// or 0 (nothing written) for fewer than 6 or more than 21 bytes. `text` must
// hold 2 * count + 2 characters; no terminating NUL is written.
uint16_t EncodeAsciiFrame(const uint8_t* frameBuffer, size_t count, char* text);

// Decodes a received text form into frame bytes (`bytes` holds at least 21).
// 0: shorter than 14 or longer than 44 characters, or a letter outside
// 'G'..'V'; 1: no '#' first; 2: no carriage return after the last pair;
// otherwise 2 * decoded bytes + 2, which equals `length` for a good text.
uint16_t DecodeAsciiFrame(const char* text, size_t length, uint8_t* bytes);

// Data length announced by the fifth character of a reply head, or -1 when
// that character is no letter 'G'..'V'.
int DataLengthFromHead(const char* head);

// Sets the request context for a value request on `record` the way every caller does
// (mnemonic hashed from the record itself, format from ParamInfoTable) and builds its frame.
int PrepareValueRequest(int record, uint16_t tag, int kind);

// Builds Request.Frame and Request.RequestText for the request context:
// kind 1 read, 2 write (any other kind repeats the kind built last). The
// name index is not used: the hash comes from NameParamIndex.
int BuildRequestFrame(int nameIndex, int kind);
// The same for an attribute request on the attribute pseudo-parameter
// NameParamIndex, carrying the hash of CurrentParamIndex in its data.
int BuildAttributeFrame(int nameIndex, int kind);
// Attribute byte of a write at data position 0 of the frame being built.
void PackAttributeByte();

// Shown by the frame builders when a frame cannot be made as asked (UTF-8
// text, "ASCII string" box on Windows). Null: nothing is shown.
using FrameNoticeHook = void (*)(const char* text);
extern FrameNoticeHook FrameNotice;
