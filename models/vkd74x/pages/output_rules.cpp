// Output-mode rules: a channel's output kind (toU: 0 DAC, 1 key output) and DAC mode (dAC:
// 0 registration, 1 P-regulator) decide which rows of its LvoU page are usable and which DAC
// calibration fields are. The kinds and modes are the cached keys; the runs, the report and
// the access view read the same.
#include <cstdlib>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "shell/pages/page_host.h"

namespace vkd742 {

int DacRegulatorRows[2] = {1, 1};
int DacRegistrationRows[2] = {0, 0};

namespace {

constexpr int kComparatorRows[] = {kComparator, kHysteresis, kOnDelay, kOffDelay, kOnHold, kOffHold};
constexpr int kDacRows[] = {kDacMode, kControlKind, kProportionalBand, kRegistrationLow, kRegistrationHigh};
constexpr int kRegulatorRows[] = {kControlKind, kProportionalBand};
constexpr int kRegistrationRows[] = {kRegistrationLow, kRegistrationHigh};

constexpr int kKeyOutput = 1;
constexpr int kDacOutput = 0;
constexpr int kRegistrationMode = 0;
constexpr int kRegulatorMode = 1;

template <size_t N>
void SwitchRows(int channel, const int (&rows)[N], bool on) {
  for (int row : rows) SwitchDependentRecord(OutputPageForm(channel), ChannelRecord(channel, row), on);
}

int OutputKindOf(int channel) { return KeyParamCache[ChannelRecord(channel, kOutputKind)]; }

void ApplyDacRule(int channel) {
  const int mode = KeyParamCache[ChannelRecord(channel, kDacMode)];
  if (OutputKindOf(channel) != kDacOutput || (mode != kRegulatorMode && mode != kRegistrationMode)) return;
  const bool regulator = mode == kRegulatorMode;
  SwitchRows(channel, kRegulatorRows, regulator);
  SwitchRows(channel, kRegistrationRows, !regulator);
  DacRegulatorRows[channel] = regulator ? 1 : 0;
  DacRegistrationRows[channel] = regulator ? 0 : 1;
}


}  // namespace

void ApplyOutputKind(int channel) {
  const int kind = OutputKindOf(channel);
  if (kind != kKeyOutput && kind != kDacOutput) return;
  const bool key = kind == kKeyOutput;
  // What is switched on comes first, as the instrument's own menu shows it.
  if (key) {
    SwitchRows(channel, kComparatorRows, true);
    SwitchRows(channel, kDacRows, false);
  } else {
    SwitchRows(channel, kComparatorRows, false);
    SwitchRows(channel, kDacRows, true);
  }
  DacRegulatorRows[channel] = key ? 0 : 1;
  DacRegistrationRows[channel] = key ? 0 : 1;
}

void ApplyDacModeSelection(int channel) {
  ApplyOutputKind(channel);
  const int record = ChannelRecord(channel, kDacMode);
  const PageParam* param = FindParamByRecord(OutputPageForm(channel).protocol, record);
  HWND list = param ? FormControl(OutputPageForm(channel), param->controlId) : nullptr;
  // Without the page there is no list to ask: the configuration's dAC is the mode.
  KeyParamCache[record] = list ? static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0))
                               : std::atoi(WorkTable[record].value);
  ApplyDacRule(channel);
}

void ApplyDacMode(int channel) {
  ApplyOutputKind(channel);
  ApplyDacRule(channel);
}


}  // namespace vkd742
