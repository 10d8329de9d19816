/*
 * Lays out records and whole configuration files as bytes at fixed offsets, independent of how the
 * compiler pads the structures. The table routines step through the records one at a time, and
 * SerializeConfigFile puts the header in front of them.
 */
#include "shell/config/config_image.h"

#include <cstring>

#include "link/byte_image.h"

using namespace byteimage;

namespace {

template <size_t N>
void PutText(uint8_t* at, const char (&text)[N]) { std::memcpy(at, text, N); }

// Copies the whole array and adds no terminator, so binary words kept behind a text survive the
// round trip.
template <size_t N>
void GetText(char (&text)[N], const uint8_t* at) { std::memcpy(text, at, N); }

}  // namespace

ParamRecordImage SerializeParamRecord(const ParamRecord& r) {
  ParamRecordImage image{};
  uint8_t* at = image.data();
  PutU32(at + 0, r.format);
  PutU32(at + 4, r.index);
  PutU32(at + 8, r.reserved);
  PutU32(at + 12, r.name);
  PutText(at + 16, r.value);
  PutText(at + 32, r.owner);
  PutU32(at + 36, r.ownerColour);
  PutText(at + 40, r.edit);
  PutU32(at + 44, r.editColour);
  PutU32(at + 48, r.valueColour);
  PutU32(at + 52, r.controlKind);
  return image;
}

// Mirrors SerializeParamRecord offset for offset; a change to one needs the same change in the
// other.
ParamRecord ParseParamRecord(const uint8_t* at) {
  ParamRecord r{};
  r.format = GetU32(at + 0);
  r.index = GetU32(at + 4);
  r.reserved = GetU32(at + 8);
  r.name = GetU32(at + 12);
  GetText(r.value, at + 16);
  GetText(r.owner, at + 32);
  r.ownerColour = GetU32(at + 36);
  GetText(r.edit, at + 40);
  r.editColour = GetU32(at + 44);
  r.valueColour = GetU32(at + 48);
  r.controlKind = GetU32(at + 52);
  return r;
}

// Record i starts at i * 56, so record 201 fills bytes 11256 to 11311 and the caller's buffer must
// hold all of them.
void SerializeParamTable(const ParamTable& table, uint8_t* image) {
  for (const ParamRecord& r : table) {
    const ParamRecordImage one = SerializeParamRecord(r);
    std::memcpy(image, one.data(), one.size());
    image += one.size();
  }
}

void ParseParamTable(const uint8_t* image, ParamTable& table) {
  for (ParamRecord& r : table) {
    r = ParseParamRecord(image);
    image += ParamRecordSize;
  }
}

ConfigFileImage SerializeConfigFile(const ConfigHeader& header, const ParamTable& records) {
  ConfigFileImage image{};
  const ConfigHeaderImage head = SerializeConfigHeader(header);
  std::memcpy(image.data(), head.data(), head.size());
  // Record 0 therefore starts at file byte 84 and record 201 at 84 + 11256 = 11340.
  SerializeParamTable(records, image.data() + ConfigHeaderSize);
  return image;
}
