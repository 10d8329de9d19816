/*
 * Derives the instrument's link data from the family model and replaces its name, the rounding of
 * outgoing values and the check made ahead of a value write; the rest stays as the family set it.
 * Both replacements work on shared link state, the rounding hook altering the pending value in
 * place. UseLinkModel has to run before the link relies on this data.
 */
#include "vkd740_link_model.h"

#include <iterator>

#include "link/link_state.h"
#include "vkd740_records.h"
#include "vkd742_link_model.h"

namespace vkd740 {
namespace {

// The instrument cuts a written value to its decimal point: a small addend keeps a typed slope or
// filter band from landing one step below it.
void RoundValueForDecimals() {
  const float v = Values.PackedValue;
  float addend = 0.0f;
  switch (Request.CurrentParamIndex) {
    case kSlope:
    case kSlope2:
      // Both bounds are exclusive: 0.5 becomes 0.5005, while 2.0 goes out as typed.
      if (static_cast<double>(v) > 0.4995 && v < 2.0f) addend = 0.0005f;
      break;
    case kFilterBand:
    case kFilterBand + kSecondBlockOffset:
      // The addend is a twentieth of the last digit's step: with one decimal, 12.3 becomes 12.305.
      // Without decimals nothing is added.
      switch (vkd742::WorkingDecimalPoint()) {
        case 1: addend = 0.005f; break;
        case 2: addend = 0.0005f; break;
        case 3: addend = 0.00005f; break;
        default: break;
      }
      break;
    default:
      break;
  }
  if (addend != 0.0f) Values.PackedValue = static_cast<float>(static_cast<double>(v) + addend);
}

constexpr vkd742::DacInterlock kDacInterlock[] = {
    {kDacMode, kChannel1, kRemoteControl,
     "Для изменения значения параметра dAC необходимо сначала \r\nустановить параметр r-L в значение "
     "'Управление от прибора'. ",
     "VKD740 редактирование параметра dAC недоступно "},
};

int CheckDacInterlock() {
  return vkd742::CheckDacInterlocks(kDacInterlock, static_cast<int>(std::size(kDacInterlock)));
}

}  // namespace

const LinkModel LinkData = [] {
  LinkModel m = vkd742::FamilyLinkModel();
  m.name = "VKD740";
  m.roundValue = RoundValueForDecimals;
  m.transaction.beforeValueWrite = CheckDacInterlock;
  return m;
}();

void UseLinkModel() { SetActiveLinkModel(&LinkData); }

}  // namespace vkd740
