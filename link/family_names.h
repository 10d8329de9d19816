// How the instruments name themselves in their dev reply. The V02 and V03 firmware writes the
// family prefix in Cyrillic letters of code page 1251 ("ВКД"), the V01 firmware in Latin
// letters.
#pragma once

#include <cstring>

#define VKD_FAMILY_PREFIX_CYRILLIC "\xC2\xCA\xC4"
#define VKD_FAMILY_PREFIX_LATIN "VKD"

// Whether the name an instrument reported begins with the model's name. The family prefix counts
// the same in either alphabet: both spellings are found in the field.
inline bool InstrumentNameMatches(const char* reported, const char* model) {
  constexpr size_t kPrefixLength = sizeof VKD_FAMILY_PREFIX_LATIN - 1;
  auto prefixed = [](const char* name) {
    return std::strncmp(name, VKD_FAMILY_PREFIX_CYRILLIC, kPrefixLength) == 0 ||
           std::strncmp(name, VKD_FAMILY_PREFIX_LATIN, kPrefixLength) == 0;
  };
  if (prefixed(reported) && prefixed(model)) {
    reported += kPrefixLength;
    model += kPrefixLength;
  }
  return std::strncmp(reported, model, std::strlen(model)) == 0;
}
