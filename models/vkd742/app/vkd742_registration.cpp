#include "vkd742_registration.h"

#include <iterator>

#include "vkd742_records.h"

namespace vkd742 {
namespace {

// PV and LuPV of both channels; channel 2 answers at the base address + 1.
constexpr RegistrationChannel kChannels[] = {
    {1166, L"PV1", 1, kNoIndexTag, "PV1", "1-ый", "1", false},
    {1167, L"LuPV1", 2, kNoIndexTag, "LuPV1", "1-ый", "1", false},
    {1168, L"PV2", 102, kNextAddressTag, "PV2", "2-ой", "2", false},
    {1169, L"LuPV2", 103, kNextAddressTag, "LuPV2", "2-ой", "2", false},
};

}  // namespace

const RegistrationModel Registration{kChannels, static_cast<int>(std::size(kChannels)),
                                     L"Регистрация параметров PV, LuPV 1-го и 2-го входов.", 56};

}  // namespace vkd742
