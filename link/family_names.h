// How the instruments name themselves in their dev reply. The V02 and V03 firmware writes the
// family prefix in Cyrillic letters of code page 1251 ("ВКД"), the V01 firmware in Latin
// letters; a name compares equal only in the same alphabet.
#pragma once

#define VKD_FAMILY_PREFIX_CYRILLIC "\xC2\xCA\xC4"
