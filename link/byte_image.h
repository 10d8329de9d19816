// Little-endian field access for the binary images the programs store or exchange
// (configuration file, parameter records, chart data block). Images are read and written
// field by field so the 64-bit build produces exactly the bytes of the file formats.
#pragma once

#include <cstdint>
#include <cstring>

namespace byteimage {

inline void PutU32(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
  at[2] = uint8_t(v >> 16);
  at[3] = uint8_t(v >> 24);
}

inline uint32_t GetU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline void PutI32(uint8_t* at, int32_t v) { PutU32(at, uint32_t(v)); }
inline int32_t GetI32(const uint8_t* at) { return int32_t(GetU32(at)); }

inline void PutF64(uint8_t* at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(at, uint32_t(bits));
  PutU32(at + 4, uint32_t(bits >> 32));
}

inline double GetF64(const uint8_t* at) {
  const uint64_t bits = uint64_t(GetU32(at)) | uint64_t(GetU32(at + 4)) << 32;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace byteimage
