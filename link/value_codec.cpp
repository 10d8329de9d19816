#include "value_codec.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "frame_codec.h"
#include "link_model.h"

void FloatToFloat24(float value, uint8_t out[3]) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  out[0] = static_cast<uint8_t>(bits >> 24);
  out[1] = static_cast<uint8_t>(bits >> 16);
  out[2] = static_cast<uint8_t>(bits >> 8);
}

float Float24ToFloat(const uint8_t bytes[3]) {
  const uint32_t bits = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

float ParseDecimalFloat(const char* text) {
  const char* p = text ? text : "";
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  const char* end = p + std::strlen(p);
  float value = 0.0f;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a single: as the C library would round it.
    const double wide = std::strtod(p, nullptr);
    value = wide > 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (result.ec != std::errc()) {
    value = 0.0f;
  }
  return negative ? -value : value;
}

void FormatFixed(char* out, size_t size, double value, int decimals) {
  std::snprintf(out, size, "%.*f", decimals, value);
  for (char* p = out; *p; ++p)
    if (*p == ',') *p = '.';
}

void NormalizeDecimalPoint() { NormalizeRecordDecimalPoint(Request.CurrentParamIndex); }

void NormalizeRecordDecimalPoint(int record) {
  if (record < 0 || record >= kRecordCount) return;
  if (ParamInfoTable[record].format != ValueFormat::Float24) return;
  char* text = WorkTable[record].value;
  for (int i = 0; i < 9 && text[i]; ++i) {
    if (text[i] == ',') {
      text[i] = '.';
      return;
    }
  }
}

namespace {

// strtol semantics: leading blanks, a sign, digits; out-of-range clamps.
long ParseInteger(const char* text) { return std::strtol(text, nullptr, 10); }

// The number an integer format puts on the line: the first 9 characters, as the packing reads them.
long WireInteger(int record, const char* text) {
  char head[10] = {};
  for (int i = 0; i < 9 && text[i]; ++i) head[i] = text[i];
  long v = ParseInteger(head);
  // The instrument counts the sensor-type list from 1, the list from 0.
  if (Model().inputTypeRecords.Contains(record) && v < std::numeric_limits<long>::max()) ++v;
  return v;
}

}  // namespace

bool ValueFitsFormat(int record, uint8_t format, const char* text) {
  long largest = 0;
  switch (format) {
    case ValueFormat::Byte: largest = 0xFF; break;
    case ValueFormat::Unsigned16: largest = 0xFFFF; break;
    default: return true;
  }
  const long v = WireInteger(record, text);
  return v >= 0 && v <= largest;
}

void PackValueBytes() {
  const int record = Request.CurrentParamIndex;
  char* text = Values.ValueTextBuffer;
  std::memset(text, 0, sizeof Values.ValueTextBuffer);
  std::memcpy(text, WorkTable[record].value, 9);

  uint8_t* data = Request.Frame + 1 + kFrameHeadBytes;
  switch (Request.RequestFormat) {
    // A value that does not fit (ValueFitsFormat) is refused before the frame goes out.
    case ValueFormat::Byte: {
      const long v = WireInteger(record, text);
      if (v >= 0 && v <= 255) data[0] = static_cast<uint8_t>(v);
      break;
    }
    case ValueFormat::Unsigned16: {
      const unsigned long v = static_cast<unsigned long>(WireInteger(record, text));
      data[0] = static_cast<uint8_t>(v >> 8);
      data[1] = static_cast<uint8_t>(v);
      break;
    }
    case ValueFormat::Float24:
    case ValueFormat::Float24Padded:
      Values.PackedValue = ParseDecimalFloat(text);
      if (Model().roundValue) Model().roundValue();
      FloatToFloat24(Values.PackedValue, data);
      break;
    default:
      break;  // commands and read-only texts carry no value bytes
  }
}

void LeaveUnchanged() {}

int IndexBytesForTag(uint16_t tag) { return TagHasIndex(tag) ? 2 : 0; }

int Float24Decimals(int record, uint16_t tag) {
  const LinkModel& m = Model();
  const auto& rules = m.decimals;
  int chosen = -1;
  // A dP outside 0..3 leaves the choice of the rule before.
  auto followDecimalPoint = [&](int input) {
    const int dp = DecimalPointOf(input);
    if (dp >= 0 && dp <= 3) chosen = dp;
  };
  auto applyFixed = [&](const FixedDecimals* table, int count) {
    for (int i = 0; i < count; ++i)
      if (table[i].record == record) chosen = table[i].decimals;
  };

  if (rules.input1Records.Contains(record)) followDecimalPoint(0);
  if (rules.input2Records.Contains(record)) followDecimalPoint(1);
  if (rules.firstTags.Contains(tag)) {
    followDecimalPoint(0);
    applyFixed(rules.fixed1, rules.fixed1Count);
  } else if (tag == rules.secondTag) {
    followDecimalPoint(1);
    applyFixed(rules.fixed2, rules.fixed2Count);
  }
  if (IsGraphPoint(record)) followDecimalPoint(0);
  if (m.decimalsOverride) {
    const int over = m.decimalsOverride(record, tag, chosen);
    if (over >= 0) chosen = over;
  }
  return chosen;
}

bool DecodeValueText(int record, uint8_t format, uint16_t tag, const uint8_t* frame, int dataLength,
                     int indexBytes, char* out, size_t size) {
  // Positions are counted back from the end of the data; keep them inside the
  // reply buffer whatever length the instrument announced.
  auto at = [&](int dataPosition) {
    int i = kFrameHeadBytes + dataPosition;
    if (i < 0) i = 0;
    if (i >= kMaxFrameBytes) i = kMaxFrameBytes - 1;
    return frame[i];
  };
  switch (format) {
    case ValueFormat::Byte: {
      int v = at(dataLength - indexBytes - 1);
      if (Model().inputTypeRecords.Contains(record)) --v;
      std::snprintf(out, size, "%d", v);
      return true;
    }
    case ValueFormat::Unsigned16: {
      const unsigned v = unsigned{at(dataLength - indexBytes - 2)} << 8 | at(dataLength - indexBytes - 1);
      std::snprintf(out, size, "%u", v);
      return true;
    }
    case ValueFormat::Float24:
    case ValueFormat::Float24Padded: {
      const uint8_t bytes[3] = {at(0), at(1), at(2)};
      Values.PackedValue = Float24ToFloat(bytes);
      int decimals = Float24Decimals(record, tag);
      if (decimals < 0) decimals = Model().decimals.fallbackDecimals;
      FormatFixed(out, size, Values.PackedValue, decimals);
      return true;
    }
    case ValueFormat::ReversedText8: {
      if (size == 0) return true;
      size_t n = 0;
      for (int i = 7; i >= 0 && n + 1 < size; --i) out[n++] = static_cast<char>(at(i));
      out[n] = '\0';
      return true;
    }
    default:
      return false;
  }
}

const char* SentinelTextFor(int record, uint8_t firstDataByte, bool* colourRecord) {
  const LinkModel& m = Model();
  for (int s = 0; s < m.sentinelSetCount; ++s) {
    const SentinelSet& set = m.sentinelSets[s];
    if (!set.records.Contains(record)) continue;
    for (int i = 0; i < set.textCount; ++i) {
      if (set.texts[i].firstByte == firstDataByte) {
        if (colourRecord) *colourRecord = set.colourRecord;
        return set.texts[i].text;
      }
    }
  }
  return nullptr;
}

int AttributeFromReplyByte(int nameRecord, uint8_t attributeByte) {
  const LinkModel& m = Model();
  if (nameRecord == m.attrRecord) return attributeByte;
  if (nameRecord == m.mstrRecord) return attributeByte >> 1;
  if (nameRecord == m.secondAttrRecord) return attributeByte & 1;
  return -1;
}

bool AttributeIsOwner(int nameRecord) { return nameRecord == Model().mstrRecord; }
