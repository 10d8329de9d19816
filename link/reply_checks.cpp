/*
 * Judges a decoded reply against the request in flight and carries its result into the tables and
 * the TransferOutcome. Both reply checks go from CRC to address to the instrument's error reply,
 * and the first failure colours the record, puts the list selection back and ends the check. Only
 * an accepted reply updates the reference texts. The thread's Request and Reply must therefore
 * still belong to the same transaction. The fraction check works on the work table's text instead
 * and needs no reply.
 */
#include "reply_checks.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "device_errors.h"
#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "reply_frame.h"
#include "text_codepage.h"
#include "value_codec.h"

namespace {

// The low four bits hold the data byte count, so it is 0..15 whatever arrives.
int DataLength(const uint8_t* frame) { return frame[1] & 0x0F; }

const uint8_t* RequestBytes() { return Request.Frame + 1; }

void ClearReply() {
  std::memset(Reply.ReplyBytes, 0, sizeof Reply.ReplyBytes);
  Reply.ReplyByteCount = 0;
}

int SuccessColour() {
  switch (Request.OperationKind) {
    case ReadOperation: return ReadColour;
    case WriteOperation: return WrittenColour;
    // Any other operation kind leaves the colours as they are; callers test for a negative result.
    default: return -1;
  }
}

bool IsList(int record) { return ParamInfoTable[record].controlKind == ListControl; }

// A failed value request puts a list back to the selection saved before it.
void RestoreList(int record, TransferOutcome& outcome) {
  if (IsList(record)) outcome.SelectItem(SavedSelection(record));
}

// The error report, and what it adds to a display.
int ReportError(int code, TransferOutcome& outcome) {
  NoteReportedError(outcome, ReportDeviceError(code));
  return code;
}

// An empty or non-numeric text counts as 0.
int WorkTableNumber(int record) { return std::atoi(WorkTable[record].value); }

// Value text after a reply without a text of its own (commands): the text
// that was sent, for a write; nothing for a read.
bool TextOfReplyWithoutValue() { return Request.LastFrameKind == WriteOperation; }

// A value no control shows goes to the work table (nine characters); a shown one reaches it
// through its control.
void ShowValue(int record, const char* text, TransferOutcome& outcome) {
  if (outcome.shown) {
    if (IsList(record)) outcome.SelectItem(std::atoi(text));
    else outcome.SetControlText(Cp1251ToWide(text));
  } else {
    KeepValueText(record, text);
  }
  // The reference follows in both cases, so later comparisons see this text as the instrument's.
  SetReferenceValue(record, text);
}

}  // namespace

// Returns ReplyAccepted, one of the program's reply errors or the instrument's own code. The
// success colour is set before the address and error tests, and their failures overwrite it.
int CheckValueReply(TransferOutcome& outcome) {
  const LinkModel& m = Model();
  const int record = Request.CurrentParamIndex;
  ParamRecord& info = ParamInfoTable[record];
  const uint8_t* reply = Reply.ReplyBytes;

  // For such a model this record's reply is accepted before even the CRC is looked at, with no
  // colour or text changed.
  if (m.applyReplyUnchecked && record == m.applyRecord) return ReplyAccepted;

  // Comes first, because the later tests read bytes that a disturbed line may have altered.
  if (!ReplyCrcMatches(reply)) {
    if (outcome.shown) {
      outcome.Status(1, L"CRC ошибка");
      outcome.Paint(ErrorColour);
    }
    info.valueColour = ErrorColour;
    RestoreList(record, outcome);
    ReportError(ErrorNumber(ReplyCrcError), outcome);
    return ReplyCrcError;
  }

  const int success = SuccessColour();
  if (success >= 0) {
    info.valueColour = static_cast<uint32_t>(success);
    // A list gets no success paint; its colour is kept in the record only.
    if (!IsList(record)) outcome.Paint(static_cast<uint32_t>(success));
  }

  if (!ReplyAddressMatches(reply)) {
    outcome.Status(1, L"Addr ошибка");
    info.valueColour = ErrorColour;
    if (!IsList(record)) outcome.Paint(ErrorColour);
    RestoreList(record, outcome);
    ReportError(ErrorNumber(ReplyAddressError), outcome);
    return ReplyAddressError;
  }

  if (IsErrorReply(reply)) {
    // The first data byte of an error reply is the instrument's code. It is returned unchanged,
    // below the program's own results.
    const int code = reply[kFrameHeadBytes];
    info.valueColour = ErrorColour;
    outcome.Paint(ErrorColour);
    RestoreList(record, outcome);
    return ReportError(code, outcome);
  }

  const ReplyValue value = DecodeReplyValue();
  // A sentinel is no failure: its error colour replaces the success colour, but the text is still
  // shown and the reply accepted.
  if (value.sentinel) {
    outcome.sentinel = true;
    if (value.sentinelColoursRecord) info.valueColour = ErrorColour;
    outcome.Paint(ErrorColour);
  }
  // The text to show lies in Values, so clearing the reply does not affect it.
  ClearReply();
  // A write whose reply decodes to nothing shows the text still in the buffer from packing; a read
  // shows nothing.
  if (value.decoded || TextOfReplyWithoutValue()) ShowValue(record, Values.ValueTextBuffer, outcome);
  return ReplyAccepted;
}

// The name record decides whether the owner or the edit attribute is meant, while the current
// record receives it. Failures after the address test always return their code, even when the
// model or the protection setting suppresses the report.
int CheckAttributeReply(TransferOutcome& outcome) {
  const LinkModel& m = Model();
  const int record = Request.CurrentParamIndex;
  const int nameRecord = Request.NameParamIndex;
  ParamRecord& info = ParamInfoTable[record];
  uint32_t& colour = AttributeIsOwner(nameRecord) ? info.ownerColour : info.editColour;
  const uint8_t* reply = Reply.ReplyBytes;
  // Taken from the work table, so it reflects the configuration being edited. It only influences
  // whether errors are reported.
  const bool protectionOn = WorkTableNumber(m.edPtRecord) != 0;
  const bool list = outcome.shown;
  auto restore = [&] { outcome.SelectItem(SavedAttributeSelection(record)); };

  if (!ReplyCrcMatches(reply)) {
    if (list) outcome.Status(1, L"CRC ошибка");
    colour = ErrorColour;
    restore();
    ReportError(ErrorNumber(ReplyCrcError), outcome);
    return ReplyCrcError;
  }

  const int success = SuccessColour();
  if (success >= 0) colour = static_cast<uint32_t>(success);

  if (!ReplyAddressMatches(reply)) {
    outcome.Status(1, L"Addr ошибка");
    info.editColour = ErrorColour;
    restore();
    ReportError(ErrorNumber(ReplyAddressError), outcome);
    return ReplyAddressError;
  }

  if (IsErrorReply(reply)) {
    const int code = reply[kFrameHeadBytes];
    colour = ErrorColour;
    restore();
    if (!m.attrErrorReplyNeedsEdPt || protectionOn) ReportError(code, outcome);
    return code;
  }

  const int n = DataLength(reply);
  // The lower bound also keeps the hash position below from falling before the data.
  if (n < 2 || n > 5) {
    if (list) outcome.Status(1, L"Ошибка размера ответа Attr/Mstr");
    colour = ErrorColour;
    restore();
    if (m.sizeErrorAlwaysReported || protectionOn) ReportError(ErrorNumber(ReplyAttributeSizeError), outcome);
    return ReplyAttributeSizeError;
  }

  const uint8_t* request = RequestBytes();
  const int requestLength = DataLength(request);
  // The hash is the last two data bytes: with n = 5 these are data bytes 3 and 4. The request's
  // hash is found the same way from its own length.
  const uint8_t* replyHash = reply + kFrameHeadBytes + n - 2;
  const uint8_t* requestHash = request + kFrameHeadBytes + requestLength - 2;
  // The length is tested first, so a request too short for a hash is never read at those
  // positions.
  if (requestLength < 2 || replyHash[0] != requestHash[0] || replyHash[1] != requestHash[1]) {
    if (list) outcome.Status(1, L"Ошибка hash ответа Attr/Mstr");
    colour = ErrorColour;
    restore();
    if (protectionOn) ReportError(ErrorNumber(ReplyAttributeHashError), outcome);
    return ReplyAttributeHashError;
  }

  // The attribute byte leads a reply shaped like the request.
  int position = kFrameHeadBytes + n - IndexBytesForTag(Request.ChannelTag) - 3;
  // With five data bytes and a two-byte index the offset is 5 - 2 - 3 = 0, the first data byte.
  // With two bytes and no index it would be -1, inside the head, so it is held at the first data
  // byte.
  if (position < kFrameHeadBytes) position = kFrameHeadBytes;
  const int value = AttributeFromReplyByte(nameRecord, reply[position]);
  ClearReply();
  // A byte that gives no attribute still counts as accepted, but the texts and the list stay
  // unchanged.
  if (value < 0) return ReplyAccepted;

  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  CopyRecordText(outcome.text, text);
  if (AttributeIsOwner(nameRecord)) {
    // Unlike a value, an attribute goes to the work table whether or not a list shows it.
    CopyRecordText(WorkTable[record].owner, text);
    SetReferenceOwner(record, text);
  } else {
    CopyRecordText(WorkTable[record].edit, text);
    SetReferenceEdit(record, text);
  }
  outcome.SelectItem(value);
  return ReplyAccepted;
}

// Returns 0 when the value may go on, and otherwise reports the refusal. The test is on the text
// alone: "12,5" is refused, and so is "5.0", although its fraction is zero.
int RejectNonIntegerValue(TransferOutcome& outcome) {
  const int record = Request.CurrentParamIndex;
  if (Model().integerExemptRecords.Contains(record)) return 0;
  const char* text = WorkTable[record].value;
  bool fractional = false;
  // Comma and point both count as decimal marks, within the first nine characters or up to the
  // NUL.
  for (int i = 0; i < 9 && text[i]; ++i)
    if (text[i] == ',' || text[i] == '.') fractional = true;
  if (!fractional) return 0;

  ParamInfoTable[record].valueColour = ErrorColour;
  outcome.Paint(ErrorColour);
  // Set before the report, so that the error is booked under the record's value and not its
  // attribute.
  Report.ErrorSlot = ValueSide;
  NoteReportedError(outcome, ReportDeviceError(ErrorNumber(RefusedFraction)));
  return kFractionalValueRefused;
}
