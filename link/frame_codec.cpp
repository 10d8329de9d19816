/*
 * Turns the shared request context into the bytes and text of a frame, and a received text back
 * into bytes. Both request builders take one path: StartFrame clears the buffers and writes the
 * address, the builder adds length, hash and data, and FinishFrame appends the checksum and makes
 * the text form. The context in Request (tag, format, record indexes) must be set before a builder
 * runs, as PrepareValueRequest does. Position 0 of Request.Frame stays out of the checksum, so
 * frame bytes count from position 1.
 */
#include "frame_codec.h"

#include <cstdlib>
#include <cstring>

#include "link_model.h"
#include "value_codec.h"

FrameNoticeHook FrameNotice = nullptr;

uint16_t UpdateCrc16(uint8_t value, int bitCount, uint16_t reg) {
  if (bitCount <= 0) return reg;
  if (bitCount > 8) bitCount = 8;
  // The shift puts bit bitCount - 1 under the 0x80 test, so it is the low bitCount bits of value
  // that go in: with 7 bits, 78 (1001110) becomes 10011100 and its last 0 is never fed.
  unsigned bits = static_cast<unsigned>(value) << (8 - bitCount);
  for (int i = 0; i < bitCount; ++i) {
    const bool inputBit = (bits & 0x80) != 0;
    const bool topBit = (reg & 0x8000) != 0;
    reg = static_cast<uint16_t>(reg << 1);
    if (inputBit != topBit) reg ^= kFrameCrcPolynomial;
    bits <<= 1;
  }
  return reg;
}

uint16_t FrameCrc(const uint8_t* bytes, size_t count) {
  uint16_t reg = 0;
  for (size_t i = 0; i < count; ++i) reg = UpdateCrc16(bytes[i], 8, reg);
  return reg;
}

uint16_t ComputeFrameCrc(const uint8_t* frameBuffer, size_t count) {
  return FrameCrc(frameBuffer + 1, count);
}

namespace {

constexpr int kBlankSymbol = 39;

// Symbol code of a mnemonic character; -1 outside the symbol set.
int SymbolCode(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  switch (c) {
    case '-': return 36;
    case '_': return 37;
    case '/': return 38;
    default: return -1;
  }
}

char NibbleLetter(unsigned v) { return static_cast<char>('G' + (v & 15)); }

// Value of a letter 'G'..'V', or -1.
int LetterNibble(char c) {
  const int v = static_cast<unsigned char>(c) - 'G';
  return v >= 0 && v <= 15 ? v : -1;
}

}  // namespace

// Each symbol goes in as 7 bits, its code * 2 plus 1 when a dot follows, so a dot takes no symbol
// of its own. "N.err" feeds 47, 28, 54, 54; a shorter name is filled up with blanks (78), and
// whatever follows the fourth symbol is not looked at.
uint16_t HashParamName(const char* mnemonic) {
  const char* p = mnemonic ? mnemonic : "";
  uint16_t reg = 0;
  for (int symbol = 0; symbol < 4; ++symbol) {
    int code;
    if (*p == ' ' || *p == '\0') {
      code = kBlankSymbol;  // not consumed: every later symbol is a blank too
    } else {
      code = SymbolCode(*p);
      if (code < 0) return 0;
      ++p;
    }
    int dot = 0;
    if (*p == '.') {
      dot = 1;
      ++p;
    }
    reg = UpdateCrc16(static_cast<uint8_t>(code * 2 + dot), 7, reg);
  }
  return reg;
}

uint16_t EncodeAsciiFrame(const uint8_t* frameBuffer, size_t count, char* text) {
  if (count < 6 || count > static_cast<size_t>(kMaxFrameBytes)) return 0;
  size_t pos = 0;
  text[pos++] = '#';
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = frameBuffer[1 + i];
    text[pos++] = NibbleLetter(b >> 4);
    text[pos++] = NibbleLetter(b);
  }
  text[pos++] = '\r';
  return static_cast<uint16_t>(pos);
}

uint16_t DecodeAsciiFrame(const char* text, size_t length, uint8_t* bytes) {
  // A text longer than the longest frame would decode past the reply buffer.
  if (length < static_cast<size_t>(kMinFrameText) || length > static_cast<size_t>(kMaxFrameText))
    return 0;
  if (text[0] != '#') return 1;
  size_t pos = 1;
  size_t count = 0;
  // Stops short of the end to leave the carriage return: a text of 14 characters gives 6 pairs and
  // returns 14. An odd length can never equal the result, which is even here.
  while (pos < length - 2) {
    const int high = LetterNibble(text[pos]);
    const int low = LetterNibble(text[pos + 1]);
    if (high < 0 || low < 0) return 0;
    bytes[count++] = static_cast<uint8_t>(high << 4 | low);
    pos += 2;
  }
  if (text[pos] != '\r') return 2;
  return static_cast<uint16_t>(2 * count + 2);
}

// Character 4 is the low half of the second frame byte, where the builders put the data length
// beside the request bit and the low address bits.
int DataLengthFromHead(const char* head) { return LetterNibble(head[4]); }

namespace {

constexpr int kMaxAddress8Bit = 255;
constexpr int kMaxAddress11Bit = 2047;

uint8_t* FrameBytes() { return Request.Frame + 1; }
uint8_t* FrameData() { return Request.Frame + 1 + kFrameHeadBytes; }

void PutU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}

// Steps common to both builders: clear, remember the kind, address bytes.
// False when the configured address is out of range.
bool StartFrame(int kind) {
  std::memset(Request.Frame, 0, sizeof Request.Frame);
  std::memset(Request.RequestText, 0, sizeof Request.RequestText);
  Request.RequestTextLength = 0;
  Request.FrameLength = 0;
  Request.Frame[0] = '#';
  Request.LastFrameKind = kind;

  int address = Network().address;
  if (address < 0 || address > Model().maxNetworkAddress) return false;
  if (TagAddsOneToAddress(Request.ChannelTag)) {
    ++address;
    const int lastAddress = Network().addressLength == Address11Bit ? kMaxAddress11Bit : kMaxAddress8Bit;
    if (Model().nextAddressMustFit && address > lastAddress) return false;
  }

  uint8_t* frame = FrameBytes();
  switch (Network().addressLength) {
    case Address8Bit:
      frame[0] = static_cast<uint8_t>(address);
      frame[1] = 0;
      break;
    case Address11Bit:
      // The upper eight bits fill the first byte and the lower three the top of the second, whose
      // other bits take the request bit and length: 1025 gives 128 and 0x20.
      frame[0] = static_cast<uint8_t>(address >> 3);
      frame[1] = static_cast<uint8_t>((address & 7) << 5);
      break;
    default:
      break;
  }
  return true;
}

// Checksum and text form of a frame with `dataLength` data bytes.
int FinishFrame(int kind, int dataLength) {
  const bool read = kind != WriteOperation;
  const size_t crcAt = kFrameHeadBytes + static_cast<size_t>(dataLength);
  const uint16_t crc = FrameCrc(FrameBytes(), crcAt);
  // A zero checksum counts as a failed build; FrameLength and the text length then stay at the 0
  // StartFrame set.
  if (crc == 0) return read ? FrameReadCrcZero : FrameWriteCrcZero;
  PutU16(FrameBytes() + crcAt, crc);
  Request.FrameLength = static_cast<int>(crcAt + 2);
  Request.RequestTextLength =
      EncodeAsciiFrame(Request.Frame, static_cast<size_t>(Request.FrameLength), Request.RequestText);
  if (Request.RequestTextLength < kMinFrameText) return read ? FrameReadTextTooShort : FrameWriteTextTooShort;
  return FrameBuilt;
}

// Must run before StartFrame, which overwrites LastFrameKind; a remembered kind other than write
// counts as a read.
int ResolveKind(int kind) {
  if (kind == ReadOperation || kind == WriteOperation) return kind;
  return Request.LastFrameKind == WriteOperation ? WriteOperation : ReadOperation;
}

}  // namespace

int BuildRequestFrame(int, int kind) {
  kind = ResolveKind(kind);
  const bool write = kind == WriteOperation;
  // A frame that never reaches the packing carries no value to refuse.
  Values.PackedTextFits = true;
  if (write) NormalizeDecimalPoint();
  if (!StartFrame(kind)) return FrameAddressOutOfRange;

  const bool indexed = TagHasIndex(Request.ChannelTag);
  const int indexBytes = indexed ? 2 : 0;
  const int dataLength = (write ? Request.RequestFormat : 0) + indexBytes;
  // Only the formats of the record lists reach here; anything longer than a
  // frame can carry is not built.
  if (dataLength > kMaxFrameDataBytes) return write ? FrameWriteTextTooShort : FrameReadTextTooShort;

  uint8_t* frame = FrameBytes();
  frame[1] |= static_cast<uint8_t>(dataLength | (write ? 0 : kRequestBit));
  if (write) PackValueBytes();
  PutU16(frame + 2, HashParamName(ParamMnemonic(Request.NameParamIndex)));
  // The index follows the value in a write and stands alone in a read. With RequestFormat 3 an
  // indexed write has 5 data bytes, the index in bytes 3 and 4, and comes to 11 frame bytes or 24
  // characters.
  if (indexed) PutU16(FrameData() + (write ? Request.RequestFormat : 0), Request.ChannelTag);
  return FinishFrame(kind, dataLength);
}

int BuildAttributeFrame(int, int kind) {
  kind = ResolveKind(kind);
  const bool write = kind == WriteOperation;
  if (!StartFrame(kind)) return FrameAddressOutOfRange;

  const bool indexed = TagHasIndex(Request.ChannelTag);
  const int indexBytes = indexed ? 2 : 0;
  const int dataLength = (write ? Request.RequestFormat : 2) + indexBytes;
  // Below 2 the parameter hash, placed at dataLength - 2 in the data, would fall back into the
  // frame head.
  if (dataLength < 2 || dataLength > kMaxFrameDataBytes)
    return write ? FrameWriteTextTooShort : FrameReadTextTooShort;

  uint8_t* frame = FrameBytes();
  frame[1] |= static_cast<uint8_t>(dataLength | (write ? 0 : kRequestBit));
  if (write) PackAttributeByte();
  PutU16(frame + 2, HashParamName(ParamMnemonic(Request.NameParamIndex)));
  // The hash in the head names the attribute pseudo-parameter, this one the parameter whose
  // attributes are meant. An indexed write with format 3 holds the attribute in byte 0, the index
  // in 1 and 2 and this hash in 3 and 4.
  PutU16(FrameData() + dataLength - 2, HashParamName(ParamMnemonic(Request.CurrentParamIndex)));
  if (indexed) PutU16(FrameData() + (write ? 1 : 0), Request.ChannelTag);
  return FinishFrame(kind, dataLength);
}

void PackAttributeByte() {
  const ParamRecord& rec = WorkTable[Request.CurrentParamIndex];
  char edit[5] = {}, owner[5] = {};
  std::memcpy(edit, rec.edit, 4);
  std::memcpy(owner, rec.owner, 4);
  const int editValue = std::atoi(edit);
  const int ownerValue = std::atoi(owner);

  const LinkModel& m = Model();
  int byte;
  if (Request.NameParamIndex == m.attrRecord) {
    byte = editValue;
  } else if (Request.NameParamIndex == m.mstrRecord || Request.NameParamIndex == m.secondAttrRecord) {
    // Both settings share the byte: edit 1 with owner 0 gives 1, both at 1 give 3.
    byte = editValue + 2 * ownerValue;
  } else {
    if (FrameNotice) FrameNotice("Ошибка формирования параметра атрибутов.  ");
    byte = 0;
  }
  FrameData()[0] = static_cast<uint8_t>(byte);
}

int PrepareValueRequest(int record, uint16_t tag, int kind) {
  Request.ChannelTag = tag;
  Request.CurrentParamIndex = record;
  Request.NameParamIndex = record;
  Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[record].format);
  Request.OperationKind = kind;
  return BuildRequestFrame(record, kind);
}
