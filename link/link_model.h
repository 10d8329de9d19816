// Everything the link code needs to know about one instrument model: the
// record list and the record numbers, marks, limits and texts by which the
// configurators of the family differ. The link code reads only the active
// model; each program sets it once at start-up.
//
// Windows-free.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "link_state.h"

// A short list of record numbers in static storage.
struct RecordList {
  const int* items = nullptr;
  int count = 0;
  bool Contains(int record) const {
    for (int i = 0; i < count; ++i)
      if (items[i] == record) return true;
    return false;
  }
};
template <int N>
constexpr RecordList MakeRecordList(const int (&items)[N]) {
  return RecordList{items, N};
}

// Fixed facts of one record, as the model's parameter list gives them.
struct RecordFacts {
  const char* mnemonic;  // stored text exactly as hashed, blanks included
  uint8_t format;        // ValueFormat
  ControlKind controlKind;
};

// A record whose Float24 text keeps its own number of decimals.
struct FixedDecimals {
  int record;
  int decimals;
};

// Texts shown instead of a number when the first data byte of a Float24
// reply marks an invalid reading.
struct SentinelText {
  uint8_t firstByte;
  const char* text;  // UTF-8
};
struct SentinelSet {
  RecordList records;
  const SentinelText* texts;
  int textCount;
  bool colourRecord;  // also set the record's valueColour (else only the control)
};

// Write refused before sending when the packed value exceeds the limit
// (a value equal to the limit passes).
struct RangeLimit {
  int record;
  float limit;
  bool onlyWithAnalogOutput;  // checked only while the output-kind key says analog
};

// A record mirrored as an integer in KeyParamCache.
struct KeyRecord {
  int record;
  int32_t initial;
  bool setByReply;  // the value-reply decoding refreshes it
};

// Code 71 on these records gets a box of its own with an explanation.
struct Code71Box {
  int record;
  const char* caption;  // UTF-8
  const char* text;     // UTF-8
  bool resetsListToFirstItem;  // the record's list on the page returns to item 0 first
};

// A model's text for a device error code that differs from the common table.
struct ErrorTextOverride {
  int code;
  const char* text;  // UTF-8; null removes the code from the table
};

// How the configurators of the family differ in their transactions.
struct TransactionVariant {
  // The integer pre-check of a value write also runs for the no-index tag
  // and for graph points (dP of input 1); otherwise only for tags 0 and 1.
  bool integerCheckWithoutIndex;
  // A failed apply command counts as done after its first attempt.
  bool failedApplyCountsAsDone;
  // Model check before a value write is sent (a model may turn the write
  // into a read here): 0 to go on, or the LinkResult that ends the
  // transaction before anything is sent.
  int (*beforeValueWrite)();
};
// beforeValueWrite of the models without such a check.
int SendValueWriteAsBuilt();

enum class EchoCheck {
  Always,            // 11-bit replies always compared with the address
  WhenEchoEnabled,   // only while EchoAddressEnabled (newer firmware)
};

struct LinkModel {
  const char* name;  // "VKD752": captions begin with it

  // Record list: kRecordCount entries.
  const RecordFacts* records;

  // ChannelTag marks: no index; no index and the network address + 1.
  uint16_t noIndexTag;
  uint16_t nextAddressTag;
  // A request to the address + 1 whose address does not exist in the address length in force
  // (8-bit base 255, 11-bit base 2047) is not built: wrapped round, it would reach another
  // instrument. Otherwise its low bits are sent.
  bool nextAddressMustFit;

  // Pseudo-parameters of attribute requests and other fixed records.
  int attrRecord;         // Attr: edit attribute
  int mstrRecord;         // m.s.t.r.: owner attribute
  int secondAttrRecord;   // Attr of the second block: edit attribute in bit 0
  int applyRecord;        // APLY
  int edPtRecord;         // EdPt: attribute reply errors reported only when not 0
  int errorNameRecord;    // N.err

  RecordList noAttributeRecords;    // attribute transactions return 0 at once
  RecordList attributeReadSkip;     // ReadParamAttribute skips these
  RecordList inputTypeRecords;      // in.t: list index + 1 on the wire
  int decimalPointRecord[2];        // dP of input/channel 1 and 2
  RecordList integerExemptRecords;  // never refused for decimals

  // Float24 text decimals.
  struct {
    // Records that follow dP of input 1 / 2 whatever the tag (PV, LuPV).
    RecordList input1Records;
    RecordList input2Records;
    RecordList firstTags;  // tags whose text first follows dP of input 1
    uint16_t secondTag;    // tag whose text first follows dP of input 2
    const FixedDecimals* fixed1;  // then these keep their own (first tags)
    int fixed1Count;
    const FixedDecimals* fixed2;  // or these (second tag)
    int fixed2Count;
    int fallbackDecimals;  // when no rule gives a usable dP
  } decimals;

  // Optional model hook overriding the decimals rule: returns the decimals
  // or -1 to keep the table's choice.
  int (*decimalsOverride)(int record, uint16_t tag, int chosen);

  const SentinelSet* sentinelSets;
  int sentinelSetCount;

  const KeyRecord* keyRecords;
  int keyRecordCount;
  int outputKindRecord;        // key that tells analog (1) from key outputs
  int32_t analogOutputValue;

  int firstGraphPoint, lastGraphPoint;  // point records; 0/0 when none

  const RangeLimit* rangeLimits;
  int rangeLimitCount;

  int maxNetworkAddress;  // 2047

  const Code71Box* code71Boxes;
  int code71BoxCount;
  RecordList silentBoxRecords;     // never shown in the general error box
  bool silentCode65OnAttributes;   // code 65 of an attribute reply shows no box
  const ErrorTextOverride* errorTextOverrides;
  int errorTextOverrideCount;
  // Codes whose report also paints the record (its value, or for an attribute request its edit
  // attribute) and the value field with ErrorColour.
  RecordList errorColourCodes;
  // Two-channel models name the channel after the mnemonic in messages:
  // "1" below the second block, "2" in it, nothing for these common records.
  bool channelDigitInSuffix;
  RecordList commonRecords;
  // A single-channel model of a two-channel table names its own channel without "1".
  bool firstChannelDigit = true;

  void (*roundValue)();            // rounding step of PackValueBytes
  bool sizeErrorAlwaysReported;    // attribute size error reported whatever EdPt is
  bool attrErrorReplyNeedsEdPt;    // attribute error replies reported only when EdPt != 0
  bool applyReplyUnchecked;        // CheckValueReply accepts APLY replies unseen
  EchoCheck echoCheck;
  TransactionVariant transaction;
  // Attribute transactions in a row without an answer before a run started with options logs
  // the no-answer line (and its exit state).
  int unansweredAttributeRun = 1;
};

// The model of this program; null until SetActiveLinkModel.
extern const LinkModel* ActiveLinkModel;
// One-time start-up: sets the model, fills ParamInfoTable, the initial
// ChannelTag and the KeyParamCache start values.
void SetActiveLinkModel(const LinkModel* model);
const LinkModel& Model();

// For EchoCheck::WhenEchoEnabled models: set by their identification.
extern bool EchoAddressEnabled;

// ParamInfoTable as the model's record list gives it, colours plain.
void InitParamInfoTable(const LinkModel& model);

// ChannelTag meanings under the active model.
bool TagHasIndex(uint16_t tag);
bool TagAddsOneToAddress(uint16_t tag);

bool IsGraphPoint(int record);
// WorkTable value of dP for input 0 or 1, as an integer (atoi semantics).
int DecimalPointOf(int input);

// Writes the key records' decoded value into KeyParamCache when `record` is
// one the reply decoding refreshes.
void UpdateKeyParamFromReply(int record, const char* text);
