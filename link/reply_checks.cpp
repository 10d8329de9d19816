#include "reply_checks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device_errors.h"
#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "text_codepage.h"
#include "value_codec.h"

namespace {

int DataLength(const uint8_t* frame) { return frame[1] & 0x0F; }

bool CrcMatches(const uint8_t* frame) {
  const int n = DataLength(frame);
  const uint16_t sent = static_cast<uint16_t>(frame[kFrameHeadBytes + n] << 8 | frame[kFrameHeadBytes + n + 1]);
  return FrameCrc(frame, static_cast<size_t>(kFrameHeadBytes + n)) == sent;
}

const uint8_t* RequestBytes() { return Request.Frame + 1; }

// Error reply: the "N.err" hash, or the request's hash carried in data bytes
// 1..2 of a reply whose own hash differs from it in both bytes.
bool IsErrorReply(const uint8_t* reply) {
  const uint8_t* request = RequestBytes();
  const uint8_t* data = reply + kFrameHeadBytes;
  if ((reply[2] << 8 | reply[3]) == kErrorReplyHash) return true;
  return data[1] == request[2] && data[2] == request[3] && data[1] != reply[2] && data[2] != reply[3];
}

void ClearReply() {
  std::memset(Reply.ReplyBytes, 0, sizeof Reply.ReplyBytes);
  Reply.ReplyByteCount = 0;
}

int SuccessColour() {
  switch (Request.OperationKind) {
    case ReadOperation: return ReadColour;
    case WriteOperation: return WrittenColour;
    default: return -1;
  }
}

bool IsList(int record) { return ParamInfoTable[record].controlKind == ListControl; }

void PaintValueControl(uint32_t colour) {
  if (Request.ValueControl) Host().PaintControl(Request.ValueControl, colour);
}

void RestoreList(int record) {
  if (Request.ValueControl && IsList(record)) RestoreSavedSelection(Request.ValueControl, record);
}

int WorkTableNumber(int record) { return std::atoi(WorkTable[record].value); }

// Value text after a reply without a text of its own (commands): the text
// that was sent, for a write; nothing for a read.
bool TextOfReplyWithoutValue() { return Request.LastFrameKind == WriteOperation; }

// The table keeps nine characters of a value text.
constexpr size_t kStoredValueChars = 9;

void ShowValue(int record, const char* text) {
  if (Request.ValueControl) {
    if (IsList(record)) Host().SelectListItem(Request.ValueControl, std::atoi(text));
    else Host().SetControlText(Request.ValueControl, Cp1251ToWide(text).c_str());
  } else {
    char* value = WorkTable[record].value;
    std::memset(value, 0, kStoredValueChars + 1);
    std::memcpy(value, text, std::min<size_t>(std::strlen(text), kStoredValueChars));
  }
  SetReferenceValue(record, text);
}

}  // namespace

bool ReplyAddressMatches(const unsigned char* reply) {
  int address = Network().address;
  if (TagAddsOneToAddress(Request.ChannelTag)) ++address;
  switch (Network().addressLength) {
    case Address8Bit:
      return reply[0] == static_cast<uint8_t>(address);
    case Address11Bit:
      if (Model().echoCheck == EchoCheck::WhenEchoEnabled && !EchoAddressEnabled) return true;
      // The request bit belongs to the compared nibble: a reply carrying it fails.
      return reply[0] == static_cast<uint8_t>(address >> 3) && (reply[1] & 0xF0) == ((address & 7) << 5);
    default:
      return true;
  }
}

bool IsForeignValueReply(const uint8_t* reply) {
  const LinkModel& m = Model();
  if (m.applyReplyUnchecked && Request.CurrentParamIndex == m.applyRecord) return false;
  // Replies that fail these checks end the transaction with their own result.
  if (!CrcMatches(reply) || !ReplyAddressMatches(reply) || IsErrorReply(reply)) return false;

  const uint8_t* request = RequestBytes();
  if (reply[2] != request[2] || reply[3] != request[3]) return true;
  if (!TagHasIndex(Request.ChannelTag)) return false;
  const int n = DataLength(reply);
  if (n < 2) return true;
  const uint8_t* index = reply + kFrameHeadBytes + n - 2;
  return (index[0] << 8 | index[1]) != Request.ChannelTag;
}

int CheckValueReply(HWND owner) {
  const LinkModel& m = Model();
  const int record = Request.CurrentParamIndex;
  ParamRecord& info = ParamInfoTable[record];
  const uint8_t* reply = Reply.ReplyBytes;

  if (m.applyReplyUnchecked && record == m.applyRecord) return ReplyAccepted;

  if (!CrcMatches(reply)) {
    if (Request.ValueControl) {
      Host().ShowStatus(1, L"CRC ошибка");
      PaintValueControl(ErrorColour);
    }
    info.valueColour = ErrorColour;
    RestoreList(record);
    ReportDeviceError(owner, ErrorNumber(ReplyCrcError));
    return ReplyCrcError;
  }

  const int success = SuccessColour();
  if (success >= 0) {
    info.valueColour = static_cast<uint32_t>(success);
    if (!IsList(record)) PaintValueControl(static_cast<uint32_t>(success));
  }

  if (!ReplyAddressMatches(reply)) {
    Host().ShowStatus(1, L"Addr ошибка");
    info.valueColour = ErrorColour;
    if (!IsList(record)) PaintValueControl(ErrorColour);
    RestoreList(record);
    ReportDeviceError(owner, ErrorNumber(ReplyAddressError));
    return ReplyAddressError;
  }

  if (IsErrorReply(reply)) {
    const int code = reply[kFrameHeadBytes];
    info.valueColour = ErrorColour;
    PaintValueControl(ErrorColour);
    RestoreList(record);
    ReportDeviceError(owner, code);
    return code;
  }

  const int n = DataLength(reply);
  char* text = Values.ValueTextBuffer;
  const bool decoded = DecodeValueText(record, Request.RequestFormat, Request.ChannelTag, reply, n,
                                       IndexBytesForTag(Request.ChannelTag), text, sizeof Values.ValueTextBuffer);
  bool sentinelShown = false;
  if (decoded && (Request.RequestFormat == ValueFormat::Float24 || Request.RequestFormat == ValueFormat::Float24Padded)) {
    bool colourRecord = false;
    if (const char* sentinel = SentinelTextFor(record, reply[kFrameHeadBytes], &colourRecord)) {
      const std::string single = Utf8ToCp1251(sentinel);
      std::snprintf(text, sizeof Values.ValueTextBuffer, "%s", single.c_str());
      if (colourRecord) info.valueColour = ErrorColour;
      PaintValueControl(ErrorColour);
      sentinelShown = true;
    }
  }
  // A number cut to the table's width would be another number: such a reply is refused and
  // the table keeps what it had.
  if (decoded && !sentinelShown && std::strlen(text) > kStoredValueChars) {
    ClearReply();
    info.valueColour = ErrorColour;
    PaintValueControl(ErrorColour);
    RestoreList(record);
    ReportDeviceError(owner, ErrorNumber(ReplyValueTooLong));
    return ReplyValueTooLong;
  }
  if (decoded) UpdateKeyParamFromReply(record, text);
  ClearReply();
  if (decoded || TextOfReplyWithoutValue()) ShowValue(record, text);
  return ReplyAccepted;
}

int CheckAttributeReply(HWND owner) {
  const LinkModel& m = Model();
  const int record = Request.CurrentParamIndex;
  const int nameRecord = Request.NameParamIndex;
  ParamRecord& info = ParamInfoTable[record];
  uint32_t& colour = AttributeIsOwner(nameRecord) ? info.ownerColour : info.editColour;
  const uint8_t* reply = Reply.ReplyBytes;
  const bool protectionOn = WorkTableNumber(m.edPtRecord) != 0;
  HWND list = Request.ValueControl;
  auto restore = [&] {
    if (list) Host().SelectListItem(list, SavedAttributeSelection(record));
  };

  if (!CrcMatches(reply)) {
    if (list) Host().ShowStatus(1, L"CRC ошибка");
    colour = ErrorColour;
    restore();
    ReportDeviceError(owner, ErrorNumber(ReplyCrcError));
    return ReplyCrcError;
  }

  const int success = SuccessColour();
  if (success >= 0) colour = static_cast<uint32_t>(success);

  if (!ReplyAddressMatches(reply)) {
    Host().ShowStatus(1, L"Addr ошибка");
    info.editColour = ErrorColour;
    restore();
    ReportDeviceError(owner, ErrorNumber(ReplyAddressError));
    return ReplyAddressError;
  }

  if (IsErrorReply(reply)) {
    const int code = reply[kFrameHeadBytes];
    colour = ErrorColour;
    restore();
    if (!m.attrErrorReplyNeedsEdPt || protectionOn) ReportDeviceError(owner, code);
    return code;
  }

  const int n = DataLength(reply);
  if (n < 2 || n > 5) {
    if (list) Host().ShowStatus(1, L"Ошибка размера ответа Attr/Mstr");
    colour = ErrorColour;
    restore();
    if (m.sizeErrorAlwaysReported || protectionOn) ReportDeviceError(owner, ErrorNumber(ReplyAttributeSizeError));
    return ReplyAttributeSizeError;
  }

  const uint8_t* request = RequestBytes();
  const int requestLength = DataLength(request);
  const uint8_t* replyHash = reply + kFrameHeadBytes + n - 2;
  const uint8_t* requestHash = request + kFrameHeadBytes + requestLength - 2;
  if (requestLength < 2 || replyHash[0] != requestHash[0] || replyHash[1] != requestHash[1]) {
    if (list) Host().ShowStatus(1, L"Ошибка hash ответа Attr/Mstr");
    colour = ErrorColour;
    restore();
    if (protectionOn) ReportDeviceError(owner, ErrorNumber(ReplyAttributeHashError));
    return ReplyAttributeHashError;
  }

  // The attribute byte leads a reply shaped like the request.
  int position = kFrameHeadBytes + n - IndexBytesForTag(Request.ChannelTag) - 3;
  if (position < kFrameHeadBytes) position = kFrameHeadBytes;
  const int value = AttributeFromReplyByte(nameRecord, reply[position]);
  ClearReply();
  if (value < 0) return ReplyAccepted;

  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  if (AttributeIsOwner(nameRecord)) {
    CopyRecordText(WorkTable[record].owner, text);
    SetReferenceOwner(record, text);
  } else {
    CopyRecordText(WorkTable[record].edit, text);
    SetReferenceEdit(record, text);
  }
  if (list) Host().SelectListItem(list, value);
  return ReplyAccepted;
}

int RejectNonIntegerValue() {
  const int record = Request.CurrentParamIndex;
  if (Model().integerExemptRecords.Contains(record)) return 0;
  const char* text = WorkTable[record].value;
  bool fractional = false;
  for (int i = 0; i < 9 && text[i]; ++i)
    if (text[i] == ',' || text[i] == '.') fractional = true;
  if (!fractional) return 0;

  ParamInfoTable[record].valueColour = ErrorColour;
  PaintValueControl(ErrorColour);
  Report.ErrorSlot = ValueSide;
  ReportDeviceError(Run.CurrentPage, ErrorNumber(RefusedFraction));
  return kFractionalValueRefused;
}
