// Frame build -> decode: every value or attribute request frame the builder makes decodes
// from its own text to the same bytes, carries a good checksum and the address it was built
// for, and a reply of the same shape gives back the value or attribute that was packed.
#include <cstdlib>
#include <string>

#include "fuzz_link.h"
#include "link/reply_frame.h"
#include "link/value_codec.h"

namespace {

void CheckValueComesBack(const uint8_t* frame, int dataLength) {
  const int record = Request.CurrentParamIndex;
  const uint8_t format = Request.RequestFormat;
  if (format != ValueFormat::Byte && format != ValueFormat::Unsigned16) return;
  const int indexBytes = IndexBytesForTag(Request.ChannelTag);
  char text[16] = {};
  fuzz::Require(DecodeValueText(record, format, Request.ChannelTag, frame, dataLength, indexBytes, text, sizeof text),
                "an integer format decodes");
  // Pack the decoded text again: the same value bytes.
  uint8_t packed[kMaxFrameBytes + 1];
  std::memcpy(packed, Request.Frame, sizeof packed);
  CopyRecordText(WorkTable[record].value, text);
  PackValueBytes();
  fuzz::Require(std::memcmp(packed, Request.Frame, sizeof packed) == 0, "decoded value packs to the same bytes");
}

// An attribute request on the same record: the pseudo-parameter's name in the head, the
// record's name last in the data, a write's attribute byte first.
int BuildFuzzedAttributeFrame(FuzzedDataProvider& in) {
  const LinkModel& model = Model();
  const int names[] = {model.attrRecord, model.mstrRecord, model.secondAttrRecord};
  Request.NameParamIndex = in.PickValueInArray(names);
  Request.RequestFormat = 3;
  ParamRecord& record = WorkTable[Request.CurrentParamIndex];
  CopyRecordText(record.edit, in.ConsumeBool() ? "1" : "0");
  CopyRecordText(record.owner, in.ConsumeBool() ? "1" : "0");
  return BuildAttributeFrame(Request.NameParamIndex, Request.LastFrameKind);
}

void CheckAttributeComesBack(const uint8_t* frame, int dataLength) {
  const uint16_t hash = HashParamName(ParamMnemonic(Request.CurrentParamIndex));
  const uint8_t* data = frame + kFrameHeadBytes;
  fuzz::Require((data[dataLength - 2] << 8 | data[dataLength - 1]) == hash, "the record's name last");
  if (Request.LastFrameKind != WriteOperation) return;
  const ParamRecord& record = WorkTable[Request.CurrentParamIndex];
  const int name = Request.NameParamIndex;
  const int value = AttributeFromReplyByte(name, data[0]);
  const char* sent = AttributeIsOwner(name) ? record.owner : record.edit;
  fuzz::Require(value == std::atoi(sent), "the attribute read back is the one written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshLinkState();
  FuzzedDataProvider in(data, size);
  if (fuzz::PrepareFuzzedRequest(in) != FrameBuilt) return 0;
  // The builder's format is the record's: undo a fuzzed override for the checks below.
  Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[Request.CurrentParamIndex].format);
  const bool attribute = in.ConsumeBool();
  if (attribute && BuildFuzzedAttributeFrame(in) != FrameBuilt) return 0;

  const int length = Request.FrameLength;
  fuzz::Require(length >= 6 && length <= kMaxFrameBytes, "frame length");
  fuzz::Require(Request.RequestTextLength == 2 * length + 2, "text length");
  uint8_t decoded[kMaxFrameBytes] = {};
  fuzz::Require(DecodeAsciiFrame(Request.RequestText, static_cast<size_t>(Request.RequestTextLength), decoded) ==
                    Request.RequestTextLength,
                "the builder's text decodes");
  fuzz::Require(std::memcmp(decoded, Request.Frame + 1, static_cast<size_t>(length)) == 0, "decoded bytes");
  fuzz::Require(ReplyCrcMatches(decoded), "checksum");
  const int dataLength = decoded[1] & 0x0F;
  fuzz::Require(dataLength + 6 == length, "length nibble");

  // The instrument answers with the request's address and shape, without the request bit.
  decoded[1] &= static_cast<uint8_t>(~kRequestBit);
  if (Network().addressLength == Address8Bit || Model().echoCheck == EchoCheck::Always || EchoAddressEnabled)
    fuzz::Require(ReplyAddressMatches(decoded), "reply address of the request's address");
  if (attribute)
    CheckAttributeComesBack(decoded, dataLength);
  else if (Request.LastFrameKind == WriteOperation)
    CheckValueComesBack(decoded, dataLength);
  return 0;
}
