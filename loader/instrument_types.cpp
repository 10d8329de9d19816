/*
 * Matches an instrument's name and version replies with a fixed table of rows. A row's index is
 * its identity: callers keep it as the instrument type, and the row tests and the list order refer
 * to it. FirstRowByName goes by the name token alone, and IdentifyRow starts from its answer and
 * looks further down when the version is not listed there. The tables are constant and no call
 * leaves state behind, so the functions can be called in any order.
 */
#include "instrument_types.h"

#include <cstring>
#include <iterator>

#include "link/family_names.h"

namespace {

// The three V01.0013 rows share this list, and the three later V01 rows share the next one, so an
// edit here changes all three models.
const char* const kV01Base[] = {"V01.0013"};
const char* const kV01Late[] = {"V01.0015", "V01.0016", "V01.0018", "V01.0019"};
// The list decides, not the range in the row's description: V02.0015 is accepted although the text
// says V02.0020...26. The order of entries has no effect.
const char* const kVkd742V02[] = {"V02.0021", "V02.0022", "V02.0023", "V02.0024", "V02.0025",
                                  "V02.0026", "V02.0020", "V02.0019", "V02.0015"};
// The D versions are separate strings, so V02.D020 and V02.0020 each need their own entry.
const char* const kVkd640V02[] = {"V02.D016", "V02.D018", "V02.D019", "V02.0019", "V02.D020",
                                  "V02.0020", "V02.D021", "V02.0021", "V02.0022", "V02.0023"};
const char* const kVkd750V02[] = {"V02.D020", "V02.0020", "V02.D021", "V02.0021",
                                  "V02.D022", "V02.0022", "V02.0023"};
const char* const kVkd740V02[] = {"V02.D020", "V02.0020", "V02.D021", "V02.0021", "V02.0022",
                                  "V02.0023", "V02.0024", "V02.0025", "V02.0026"};
const char* const kVkd741V02[] = {"V02.0023", "V02.0024", "V02.0025"};
const char* const kVkd640V03[] = {"V03.0022", "V03.0023"};
const char* const kVkd752V02[] = {"V02.0000", "V02.0024", "V02.0025"};

// Narrower than the list of row 6: V02.0015, V02.0019 and V02.0020 are accepted there but turn the
// echo flag off.
const char* const kEchoVersions[] = {"V02.0021", "V02.0022", "V02.0023",
                                     "V02.0024", "V02.0025", "V02.0026"};

// Fills two neighbouring fields, the pointer and its count. It needs the array itself, since
// std::size does not take a pointer.
#define VERSIONS(list) list, static_cast<int>(std::size(list))

// Works on code page 1251 bytes: 0xE2 becomes 0xC2 and 'k' becomes 'K'. The argument must be
// unsigned, or Cyrillic letters would be negative where char is signed and miss the 0xE0 test.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);  // а..я -> А..Я
  if (c == 0xB8) return 0xA8;                                  // ё -> Ё
  return c;
}

// Position of `token` in `text` ignoring case, or -1.
long FindIgnoringCase(const char* text, const char* token) {
  const size_t textLength = std::strlen(text);
  const size_t tokenLength = std::strlen(token);
  // An empty token would otherwise match every name at position 0.
  if (tokenLength == 0 || tokenLength > textLength) return -1;
  // An 8-character name and a 6-character token give the start positions 0, 1 and 2.
  for (size_t at = 0; at + tokenLength <= textLength; ++at) {
    size_t i = 0;
    while (i < tokenLength && FoldCase(static_cast<unsigned char>(text[at + i])) ==
                                  FoldCase(static_cast<unsigned char>(token[i])))
      ++i;
    if (i == tokenLength) return static_cast<long>(at);
  }
  return -1;
}

// Only the first 8 characters count: "V01.0013" with anything after it matches, while a shorter
// text does not.
bool ListHolds(const char* const* list, int count, const char* version) {
  for (int i = 0; i < count; ++i)
    if (std::strncmp(version, list[i], kVersionLength) == 0) return true;
  return false;
}

}  // namespace

// clang-format off
const InstrumentTypeRow InstrumentTypeTable[kInstrumentTypeCount] = {
  {"VKD740 - двухканальный измеритель V01.0013", "VKD740v010013.cfg", "VKD740v010013\\VKD7xx.exe", "VKD740",
   "2VKD0 ", VERSIONS(kV01Base)},
  {"VKD740 - двухканальный измеритель V01.0015...18", "VKD740v010015.cfg", "VKD740v010015\\VKD7xx.exe", "VKD740",
   "VKD740", VERSIONS(kV01Late)},
  {"VKD741 - одноканальный измеритель-регулятор V01.0013", "VKD741v010013.cfg", "VKD741v010013\\VKD7xx.exe", "VKD741",
   "VKD1  ", VERSIONS(kV01Base)},
  {"VKD741 - одноканальный измеритель-регулятор V01.0015...18", "VKD741v010015.cfg", "VKD741v010015\\VKD7xx.exe", "VKD741",
   "VKD741", VERSIONS(kV01Late)},
  {"VKD742 - двухканальный измеритель-регулятор V01.0013", "VKD742v010013.cfg", "VKD742v010013\\VKD7xx.exe", "VKD742",
   "2VKD1 ", VERSIONS(kV01Base)},
  {"VKD742 - двухканальный измеритель-регулятор V01.0015...18", "VKD742v010015.cfg", "VKD742v010015\\VKD7xx.exe", "VKD742",
   "VKD742", VERSIONS(kV01Late)},
  {"VKD742 - двухканальный измеритель-регулятор V02.0020...26", "VKD742v020020.cfg", "VKD742v020020\\VKD7xx.exe", "VKD742",
   VKD_FAMILY_PREFIX_CYRILLIC "742", VERSIONS(kVkd742V02)},
  {"VKD640 - одноканальный ПИД-регулятор V02.0021", "VKD640v020021.cfg", "VKD640v020021\\VKD7xx.exe", "VKD640",
   VKD_FAMILY_PREFIX_CYRILLIC "640", VERSIONS(kVkd640V02)},
  {"VKD750 - одноканальный ПИД-регулятор V02.0022", "VKD750v020022.cfg", "VKD750v020022\\VKD7xx.exe", "VKD750",
   VKD_FAMILY_PREFIX_CYRILLIC "750", VERSIONS(kVkd750V02)},
  {"VKD740 - двухканальный измеритель V02.0022...26", "VKD740v020022.cfg", "VKD740v020022\\VKD7xx.exe", "VKD740",
   VKD_FAMILY_PREFIX_CYRILLIC "740", VERSIONS(kVkd740V02)},
  {"VKD741 - одноканальный измеритель-регулятор V02.0024...25", "VKD741v020024.cfg", "VKD741v020024\\VKD7xx.exe", "VKD741",
   VKD_FAMILY_PREFIX_CYRILLIC "741", VERSIONS(kVkd741V02)},
  {"VKD640 - одноканальный ПИД-регулятор V03.0022...23", "VKD640v030022.cfg", "VKD640v030022\\VKD7xx.exe", "VKD640",
   VKD_FAMILY_PREFIX_CYRILLIC "640", VERSIONS(kVkd640V03)},
  {"VKD752 - ПИД-регулятор для упр. задвижками и клапанами V02.0025", "VKD752v020025.cfg", "VKD752v020025\\VKD7xx.exe", "VKD752",
   VKD_FAMILY_PREFIX_CYRILLIC "752", VERSIONS(kVkd752V02)},
};
// clang-format on

const int kInstrumentTypeListOrder[kInstrumentTypeCount] = {7, 11, 0, 1, 9, 2, 3, 10, 4, 5, 6, 8, 12};

bool IsInstrumentTypeRow(int row) { return row >= 0 && row < kInstrumentTypeCount; }
// These numbers are positions in InstrumentTypeTable. Inserting or moving a row means adjusting
// them together with kEchoCheckRow, kIdentificationPortRow, kFallbackRow and
// kInstrumentTypeListOrder.
bool IsNewerFirmwareRow(int row) { return row >= 6 && row <= 12; }
bool WritesHeaderOnly(int row) { return row == 7 || row == 8 || row == 11 || row == 12; }
bool AsksOutputSubtype(int row) { return row == 12; }

// An invalid row or a null version counts as not accepted, so -1 may be passed.
bool VersionAccepted(int row, const char* version) {
  if (!IsInstrumentTypeRow(row) || !version) return false;
  const InstrumentTypeRow& type = InstrumentTypeTable[row];
  return ListHolds(type.acceptedVersions, type.acceptedVersionCount, version);
}

bool VersionEchoesAddress(const char* version) {
  return version && ListHolds(kEchoVersions, static_cast<int>(std::size(kEchoVersions)), version);
}

// The lowest row wins. Rows 7 and 11 share one token, so a VKD640 with V03 firmware gives row 7
// here; `listed` stays false because no version has been compared.
IdentifiedRow FirstRowByName(const char* name) {
  for (int row = 0; row < kInstrumentTypeCount; ++row) {
    const long at = FindIgnoringCase(name ? name : "", InstrumentTypeTable[row].nameToken);
    if (at >= 0) return {row, false, static_cast<size_t>(at)};
  }
  return {};
}

// For that VKD640 with V03.0022, row 7 does not list the version and the search goes on to row 11,
// which does. If the program of row 11 is there the result is row 11, listed; otherwise it is row
// 7, not listed.
IdentifiedRow IdentifyRow(const char* name, const char* version, RowProgramPresent programPresent) {
  IdentifiedRow first = FirstRowByName(name);
  // A null name also ends here, so the search below can use `name` directly.
  if (first.row < 0) return first;
  first.listed = VersionAccepted(first.row, version);
  if (first.listed) return first;
  // Rows before the first match need no second look, as their tokens do not occur in the name.
  for (int row = first.row + 1; row < kInstrumentTypeCount; ++row) {
    const long at = FindIgnoringCase(name, InstrumentTypeTable[row].nameToken);
    // The program is asked about last, so the disk is consulted only for a row that already fits.
    if (at >= 0 && VersionAccepted(row, version) && programPresent(row)) return {row, true, static_cast<size_t>(at)};
  }
  return first;
}
