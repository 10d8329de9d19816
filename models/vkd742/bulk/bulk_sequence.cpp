#include "bulk_sequence.h"

#include <array>
#include <cstdlib>

#include "link/link_state.h"
#include "shell/worker_slot.h"
#include "vkd742_records.h"

namespace vkd742 {

SequenceKeys RunKeys;

namespace {

using S = BulkSection;

// What decides a row; the channel whose keys it reads is kept beside it (ConditionOf).
enum class Kind : uint8_t {
  Always,
  Sensor,             // in.t 0..20
  Signal,             // in.t 21..25
  KeyOutput,          // toU 1
  AnalogOutput,       // toU 0
  DacRegulator,       // toU 0, dAC 1
  DacRetransmission,  // toU 0, dAC 0
};
constexpr uint8_t kChannelBit = 0x10;

// Which key a row's value feeds once it has been read.
enum class Feeds : uint8_t { Nothing, InputType, DacMode };

enum class Role : uint8_t { Plain, RemoteControl, RemoteOutput, DacMode };

constexpr const BulkRowHandlers* HandlersOf(Role role) {
  switch (role) {
    case Role::RemoteControl: return &RemoteControlRow;
    case Role::RemoteOutput: return &RemoteOutputRow;
    case Role::DacMode: return &DacModeRow;
    default: return &PlainBulkRow;
  }
}

constexpr uint8_t ConditionOf(Kind kind, int channel) {
  return static_cast<uint8_t>(static_cast<uint8_t>(kind) | (channel ? kChannelBit : 0));
}

// A parameter of channel 1 (record r, index 0) or channel 2 (record r + 101, index 1).
constexpr BulkSequenceRow Channel(int record, int channel, Kind kind = Kind::Always, Role role = Role::Plain,
                                  Feeds feeds = Feeds::Nothing) {
  return {{record + channel * kSecondBlockOffset, static_cast<uint16_t>(channel ? kChannel2 : kChannel1),
           RowLabel::Numbered, static_cast<uint8_t>(channel + 1)},
          true,
          S::Main,
          record == kInputType,
          ConditionOf(kind, channel),
          static_cast<uint8_t>(feeds),
          HandlersOf(role)};
}
// r-L and r.oUt: no index, channel 2 at the base address + 1; no attribute.
constexpr BulkSequenceRow Remote(int record, int channel, Role role) {
  return {{record + channel * kSecondBlockOffset, channel ? kNextAddressTag : kNoIndexTag, RowLabel::Numbered,
           static_cast<uint8_t>(channel + 1)},
          false,
          S::Main,
          false,
          ConditionOf(Kind::Always, 0),
          static_cast<uint8_t>(Feeds::Nothing),
          HandlersOf(role)};
}
// A parameter common to both channels, named without a channel digit.
constexpr BulkSequenceRow Common(int record, S section = S::Main, Kind kind = Kind::Always, int channel = 0) {
  return {{record, kNoIndexTag, RowLabel::Comm}, true, section, false, ConditionOf(kind, channel),
          static_cast<uint8_t>(Feeds::Nothing), &PlainBulkRow};
}

// The parameters of one channel's input and output blocks, by their channel-1 records.
struct ChannelParam {
  int record;
  Kind kind;
  Role role;
  Feeds feeds;
};
constexpr ChannelParam kInputBlock[] = {
    {kInputType, Kind::Always, Role::Plain, Feeds::InputType},
    {51, Kind::Sensor, Role::Plain, Feeds::Nothing},  // dPt
    {5, Kind::Always, Role::Plain, Feeds::Nothing},   // iLU
    {6, Kind::Signal, Role::Plain, Feeds::Nothing},   // dP
    {7, Kind::Signal, Role::Plain, Feeds::Nothing},   // in.L
    {8, Kind::Signal, Role::Plain, Feeds::Nothing},   // in.H
    {9, Kind::Signal, Role::Plain, Feeds::Nothing},   // Sqr
    {10, Kind::Always, Role::Plain, Feeds::Nothing},  // SH
    {11, Kind::Always, Role::Plain, Feeds::Nothing},  // KU
    {12, Kind::Always, Role::Plain, Feeds::Nothing},  // Fb
    {13, Kind::Always, Role::Plain, Feeds::Nothing},  // inF
};
constexpr ChannelParam kOutputBlock[] = {
    {16, Kind::Always, Role::Plain, Feeds::Nothing},     // SL.L
    {17, Kind::Always, Role::Plain, Feeds::Nothing},     // SL.H
    {18, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // CmP
    {19, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // HYS
    {20, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // don
    {21, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // doF
    {22, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // ton
    {23, Kind::KeyOutput, Role::Plain, Feeds::Nothing},  // toF
    {24, Kind::Always, Role::Plain, Feeds::Nothing},     // oEr
    {kDacMode, Kind::AnalogOutput, Role::DacMode, Feeds::DacMode},
    {26, Kind::DacRegulator, Role::Plain, Feeds::Nothing},       // CtL
    {27, Kind::DacRegulator, Role::Plain, Feeds::Nothing},       // XP
    {28, Kind::DacRetransmission, Role::Plain, Feeds::Nothing},  // An.L
    {29, Kind::DacRetransmission, Role::Plain, Feeds::Nothing},  // An.H
};

constexpr int kRowCount = 70;

template <int N>
constexpr int AppendBlock(std::array<BulkSequenceRow, kRowCount>& rows, int at, const ChannelParam (&block)[N],
                          int channel) {
  for (const ChannelParam& p : block) rows[at++] = Channel(p.record, channel, p.kind, p.role, p.feeds);
  return at;
}

constexpr std::array<BulkSequenceRow, kRowCount> BuildSequence() {
  std::array<BulkSequenceRow, kRowCount> rows{};
  const BulkSequenceRow head[] = {
      Channel(kSP, 0),
      Channel(kSP, 1),
      Remote(kRemoteControl, 0, Role::RemoteControl),
      Remote(kRemoteOutput, 0, Role::RemoteOutput),
      Remote(kRemoteControl, 1, Role::RemoteControl),
      Remote(kRemoteOutput, 1, Role::RemoteOutput),
      Common(kDisplayMode),
      Common(kReturnTime),
  };
  const BulkSequenceRow tail[] = {
      Common(kAddress, S::Network),
      Common(kAddressLength, S::Network),
      Common(kBaudRate, S::Network),
      Common(kAnswerDelay, S::Network),
      Common(kCompensation, S::ReadOnly),
      Common(kCurrent1Low, S::ReadOnly, Kind::AnalogOutput, 0),
      Common(kCurrent1Low + 1, S::ReadOnly, Kind::AnalogOutput, 0),  // i1-1
      Common(kCurrent2High - 1, S::ReadOnly, Kind::AnalogOutput, 1),  // i2-0
      Common(kCurrent2High, S::ReadOnly, Kind::AnalogOutput, 1),
      Common(kProtection, S::ReadOnly),
      Common(kViewProtection, S::ReadOnly),
      Common(kWriteProtection, S::ReadOnly),
  };
  int at = 0;
  for (const BulkSequenceRow& row : head) rows[at++] = row;
  for (int channel = 0; channel < 2; ++channel) at = AppendBlock(rows, at, kInputBlock, channel);
  for (int channel = 0; channel < 2; ++channel) at = AppendBlock(rows, at, kOutputBlock, channel);
  for (const BulkSequenceRow& row : tail) rows[at++] = row;
  return rows;
}

constexpr std::array<BulkSequenceRow, kRowCount> kSequence = BuildSequence();

}  // namespace

const BulkSequenceRow* const BulkSequence = kSequence.data();
const int BulkSequenceLength = kRowCount;

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Runs when `holds`; otherwise one bar step when the key lies where the condition names the
// other case, none when the key is outside every value its list has.
RowVerdict Decide(bool holds, bool stepsOtherwise) { return {holds, !holds && stepsOtherwise ? 1 : 0}; }

int ChannelOf(const BulkSequenceRow& row) { return (row.condition & kChannelBit) ? 1 : 0; }

int ChannelOfTag(const BulkSequenceRow& row) { return row.transfer.channelTag == kChannel2 ? 1 : 0; }

}  // namespace

void KeepDacMode(int channel, int mode) {
  RunKeys.dacMode[channel] = mode;
  KeyParamCache[channel ? kDacMode2 : kDacMode] = mode;
}

RowVerdict Evaluate(const BulkSequenceRow& row) {
  const int ch = ChannelOf(row);
  const int type = RunKeys.inputType[ch];
  const int output = RunKeys.outputKind[ch];
  const bool analog = output == 0;
  switch (static_cast<Kind>(row.condition & ~kChannelBit)) {
    case Kind::Always: return {true, 0};
    case Kind::Sensor: return Decide(type <= 20, InRange(type, 21, 25));
    case Kind::Signal: return Decide(InRange(type, 21, 25), type <= 20);
    case Kind::KeyOutput: return Decide(output == 1, output == 0);
    case Kind::AnalogOutput:
      // Write all steps over the analog rows for every output but the analog one.
      return Decide(analog, RunKeys.operation == WriteAllOperation ? true : output == 1);
    case Kind::DacRegulator: return Decide(analog && RunKeys.dacMode[ch] == 1, true);
    case Kind::DacRetransmission: return Decide(analog && RunKeys.dacMode[ch] == 0, true);
  }
  return {false, 0};
}

void RefreshKeysAfterRow(const BulkSequenceRow& row, bool ran, int operation) {
  // Only read all follows what it reads: the writes keep the keys the pages left.
  if (!ran || operation != ReadAllOperation) return;
  const int ch = ChannelOfTag(row);
  const int value = std::atoi(WorkTable[row.transfer.record].value);
  switch (static_cast<Feeds>(row.refresh)) {
    case Feeds::InputType:
      RunKeys.inputType[ch] = value;
      KeyParamCache[row.transfer.record] = value;
      break;
    case Feeds::DacMode:
      // The DAC rows that follow exist by the mode just read, not by the one cached before.
      KeepDacMode(ch, value);
      break;
    case Feeds::Nothing: break;
  }
}

void SeedKeys(int operation) {
  RunKeys.operation = operation;
  for (int ch = 0; ch < 2; ++ch) {
    const int offset = ch * kSecondBlockOffset;
    RunKeys.inputType[ch] = KeyParamCache[kInputType + offset];
    RunKeys.outputKind[ch] = KeyParamCache[kOutputKind + offset];
    RunKeys.dacMode[ch] = KeyParamCache[kDacMode + offset];
  }
}

}  // namespace vkd742
