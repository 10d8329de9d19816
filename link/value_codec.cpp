/*
 * Turns value texts into the bytes of a write frame and reply bytes back into text, as the
 * record's format directs. On a write, PackValueBytes takes the text from WorkTable, lets
 * ValueFitsFormat judge it and leaves the verdict in Values.PackedTextFits before touching the
 * frame's value bytes. On a reply, DecodeValueText picks the bytes by format and asks
 * Float24Decimals how many digits to print. Both ways shift the sensor-type list by one and leave
 * a Float24 number in Values.PackedValue, so a change to one must be matched in the other.
 */
#include "value_codec.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "frame_codec.h"
#include "link_model.h"

// Dropping the low byte costs precision: 0.1 is 3D CC CC CD, travels as 3D CC CC and reads back as
// about 0.0999985, which three decimals still print as 0.100.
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

void FormatFixed(char* out, size_t size, double value, int decimals) {
  std::snprintf(out, size, "%.*f", decimals, value);
  // printf takes its decimal separator from the C locale; without grouping, a comma here can only
  // be that separator.
  for (char* p = out; *p; ++p)
    if (*p == ',') *p = '.';
}

void NormalizeDecimalPoint() { NormalizeRecordDecimalPoint(Request.CurrentParamIndex); }

void NormalizeRecordDecimalPoint(int record) {
  if (record < 0 || record >= kRecordCount) return;
  if (ParamInfoTable[record].format != ValueFormat::Float24) return;
  PointForFirstComma(WorkTable[record].value);
}

void PointForFirstComma(char* text) {
  // Only the first comma is turned, so "1,2,3" becomes "1.2,3" and ReadValueText still refuses it.
  for (int i = 0; i < 9 && text[i]; ++i) {
    if (text[i] == ',') {
      text[i] = '.';
      return;
    }
  }
}

namespace {

// The packing takes the first nine characters of a value text; a record holds sixteen.
constexpr size_t kPackedCharacters = 9;
constexpr size_t kValueTextBytes = sizeof(ParamRecord{}.value);

// The cast matters: isspace is undefined for a negative char, which letters outside ASCII can be.
bool IsBlank(char c) { return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0; }

// A sign, then digits with at most one point among them (`point` allowed), at least one digit.
bool IsPlainNumber(const char* begin, const char* end, bool point) {
  if (begin != end && (*begin == '+' || *begin == '-')) ++begin;
  bool digit = false;
  for (const char* p = begin; p != end; ++p) {
    if (*p >= '0' && *p <= '9') {
      digit = true;
    } else if (*p == '.' && point) {
      // A second point now falls through to the refusal. "5." and ".5" pass, a lone "." fails for
      // want of a digit.
      point = false;
    } else {
      return false;
    }
  }
  return digit;
}

// The number of a value text as the packing of `record` in `format` puts it on the line: the
// instrument counts the sensor-type list from 1, the list from 0.
long WireInteger(int record, double number) {
  const long v = static_cast<long>(number);
  return Model().inputTypeRecords.Contains(record) ? v + 1 : v;
}

}  // namespace

bool ReadValueText(uint8_t format, const char* text, double* number) {
  *number = 0.0;
  const bool whole = format == ValueFormat::Byte || format == ValueFormat::Unsigned16;
  const bool decimal = format == ValueFormat::Float24 || format == ValueFormat::Float24Padded;
  if (!text || (!whole && !decimal)) return false;

  // A text that fills all sixteen bytes may have no terminator, so the length is bounded.
  const char* end = text + strnlen(text, kValueTextBytes);
  const char* begin = text;
  while (begin != end && IsBlank(*begin)) ++begin;
  const char* last = begin;
  while (last != end && !IsBlank(*last)) ++last;
  for (const char* p = last; p != end; ++p)
    if (!IsBlank(*p)) return false;  // a second word, or a blank inside the number
  // Measured from the start of the text, not of the number, because leading blanks use up packed
  // characters too.
  if (last - text > static_cast<std::ptrdiff_t>(kPackedCharacters)) return false;  // cut by the packing
  if (!IsPlainNumber(begin, last, decimal)) return false;

  const bool negative = *begin == '-';
  // from_chars takes no '+', so the sign is remembered, skipped and applied afterwards.
  if (*begin == '+' || *begin == '-') ++begin;
  if (whole) {
    long v = 0;
    // Nine characters hold no number beyond a long.
    if (std::from_chars(begin, last, v).ec != std::errc()) return false;
    *number = static_cast<double>(negative ? -v : v);
    return true;
  }
  float v = 0.0f;
  // Reading straight into a float rounds once, and from_chars ignores the locale.
  if (std::from_chars(begin, last, v, std::chars_format::fixed).ec != std::errc()) return false;
  *number = static_cast<double>(negative ? -v : v);
  return true;
}

bool ValueFitsFormat(int record, uint8_t format, const char* text, double* number) {
  double read = 0.0;
  bool fits = true;
  switch (format) {
    case ValueFormat::Byte:
    case ValueFormat::Unsigned16: {
      const long largest = format == ValueFormat::Byte ? 0xFF : 0xFFFF;
      fits = ReadValueText(format, text, &read);
      // The range is checked after the list shift: 255 typed for a sensor-type byte becomes 256
      // and is refused.
      const long v = WireInteger(record, read);
      fits = fits && v >= 0 && v <= largest;
      break;
    }
    case ValueFormat::Float24: {
      // Packed once its first decimal comma became a point (NormalizeDecimalPoint).
      char normalized[kValueTextBytes + 1] = {};
      // Works on a copy, so the caller's text keeps its comma. "1,5" thus fits Float24, while
      // Float24Padded, which has no such step, refuses it.
      std::memcpy(normalized, text, strnlen(text, kValueTextBytes));
      PointForFirstComma(normalized);
      fits = ReadValueText(format, normalized, &read);
      break;
    }
    case ValueFormat::Float24Padded:
      fits = ReadValueText(format, text, &read);
      break;
    default:
      break;  // no number to carry
  }
  // Set on a refusal too: "300" for a byte gives 300 and false; unreadable text gives 0.
  if (number) *number = read;
  return fits;
}

void PackValueBytes() {
  const int record = Request.CurrentParamIndex;
  // Taken once: the text judged is the text packed, whatever the table holds meanwhile.
  char taken[kValueTextBytes + 1] = {};
  std::memcpy(taken, WorkTable[record].value, kValueTextBytes);
  char* text = Values.ValueTextBuffer;
  std::memset(text, 0, sizeof Values.ValueTextBuffer);
  std::memcpy(text, taken, kPackedCharacters);

  double number = 0.0;
  // Judges the full text rather than the nine characters kept in ValueTextBuffer, so a longer
  // number is refused instead of being sent cut short.
  Values.PackedTextFits = ValueFitsFormat(record, Request.RequestFormat, taken, &number);
  // Refused before the frame goes out; its value bytes stay zero.
  if (!Values.PackedTextFits) return;
  uint8_t* data = Request.Frame + 1 + kFrameHeadBytes;
  switch (Request.RequestFormat) {
    case ValueFormat::Byte:
      data[0] = static_cast<uint8_t>(WireInteger(record, number));
      break;
    case ValueFormat::Unsigned16: {
      const unsigned long v = static_cast<unsigned long>(WireInteger(record, number));
      // High byte first: 1000 goes out as 03 E8.
      data[0] = static_cast<uint8_t>(v >> 8);
      data[1] = static_cast<uint8_t>(v);
      break;
    }
    case ValueFormat::Float24:
    case ValueFormat::Float24Padded:
      Values.PackedValue = static_cast<float>(number);
      // The optional rounding step takes no argument and works through Values.PackedValue, so it
      // must run between the assignment above and the conversion below.
      if (Model().roundValue) Model().roundValue();
      FloatToFloat24(Values.PackedValue, data);
      break;
    default:
      break;  // commands and read-only texts carry no value bytes
  }
}

void LeaveUnchanged() {}

int IndexBytesForTag(uint16_t tag) { return TagHasIndex(tag) ? 2 : 0; }

// Rules run from general to specific and the last one that yields a number wins. With a decimal
// point of 2 and a fixed entry of 1 for the record, the result is 1, unless the graph rule or the
// model's override replaces it.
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
    // No early exit: of several entries for one record, the last counts.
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
    // The override sees the choice so far; a negative answer keeps it.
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
    // `frame` must start at the frame head, one byte later than Request.Frame does when a write is
    // packed.
    int i = kFrameHeadBytes + dataPosition;
    if (i < 0) i = 0;
    if (i >= kMaxFrameBytes) i = kMaxFrameBytes - 1;
    return frame[i];
  };
  switch (format) {
    case ValueFormat::Byte: {
      int v = at(dataLength - indexBytes - 1);
      // Undoes the shift of WireInteger: 1 on the line is list item 0.
      if (Model().inputTypeRecords.Contains(record)) --v;
      std::snprintf(out, size, "%d", v);
      return true;
    }
    case ValueFormat::Unsigned16: {
      // With four data bytes, two of them index, the value is at positions 0 and 1: 01 2C gives
      // 300.
      const unsigned v = unsigned{at(dataLength - indexBytes - 2)} << 8 | at(dataLength - indexBytes - 1);
      std::snprintf(out, size, "%u", v);
      return true;
    }
    case ValueFormat::Float24:
    case ValueFormat::Float24Padded: {
      // Counted from the start of the data, so neither the announced length nor the index bytes
      // matter here.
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
      // The last character arrives first. One byte stays free for the terminator, so a smaller
      // buffer shortens the text.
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
    // A matching set without this byte doesn't end the search; a later set may hold it. When
    // nothing matches, `colourRecord` is left untouched.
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
  // One reply byte carries two attributes: 5 gives 2 here from the upper seven bits and 1 below
  // from the lowest bit.
  if (nameRecord == m.mstrRecord) return attributeByte >> 1;
  if (nameRecord == m.secondAttrRecord) return attributeByte & 1;
  return -1;
}

bool AttributeIsOwner(int nameRecord) { return nameRecord == Model().mstrRecord; }
