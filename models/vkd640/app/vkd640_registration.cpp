#include "vkd640_registration.h"

#include <iterator>

#include "vkd640_records.h"

namespace vkd640 {
namespace {

// The cycle reads PV and o; the second channel's boxes stay hidden and unchecked.
constexpr RegistrationChannel kChannels[] = {
    {1166, L"PV", kPV, kNoIndexTag, "PV", "1-ый", "", false},
    {1167, L"o", kOutputPower, kNoIndexTag, "o", "1-ый", "", false},
    {1168, L"PV2", kPV + kSecondBlockOffset, kNextAddressTag, "PV2", "2-ой", "1", false, true},
    {1169, L"LuPV2", kLuPV + kSecondBlockOffset, kNextAddressTag, "LuPV2", "2-ой", "0", false, true},
};

}  // namespace

const RegistrationModel Registration{kChannels, static_cast<int>(std::size(kChannels)),
                                     L"Регистрация параметров PV, o", 112, false, true};

}  // namespace vkd640
