/*
 * Builds the instrument's link data on a copy of the family model, changing its name, two settings
 * and two hooks. One hook refuses or allows a dAC write according to the table here, the other
 * adjusts the pending value in the shared link state. UseLinkModel hands over the address of the
 * finished model, not a copy made here.
 */
#include "vkd741_link_model.h"

#include <algorithm>
#include <iterator>

#include "link/link_state.h"

#include "vkd741_records.h"
#include "vkd742_link_model.h"

namespace vkd741 {
namespace {

constexpr vkd742::DacInterlock kDacInterlock[] = {
    {kDacMode, kChannel1, kRemoteControl,
     "Для изменения значения параметра dAC необходимо сначала \r\nустановить параметр r-L в значение "
     "'Управление от прибора'. ",
     "VKD741 редактирование параметра dAC недоступно "},
};

int CheckDacInterlock() {
  return vkd742::CheckDacInterlocks(kDacInterlock, static_cast<int>(std::size(kDacInterlock)));
}

// The instrument cuts a written value to its decimal point: a small addend keeps a typed value
// from landing one step below it.
constexpr int kRoundedRecords[] = {kSP, kLowLimit, kHighLimit, kSetpointLow, kSetpointHigh, kProportionalBand};

void RoundValueForDecimals() {
  // Records outside the list keep their value untouched, whatever the decimal point.
  if (std::find(std::begin(kRoundedRecords), std::end(kRoundedRecords), Request.CurrentParamIndex) ==
      std::end(kRoundedRecords))
    return;
  float addend;
  // The addend stays well below one step of the last digit. With one decimal, 0.7 is held as about
  // 0.69999999 and would be cut to 0.6; 0.712 is cut to 0.7. Any other decimal point returns
  // early, so addend is never read unset.
  switch (vkd742::WorkingDecimalPoint()) {
    case 1: addend = 0.012f; break;
    case 2: addend = 0.0012f; break;
    case 3: addend = 0.00012f; break;
    default: return;
  }
  Values.PackedValue = static_cast<float>(static_cast<double>(Values.PackedValue) + addend);
}

}  // namespace

const LinkModel LinkData = [] {
  LinkModel m = vkd742::FamilyLinkModel();
  m.name = "VKD741";
  m.firstChannelDigit = false;
  m.unansweredAttributeRun = 5;
  m.roundValue = RoundValueForDecimals;
  m.transaction.beforeValueWrite = CheckDacInterlock;
  return m;
}();

void UseLinkModel() { SetActiveLinkModel(&LinkData); }

}  // namespace vkd741
