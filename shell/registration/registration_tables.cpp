/*
 * Constant tables that the registration cycle walks from top to bottom, so the order of the rows
 * is the order in which values are read and inserted. The cycle finds a value's field by adding 4
 * to its check box number, so 1166 goes with 1170 and the boxes have to stay within 1166 to 1169.
 */
#include "shell/registration/registration_tables.h"

#include <iterator>

namespace {

constexpr uint16_t kNoIndex = 3;
constexpr uint16_t kNextAddress = 4;

// The narrow channel texts are converted from UTF-8 when a row is filled.
constexpr RegistrationChannel kVkd741Channels[] = {
    {1166, L"PV", 1, kNoIndex, "PV", "1-ый", "0", false},
    {1167, L"LuPV1", 2, kNoIndex, "LuPV1", "1-ый", "0", false, true},
    {1168, L"PV2", 102, kNextAddress, "PV2", "2-ой", "1", false, true},
    {1169, L"LuPV2", 103, kNextAddress, "LuPV2", "2-ой", "0", false, true},
};

constexpr RegistrationChannel kVkd740Channels[] = {
    {1166, L"PV1", 1, kNoIndex, "PV1", "1-ый", "1", false},
    {1167, L"LuPV1", 2, kNoIndex, "LuPV1", "1-ый", "1", false},
    {1168, L"PV2", 102, kNextAddress, "PV2", "2-ой", "2", false, false, true},
    {1169, L"LuPV2", 103, kNextAddress, "LuPV2", "2-ой", "2", false},
};

}  // namespace

const RegistrationModel Vkd741Registration{kVkd741Channels, static_cast<int>(std::size(kVkd741Channels)),
                                           L"Регистрация параметра PV.", 196};
// The time scales with the checked boxes: two of them make a cycle of 224 ms.
const RegistrationModel Vkd740Registration{kVkd740Channels, static_cast<int>(std::size(kVkd740Channels)),
                                           L"Регистрация параметров PV, LuPV 1-го и 2-го входов.", 112};
