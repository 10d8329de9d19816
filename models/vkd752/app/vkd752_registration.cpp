#include "vkd752_registration.h"

#include <iterator>

namespace vkd752 {
namespace {

constexpr uint16_t kNoIndex = '!';
constexpr uint16_t kSecondChannel = ',';

// One cycle in this order; "o" exists only with analog outputs.
constexpr RegistrationChannel kChannels[] = {
    {1166, L"PV1", 1, kNoIndex, "PV1", "1-ый", "1", false},
    {1168, L"PV2", 102, kSecondChannel, "PV2", "2-ой", "2", false},
    {1167, L"LuPV", 2, kNoIndex, "LuPV", " ", "", false},
    {1169, L"o", 6, kNoIndex, "o", "1-ый", "1", true},
};

}  // namespace

const RegistrationModel Registration{kChannels, static_cast<int>(std::size(kChannels)),
                                     L"Регистрация параметров PV1, PV2, LuPV, o.", 56};

}  // namespace vkd752
