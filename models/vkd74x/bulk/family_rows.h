// The vocabulary of the bulk sequences of the VKD742 and of the models built on its parameter
// table: what decides a row (the input type, output kind and DAC mode of a channel), which key
// a row's value feeds in read all, and the rows the writes treat in their own way (remote
// control, remote output, DAC mode). A model lists its rows with SequenceRow and walks them
// with SeedKeys, Evaluate and RefreshKeysAfterRow.
#pragma once

#include <array>
#include <cstdint>

#include "io_pages.h"
#include "shell/bulk/bulk_model.h"
#include "structure_rules.h"
#include "vkd742_records.h"

namespace vkd742 {

// Which key a row's value feeds once read all has read it.
enum class RowFeeds : uint8_t { Nothing, InputType, DacMode };

enum class RowRole : uint8_t { Plain, RemoteControl, RemoteOutput, DacMode };

// Rows with a role of their own in the writes.
extern const BulkRowHandlers RemoteControlRow;  // r-L: DAC mode taken first, read back after
extern const BulkRowHandlers RemoteOutputRow;   // r.oUt: only under remote control while connected
extern const BulkRowHandlers DacModeRow;        // dAC: the writes stay writes after it

constexpr uint8_t kKeyChannelBit = 0x10;

constexpr const BulkRowHandlers* HandlersOf(RowRole role) {
  switch (role) {
    case RowRole::RemoteControl: return &RemoteControlRow;
    case RowRole::RemoteOutput: return &RemoteOutputRow;
    case RowRole::DacMode: return &DacModeRow;
    default: return &PlainBulkRow;
  }
}

// A row of a family sequence; `keyChannel` names whose keys `kind` reads. Input types are
// written slowly by write changed.
constexpr BulkSequenceRow SequenceRow(BulkRow transfer, bool attribute, BulkSection section, RowKind kind,
                                      int keyChannel, RowRole role = RowRole::Plain,
                                      RowFeeds feeds = RowFeeds::Nothing) {
  return {transfer,
          attribute,
          section,
          transfer.record == kInputType || transfer.record == kInputType2,
          static_cast<uint8_t>(static_cast<uint8_t>(kind) | (keyChannel ? kKeyChannelBit : 0)),
          static_cast<uint8_t>(feeds),
          HandlersOf(role)};
}

// A parameter of channel 1 (record r, index 0) or channel 2 (record r + 101, index 1), named
// with its channel's digit, or without one in a single-channel model (RowLabel::Unnumbered).
constexpr BulkSequenceRow Channel(int record, int channel, RowKind kind = RowKind::Always,
                                  RowRole role = RowRole::Plain, RowFeeds feeds = RowFeeds::Nothing,
                                  RowLabel label = RowLabel::Numbered) {
  return SequenceRow({record + channel * kSecondBlockOffset, static_cast<uint16_t>(channel ? kChannel2 : kChannel1),
                      label, static_cast<uint8_t>(channel + 1)},
                     true, BulkSection::Main, kind, channel, role, feeds);
}
// r-L and r.oUt: no index, channel 2 at the base address + 1; no attribute.
constexpr BulkSequenceRow Remote(int record, int channel, RowRole role, RowLabel label = RowLabel::Numbered) {
  return SequenceRow({record + channel * kSecondBlockOffset, channel ? kNextAddressTag : kNoIndexTag, label,
                      static_cast<uint8_t>(channel + 1)},
                     false, BulkSection::Main, RowKind::Always, 0, role);
}
// A parameter without index, named without a channel digit; `keyChannel` as for SequenceRow.
constexpr BulkSequenceRow Common(int record, BulkSection section = BulkSection::Main,
                                 RowKind kind = RowKind::Always, int keyChannel = 0) {
  return SequenceRow({record, kNoIndexTag, RowLabel::Comm}, true, section, kind, keyChannel);
}

// The parameters of one channel's input and output blocks, by their channel-1 records.
struct ChannelParam {
  int record;
  RowKind kind;
  RowFeeds feeds = RowFeeds::Nothing;
  RowRole role = RowRole::Plain;
};
inline constexpr ChannelParam kInputBlock[] = {
    {kInputType, RowKind::Always, RowFeeds::InputType},
    {kDisplayPrecision, RowKind::Sensor},
    {kLogicInput, RowKind::Always},
    {kDecimalPoint, RowKind::Signal},
    {kLowLimit, RowKind::Signal},
    {kHighLimit, RowKind::Signal},
    {kSquareRoot, RowKind::Signal},
    {kShift, RowKind::Always},
    {kSlope, RowKind::Always},
    {kFilterBand, RowKind::Always},
    {kFilter, RowKind::Always},
};
inline constexpr ChannelParam kOutputBlock[] = {
    {kSetpointLow, RowKind::Always},
    {kSetpointHigh, RowKind::Always},
    {kComparator, RowKind::KeyOutput},
    {kHysteresis, RowKind::KeyOutput},
    {kOnDelay, RowKind::KeyOutput},
    {kOffDelay, RowKind::KeyOutput},
    {kOnHold, RowKind::KeyOutput},
    {kOffHold, RowKind::KeyOutput},
    {kErrorState, RowKind::Always},
    // The DAC rows that follow exist by the mode read all has just read, not by the cached one.
    {kDacMode, RowKind::AnalogOutput, RowFeeds::DacMode, RowRole::DacMode},
    {kControlKind, RowKind::DacRegulator},
    {kProportionalBand, RowKind::DacRegulator},
    {kRegistrationLow, RowKind::DacRetransmission},
    {kRegistrationHigh, RowKind::DacRetransmission},
};

// A sequence of N rows put together at compile time.
template <int N>
struct SequenceBuilder {
  std::array<BulkSequenceRow, N> rows{};
  int count = 0;

  constexpr void Add(const BulkSequenceRow& row) { rows[count++] = row; }
  // A block of `channel`, without the parameter `leftOut` (a record the model lacks).
  template <int M>
  constexpr void AddBlock(const ChannelParam (&block)[M], int channel, RowLabel label = RowLabel::Numbered,
                          int leftOut = 0) {
    for (const ChannelParam& p : block)
      if (p.record != leftOut) Add(Channel(p.record, channel, p.kind, p.role, p.feeds, label));
  }
  // Addr, A.LEn, bPS, rSdL: written with their longer pause, then adopted.
  constexpr void AddNetworkRows() {
    for (int record : {kAddress, kAddressLength, kBaudRate, kAnswerDelay}) Add(Common(record, BulkSection::Network));
  }
  // EdPt, oAPt, wtPt: read by read all only.
  constexpr void AddProtectionRows() {
    for (int record : {kProtection, kViewProtection, kWriteProtection}) Add(Common(record, BulkSection::ReadOnly));
  }
};

// The values the conditions read, per channel (0, 1). Seeded from KeyParamCache when a run
// starts; read all follows the input types (and DAC modes where its rows feed them) it reads,
// write all the DAC modes it takes from WorkTable before the remote control.
struct SequenceKeys {
  int operation = 0;
  int inputType[2] = {16, 16};  // in.t: 0..20 sensors, 21..25 signals
  int outputKind[2] = {1, 1};   // toU: 1 key output, 0 analog output
  int dacMode[2] = {1, 1};      // dAC: 1 regulator, 0 retransmission
};
// The keys of the run in hand (one bulk worker runs at a time).
extern SequenceKeys RunKeys;

// Stores a channel's DAC mode into the run's keys and KeyParamCache.
void KeepDacMode(int channel, int mode);

// The walk of a family sequence (BulkModel's seedKeys, evaluate and refreshKeys).
void SeedKeys(int operation);
RowVerdict Evaluate(const BulkSequenceRow& row);
void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation);

// The page rules at the ends of read all and write all of a member with two inputs: the input
// types of both (read all only), then the DAC modes of both.
extern const BulkRules TwoInputReadAllRules;
extern const BulkRules TwoInputWriteAllRules;

// The bulk model of a member of the family: its rows (read all runs them all, and write changed
// opens with the same range), the range of write all, the records whose values and attributes
// write changed compares, and the page rules of the ends of read all and write all. The rest is
// the family's: its walk, its network records, no rows bound to a page, no rules after write
// changed, and no request sent for a frame that cannot be built (the buffer holds another).
constexpr BulkModel FamilyBulkModel(const BulkSequenceRow* rows, int rowCount, int writeAllRange,
                                    RecordSpans comparedValues, RecordSpans comparedAttributes,
                                    BulkRules readAllRules, BulkRules writeAllRules) {
  return BulkModel{
      .rows = rows,
      .rowCount = rowCount,
      .seedKeys = SeedKeys,
      .evaluate = Evaluate,
      .refreshKeys = RefreshKeysAfterRow,
      .readAllRange = rowCount,
      .writeAllRange = writeAllRange,
      .writeAllWithPageRange = writeAllRange,
      .pageBoundRowsOnShow = BulkNever,
      .network = {kAddress, kAddressLength, kBaudRate},
      // The Comm page's group write has ended before a bulk run takes the worker slot.
      .commGroupWriteActive = BulkNever,
      .changes = {comparedValues, comparedAttributes, comparedAttributes, kNoRecords},
      .readAllRules = readAllRules,
      .writeAllRules = writeAllRules,
      .writeChangedRules = kNoBulkRules,
      .resetPageWorkerFlags = ResetInputGroupWriteFlags,
      .unbuiltFrames = UnbuiltFrame::NotSent,
  };
}

}  // namespace vkd742
