// The VKD640's factory values: command 110 "Новый" loads the factory configuration of the input
// type in use (not of type 0); a new input type on Init I loads the few values that follow the
// type. One block per input type, differing only in in-t and the setpoint limits, so the table
// holds the common texts once and the limits per type. Only WorkTable, the colours and the
// fields of the page on show change here; nothing is sent.
#include <cstdint>
#include <cstring>

#include "link/link_state.h"
#include "link/text_codepage.h"
#include "vkd640_rules.h"
#include "settings_pages.h"
#include "shell/app/access_levels.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/value_fields.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr int kBlockRecords = 101;   // records 0..100 of a DefaultBlock
constexpr int kBlockCount = 27;      // one per in-t list index, and a spare that repeats type 0
constexpr int kSecondTypeBlock = 16; // the twins' type, which the program never changes
constexpr int kTwinOffset = 101;

// The setpoint limits by input type: the last type of each range, SL-L and SL-H.
struct SetpointLimits {
  int lastType;
  const char* low;
  const char* high;
};
constexpr SetpointLimits kSetpointLimits[] = {
    {4, "-199.9", "750.0"},   {7, "-50.0", "200.0"},    {9, "-190.0", "200.0"},   {10, "0.0", "2500.0"},
    {12, "0.0", "1800.0"},    {13, "-199.9", "1800.0"}, {14, "-199.9", "1200.0"}, {15, "-199.9", "1300.0"},
    {16, "-199.9", "800.0"},  {17, "-199.9", "1300.0"}, {19, "0.0", "1750.0"},    {20, "-199.9", "400.0"},
    {25, "0.0", "100.0"},     {26, "-199.9", "800.0"},
};

const char* const kTypeTexts[kBlockCount] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                             "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                             "18", "19", "20", "21", "22", "23", "24", "25", "0"};

// The texts every block shares; records 7, 12 and 13 come from the type (null here).
const char* const kCommonValues[kBlockRecords] = {
    "12345678", "00000000", "00000000", "30.0",   "0",      "0",        "100.0",    nullptr,  "1",     "1",      // 0-9
    "0.0",      "100.0",    nullptr,    nullptr,  "0.0",    "1.000",    "0",        "0.0",    "0.0",   "100.0",  // 10-19
    "0",        "0",        "10.0",     "0.0",    "0",      "1",        "0.0",      "0",      "1.0",   "0",      // 20-29
    "0",        "30.0",     "100.0",    "20.0",   "0.0",    "0.0",      "100.0",    "100.0",  "0.0",   "0.0",    // 30-39
    "0",        "0",        "10.0",     "0",      "0",      "8",        "20",       "8",      "nonE",  "1",      // 40-49
    "V02.0020", "VKD640__", "1",        "1",      "0",      "0",        "0",        "0.0",    "0.0",   "0",      // 50-59
    "0",        "0",        "0",        "0",      "0",      "0",        "0",        "0",      "0",     "0",      // 60-69
    "0",        "0",        "0",        "0",      "0",      "10",       "1020",     "10",     "1020",  "0.0",    // 70-79
    "0.0",      "0.0",      "0.0",      "0.000",  "0.000",  "0.0",      "20",       "1.10",   "0",     "00000000",  // 80-89
    "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
    "00000000", "00000000",  // 90-100
};

// "Новый": the records in the order it loads them. The twins (record + 101) of in-t, dPt, dP,
// the input range, the setpoint limits and 16..42 follow their record; LuPV, its twin and o take
// their attributes only.
struct LoadedRecord {
  int first;
  int last;
  bool withTwins;
  bool attributesOnly;
};
constexpr LoadedRecord kLoadOrder[] = {
    {kLuPV, kLuPV, true, true},        {kSP, kAutotune, false, false},   {kOutputPower, kOutputPower, false, true},
    {kEditedOutput, kManualOutput, false, false},            {kInputType, kSetpointHigh, true, false},   {kShift, kSlope, false, false},
    {kFilter, kLoopBreakBand, true, false}, {kRamp, kRamp, false, false}, {kAddress, kAnswerDelay, false, false},
    {kCompensation, kCurrent2High, false, false}, {kProtection, kProtection, false, false}, {kMaster, kAttr, false, false},
    {kTunedPv1, kTunedFactor, false, false},
};

// A cached type outside the table (a damaged file) takes the twins' type.
int BlockOf(int inputType) { return inputType >= 0 && inputType < kBlockCount ? inputType : kSecondTypeBlock; }

// The factory attributes of a record (a twin has those of its record): PV and LuPV the factory's
// own and not editable, N.err editable with the factory's owner text, every other the user's
// and editable.
void LoadFactoryAttributes(int record) {
  const int base = record >= kTwinOffset ? record - kTwinOffset : record;
  const char* owner = "1";
  const char* edit = "1";
  if (base == kPV || base == kLuPV) owner = edit = "0";
  else if (base == kErrorName) owner = "00000000";
  CopyRecordText(WorkTable[record].owner, owner);
  CopyRecordText(WorkTable[record].edit, edit);
}

void LoadRecord(int record, int block, bool attributesOnly, bool attributes) {
  if (!attributesOnly) CopyRecordText(WorkTable[record].value, FactoryValue(record % kTwinOffset, block));
  if (attributes) LoadFactoryAttributes(record);
}

void SetRegistrationWords(int32_t count, int32_t interval) {
  char* words = WorkTable[0].value + 4;
  std::memcpy(words, &count, sizeof count);
  std::memcpy(words + 4, &interval, sizeof interval);
}

// The value text in WorkTable and in the field of the page on show, both plain.
void SetPlainValue(int record, const char* text) {
  CopyRecordText(WorkTable[record].value, text);
  ParamInfoTable[record].valueColour = PlainColour;
  if (HWND field = ValueControlOnShow(record)) {
    SetWindowTextW(field, Cp1251ToWide(text).c_str());
    PaintStatusColour(field, PlainColour);
  }
}

}  // namespace

const char* FactoryValue(int record, int inputType) {
  if (record < 0 || record >= kBlockRecords) return nullptr;
  const int block = BlockOf(inputType);
  if (record == kInputType) return kTypeTexts[block];
  if (record == kSetpointLow || record == kSetpointHigh)
    for (const SetpointLimits& limits : kSetpointLimits)
      if (block <= limits.lastType) return record == kSetpointLow ? limits.low : limits.high;
  return kCommonValues[record];
}

void LoadFactoryDefaults() {
  constexpr int32_t kRegistrationCount = 32000;
  constexpr int32_t kRegistrationInterval = 1;
  SetRegistrationWords(kRegistrationCount, kRegistrationInterval);
  const int block = BlockOf(KeyParamCache[kInputType]);
  const bool attributes = Run.CurrentAccessLevel == UserLevel || Run.CurrentAccessLevel == FactoryLevel;
  for (const LoadedRecord& loaded : kLoadOrder)
    for (int record = loaded.first; record <= loaded.last; ++record) {
      LoadRecord(record, block, loaded.attributesOnly, attributes);
      if (loaded.withTwins) LoadRecord(record + kTwinOffset, kSecondTypeBlock, loaded.attributesOnly, attributes);
    }
  KeyParamCache[kControlMode] = 0;
  KeyParamCache[kLoopBreakTime] = 0;
  ::ApplyAccessLevel();
}

void LoadInput1TypeDefaults() {
  const int type = KeyParamCache[kInputType];
  // A type the table does not know (a damaged file) loads nothing.
  if (type < 0 || type >= kBlockCount) return;
  if (TypeDefaultsEnabled == 1 && !AutoWriteMode && Request.OperationKind != WriteOperation) {
    CopyRecordText(WorkTable[kInputType].value, FactoryValue(kInputType, type));
    ParamInfoTable[kInputType].valueColour = PlainColour;
  }
  for (int record : {kDecimalPoint, kLowLimit, kHighLimit, kSetpointLow, kSetpointHigh,
                     kRegistrationLow, kRegistrationHigh})
    SetPlainValue(record, FactoryValue(record, type));
  ReformatInputValues();
}

}  // namespace vkd640
