// The VKD742's factory values: command 110 "Новый" loads them all; a new input type on an
// input page loads the few that follow the type (limits, setpoint and registration ranges)
// and brings what depends on the decimal point into line. Only WorkTable, the colours and the
// controls of open pages change here; re-reads go through a worker.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "shell/app/access_levels.h"
#include "shell/pages/input_types.h"
#include "link/text_codepage.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"

namespace vkd742 {
namespace {

// The limits that follow the input type: in.L, in.H, SL.L, SL.H, An.L, An.H.
struct TypeLimits {
  int lastType;
  const char* low;
  const char* high;
  const char* setpointLow;
  const char* setpointHigh;
};
constexpr TypeLimits kTypeLimits[] = {
    {4, "-199.9", "750.0", "-199.9", "750.0"},    {7, "-50.0", "200.0", "-50.0", "200.0"},
    {9, "-199.9", "200.0", "-199.9", "200.0"},    {10, "0.0", "2500.0", "0.0", "2500.0"},
    {12, "0.0", "1800.0", "0.0", "1800.0"},       {13, "200.0", "1800.0", "200.0", "1800.0"},
    {14, "-199.9", "1200.0", "-199.9", "1200.0"}, {15, "-199.9", "1300.0", "-199.9", "1300.0"},
    {16, "-199.9", "800.0", "-199.9", "800.0"},   {17, "-199.9", "1300.0", "-199.9", "1300.0"},
    {19, "0.0", "1750.0", "0.0", "1750.0"},       {20, "-199.9", "400.0", "-199.9", "400.0"},
    {25, "0.0", "100.0", "1.0", "90.0"},
};

const char* const kTypeTexts[kInputTypeCount] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                 "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                                 "18", "19", "20", "21", "22", "23", "24", "25"};

// Values that are the same for every type.
struct FixedValue {
  int record;
  const char* text;
};
constexpr FixedValue kFixedValues[] = {
    {kSP, "30.0"},          {kLogicInput, "0"},      {kDecimalPoint, "1"},     {kSquareRoot, "0"},
    {kShift, "0.0"},        {kSlope, "1.000"},       {kFilterBand, "0.0"},     {kFilter, "0"},
    {kDisplayMode, "0"},    {kReturnTime, "100"},    {kComparator, "1"},       {kHysteresis, "1.0"},
    {kOnDelay, "0"},        {kOffDelay, "0"},        {kOnHold, "0"},           {kOffHold, "0"},
    {kErrorState, "0"},     {kDacMode, "0"},         {kControlKind, "0"},      {kProportionalBand, "1.0"},
    {kAddress, "0"},        {kAddressLength, "0"},   {kBaudRate, "8"},         {33, "0"},  // CLb1
    {34, "0"},              {35, "0"},               {kCompensation, "0"},     {kCurrent1Low, "10"},  // CLb2, CLbS
    {38, "1020"},           {39, "10"},              {kCurrent2High, "1020"},  {kProtection, "0"},  // i1-1, i2-0
    {kViewProtection, "0"}, {kWriteProtection, "0"}, {kDisplayPrecision, "1"}, {kAnswerDelay, "20"},
    {kMaster, "0"},         {kAttr, "0"},            {kRemoteControl, "0"},    {kRemoteOutput, "0"},
};

// The records "Новый" loads, in its order; channel parameters for both channels in turn.
struct LoadedRecord {
  int record;
  bool bothChannels;
};
constexpr LoadedRecord kLoadOrder[] = {
    {kLuPV, true},          {kSP, true},              {kRemoteControl, true},   {kRemoteOutput, true},
    {kInputType, true},     {kDisplayPrecision, true}, {kLogicInput, true},     {kDecimalPoint, true},
    {kLowLimit, true},      {kHighLimit, true},       {kSquareRoot, true},      {kShift, true},
    {kSlope, true},         {kFilterBand, true},      {kFilter, true},          {kDisplayMode, false},
    {kReturnTime, false},   {kSetpointLow, true},     {kSetpointHigh, true},    {kComparator, true},
    {kHysteresis, true},    {kOnDelay, true},         {kOffDelay, true},        {kOnHold, true},
    {kOffHold, true},       {kErrorState, true},      {kDacMode, true},         {kControlKind, true},
    {kProportionalBand, true}, {kRegistrationLow, true}, {kRegistrationHigh, true}, {kAddress, false},
    {kAddressLength, false}, {kBaudRate, false},      {kAnswerDelay, false},    {33, false},
    {34, false},            {35, false},              {kCompensation, false},   {kCurrent1Low, false},
    {38, false},            {39, false},              {kCurrent2High, false},   {kProtection, false},
    {kViewProtection, false}, {kWriteProtection, false}, {kMaster, false},      {kAttr, false},
};

const TypeLimits* LimitsOf(int type) {
  if (type < 0 || type > kLastInputType) return nullptr;
  for (const TypeLimits& limits : kTypeLimits)
    if (type <= limits.lastType) return &limits;
  return nullptr;
}

bool ValidType(int type) { return type >= 0 && type <= kLastInputType; }

void SetRegistrationWords(int32_t count, int32_t interval) {
  char* words = WorkTable[0].value + 4;
  std::memcpy(words, &count, sizeof count);
  std::memcpy(words + 4, &interval, sizeof interval);
}

// LuPV is the factory's own and not editable; every other parameter the user's and editable.
void LoadFactoryAttributes(int record) {
  const char* attribute = (record == kLuPV || record == kLuPV2) ? "0" : "1";
  CopyRecordText(WorkTable[record].edit, attribute);
  CopyRecordText(WorkTable[record].owner, attribute);
}

// The value control of `record` on whichever input or output page is open.
HWND OpenControlOf(int record) {
  for (int channel = 0; channel < 2; ++channel)
    for (const PageForm* form : {&InputPageForm(channel), &OutputPageForm(channel)})
      if (const PageParam* param = FindParamByRecord(form->protocol, record))
        if (HWND control = FormControl(*form, param->controlId)) return control;
  return nullptr;
}

void ShowValue(int record) {
  HWND control = OpenControlOf(record);
  if (!control) return;
  wchar_t className[16] = L"";
  GetClassNameW(control, className, 16);
  if (_wcsicmp(className, L"ComboBox") == 0)
    SelectItemOrNothing(control, std::atoi(WorkTable[record].value));
  else
    SetWindowTextW(control, Cp1251ToWide(WorkTable[record].value).c_str());
}

void SetPlainValue(int record, const char* text) {
  CopyRecordText(WorkTable[record].value, text);
  ParamInfoTable[record].valueColour = PlainColour;
  ShowValue(record);
  if (HWND control = OpenControlOf(record)) PaintStatusColour(control, PlainColour);
}

constexpr int kLargestDecimalPoint = 3;
// Printed with the input's decimal point.
constexpr int kDecimalDependents[] = {kSP,          kLowLimit,     kHighLimit, kShift,           kFilterBand,
                                      kSetpointLow, kSetpointHigh, kHysteresis, kRegistrationLow, kRegistrationHigh};

// What a new input type sets: its decimal point, limits, square root, setpoint and
// registration ranges.
constexpr int kTypeDefaults[] = {kDecimalPoint, kLowLimit,     kHighLimit,       kSquareRoot,
                                 kSetpointLow,  kSetpointHigh, kRegistrationLow, kRegistrationHigh};

void RefreshDependents(int channel) {
  if (AutoReadMode == 1 && DeviceConnected()) {
    StartWorker(InputRereads.type[channel], ReadAllOperation);
    return;
  }
  const int decimalPoint = std::atoi(WorkTable[ChannelRecord(channel, kDecimalPoint)].value);
  if (decimalPoint < 0 || decimalPoint > kLargestDecimalPoint) return;
  for (int dependent : kDecimalDependents) {
    const int record = ChannelRecord(channel, dependent);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimalPoint, std::atof(WorkTable[record].value));
    CopyRecordText(WorkTable[record].value, text);
    ShowValue(record);
  }
}

}  // namespace

const char* FactoryValue(int record, int type) {
  if (record >= kSecondBlockOffset) record -= kSecondBlockOffset;
  const TypeLimits* limits = LimitsOf(type);
  if (!limits) return nullptr;
  switch (record) {
    case kInputType: return kTypeTexts[type];
    case kLowLimit:
    case kRegistrationLow: return limits->low;
    case kHighLimit:
    case kRegistrationHigh: return limits->high;
    case kSetpointLow: return limits->setpointLow;
    case kSetpointHigh: return limits->setpointHigh;
    default: break;
  }
  for (const FixedValue& fixed : kFixedValues)
    if (fixed.record == record) return fixed.text;
  return nullptr;
}

void LoadFactoryDefaults() {
  constexpr int32_t kRegistrationCount = 32000;
  constexpr int32_t kRegistrationInterval = 1;
  SetRegistrationWords(kRegistrationCount, kRegistrationInterval);
  // A cached type outside the table (a damaged file) takes the factory's own type.
  constexpr int kFactoryInputType = 16;
  int types[2] = {KeyParamCache[kInputType], KeyParamCache[kInputType2]};
  for (int& type : types)
    if (!ValidType(type)) type = kFactoryInputType;
  const bool attributes = Run.CurrentAccessLevel == UserLevel || Run.CurrentAccessLevel == FactoryLevel;
  for (const LoadedRecord& loaded : kLoadOrder) {
    for (int channel = 0; channel < (loaded.bothChannels ? 2 : 1); ++channel) {
      const int record = ChannelRecord(channel, loaded.record);
      // Input 2 feeds logic unit 2 from the factory.
      const char* value = record == kLogicInput + kSecondBlockOffset ? "1" : FactoryValue(loaded.record, types[channel]);
      if (value && loaded.record != kLuPV) CopyRecordText(WorkTable[record].value, value);
      if (attributes) LoadFactoryAttributes(record);
    }
  }
  ::ApplyAccessLevel();
  // The output rows follow the factory's DAC mode.
  for (int channel = 0; channel < 2; ++channel) {
    KeyParamCache[ChannelRecord(channel, kDacMode)] = std::atoi(WorkTable[ChannelRecord(channel, kDacMode)].value);
    ApplyDacMode(channel);
  }
}

void LoadInputTypeDefaults(int channel) {
  const int typeRecord = ChannelRecord(channel, kInputType);
  const int type = KeyParamCache[typeRecord];
  // A type the table does not know (a damaged file) loads nothing and changes no control.
  if (!ValidType(type)) return;
  if (InputGroupWriteIdle == 1 && !AutoWriteMode && Request.OperationKind != WriteOperation) {
    CopyRecordText(WorkTable[typeRecord].value, FactoryValue(kInputType, type));
    ParamInfoTable[typeRecord].valueColour = PlainColour;
  }
  for (int record : kTypeDefaults)
    SetPlainValue(ChannelRecord(channel, record), FactoryValue(record, type));
  RefreshDependents(channel);
}

}  // namespace vkd742
