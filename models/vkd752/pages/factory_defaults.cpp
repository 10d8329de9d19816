/*
 * Supplies factory texts from one table for both inputs and loads the whole set into WorkTable.
 * FactoryValue maps a record of input 2 back to its twin of input 1, so one entry serves both, and
 * LoadFactoryDefaults takes the texts of both blocks from it. LoadsValue keeps records without a
 * factory text out of that copy. The key cache is refreshed after the texts, because part of it is
 * parsed from them, and ApplyPageAccessLevel comes last.
 */
#include "factory_defaults.h"

#include <cstdlib>
#include <cstring>

#include "link/link_state.h"
#include "shell/pages/page_steps.h"
#include "shell/pages/value_fields.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int kFactoryRecords = 101;
constexpr int kInputTypeRecord = kInputType;

// Records 0..100; null: no factory value. Record 7 is the block's own input type.
const char* const kFactoryValues[kFactoryRecords] = {
    nullptr,  nullptr, nullptr,  "30.0",  "0",      "0",     nullptr,  nullptr,  "1",     "1",       // 0-9
    "0.0",    "100.0", "-199.9", "3000.0", "0.0",   "1.000", "0",      "0.0",    "1.0",   "1.0",     // 10-19
    "0",      "0",     "10.0",   "0.0",   "0",      "1",     "0.0",    "0",      "1.0",   "0",       // 20-29
    "0",      "30.0",  "100.0",  "20.0",  "0.0",    "0",     "100",    "100.0",  "0",     "0",       // 30-39
    "0",      "0",     "10.0",   "0",     "0",      "8",     "20",     nullptr,  nullptr, nullptr,   // 40-49
    nullptr,  nullptr, nullptr,  nullptr, nullptr,  "0",     "0",      nullptr,  nullptr, "0",       // 50-59
    "0",      "0",     nullptr,  "1",     "0",      "0",     "0",      "0",      "100",   nullptr,   // 60-69
    nullptr,  nullptr, nullptr,  nullptr, nullptr,  "30",    "0.0",    "0.0",    "0",     "0.0",     // 70-79
    "0.0",    "0.0",   "0.0",    "0.000", "0.000",  "0.0",   "20",     "1.10",   "0",     "0",       // 80-89
    "0.0",    "0.000", "",       "2",     nullptr,  nullptr, nullptr,  nullptr,  nullptr, nullptr,   // 90-99
    nullptr,                                                                                          // 100
};

// Block t of the factory table holds t as record 7.
constexpr int kInputTypeCount = 26;
const char* const kTypeTexts[kInputTypeCount] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                 "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                                 "18", "19", "20", "21", "22", "23", "24", "25"};

// The records whose values the command loads (the twins 108..143 of input 2 besides).
bool LoadsValue(int record) {
  // Each record accepted here has a text in kFactoryValues, except 7, which FactoryValue answers
  // from the input type. A range widened over a null entry, such as 47, would hand CopyRecordText
  // a null pointer.
  return (record >= 3 && record <= 5) || (record >= 7 && record <= 46) || record == 55 || record == 56 ||
         (record >= 59 && record <= 61) || (record >= 63 && record <= 68) || (record >= 75 && record <= 93);
}
constexpr int kFirstTwin = 108;
constexpr int kLastTwin = 143;
constexpr int kGraphPointsFirst = kFirstGraphX;
constexpr int kGraphPointsLast = kLastGraphY;
constexpr int kRegistrationCountDefault = 32000;
constexpr int kRegistrationIntervalDefault = 1;

// LuPV of either input: read only, the factory makes it not editable and the factory's own.
bool FactoryOwned(int record) { return record == kLuPV || record == kLuPV2; }

void LoadFactoryAttributes(int record) {
  const char* attribute = FactoryOwned(record) ? "0" : "1";
  CopyRecordText(WorkTable[record].edit, attribute);
  CopyRecordText(WorkTable[record].owner, attribute);
}

void SetRegistrationWords(int count, int interval) {
  // Record 0 holds binary words here, not text: the count goes to bytes 4-7 of its value and the
  // interval to bytes 8-11. LoadsValue refuses record 0, so the loops that follow do not overwrite
  // them.
  char* words = WorkTable[0].value + 4;
  std::memcpy(words, &count, sizeof count);
  std::memcpy(words + 4, &interval, sizeof interval);
}

}  // namespace

const char* FactoryValue(int record, int inputType) {
  // The offset comes off before the range check, so a twin is tested and looked up under its input
  // 1 number.
  if (record >= kSecondBlockOffset) record -= kSecondBlockOffset;
  if (record < 0 || record >= kFactoryRecords) return nullptr;
  // Only the type record depends on inputType: type 12 gives "12", while -1 or 26 falls outside
  // the 26 blocks and gives "0".
  if (record == kInputTypeRecord) return inputType >= 0 && inputType < kInputTypeCount ? kTypeTexts[inputType] : "0";
  return kFactoryValues[record];
}

void LoadFactoryDefaults() {
  SetRegistrationWords(kRegistrationCountDefault, kRegistrationIntervalDefault);
  const int type1 = KeyParamCache[kInputType];
  const int type2 = KeyParamCache[kInputType2];
  // At other access levels the values are still loaded, but the edit and owner attributes stay as
  // they are.
  const bool attributes = Run.CurrentAccessLevel == UserLevel || Run.CurrentAccessLevel == FactoryLevel;
  for (int record = 0; record < kFactoryRecords; ++record) {
    if (!LoadsValue(record)) continue;
    CopyRecordText(WorkTable[record].value, FactoryValue(record, type1));
    if (attributes) LoadFactoryAttributes(record);
  }
  for (int twin = kFirstTwin; twin <= kLastTwin; ++twin) {
    CopyRecordText(WorkTable[twin].value, FactoryValue(twin, type2));
    if (attributes) LoadFactoryAttributes(twin);
  }
  // This step copies attributes only and loads no value text.
  if (attributes)
    for (int record : {kLuPV, kOutputPower, kLuPV2}) LoadFactoryAttributes(record);
  // The Y column follows the X column directly in the record numbers, so one loop clears both.
  for (int point = kGraphPointsFirst; point <= kGraphPointsLast; ++point) {
    CopyRecordText(WorkTable[point].value, "0.0");
    if (attributes) LoadFactoryAttributes(point);
  }
  KeyParamCache[kControlMode] = 0;
  KeyParamCache[kLoopBreakTime] = 0;
  // These keys are parsed from the texts loaded above, so this must stay after the loops;
  // otherwise the cache would keep the counts and choices from before the command.
  for (int key : {kInput2Function, kFormula, kGraphPointCount}) KeyParamCache[key] = std::atoi(WorkTable[key].value);
  ApplyPageAccessLevel();
}

}  // namespace vkd752
