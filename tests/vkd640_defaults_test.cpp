// The VKD640's factory values: "Новый" loads the configuration of the input type in use (its
// setpoint limits), the twins of the second type, the attributes only at the user and factory
// levels, and leaves the identity and the instrument's own records alone; a new input type loads
// the values that follow it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "link/link_state.h"
#include "settings_pages.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "vkd640_link_model.h"
#include "vkd640_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"
#include "vkd640_rules.h"

using namespace vkd640;

namespace {

constexpr int kTwin = 101;

class Vkd640Defaults : public ::testing::Test {
 protected:
  void SetUp() override {
    UseLinkModel();
    BindPageSet(Pages);
    ::Run.DeviceDisconnected = 1;
    AutoWriteMode = 0;
    for (int record = 0; record < kRecordCount; ++record) {
      CopyRecordText(WorkTable[record].value, "x");
      CopyRecordText(WorkTable[record].edit, "e");
      CopyRecordText(WorkTable[record].owner, "o");
    }
  }
  static void LoadAtLevel(int inputType, int level) {
    KeyParamCache[kInputType] = inputType;
    ::Run.CurrentAccessLevel = level;
    // EdPt's factory value is 0 (the operator level): keep the level asked for through the view.
    LoadFactoryDefaults();
    ::Run.CurrentAccessLevel = level;
  }
};

TEST_F(Vkd640Defaults, NewTakesTheSetpointLimitsOfTheInputTypeInUse) {
  const struct {
    int type;
    const char *low, *high;
  } cases[] = {
      {0, "-199.9", "750.0"},  {4, "-199.9", "750.0"},   {5, "-50.0", "200.0"},   {8, "-190.0", "200.0"},
      {9, "-190.0", "200.0"},  {10, "0.0", "2500.0"},    {12, "0.0", "1800.0"},   {13, "-199.9", "1800.0"},
      {14, "-199.9", "1200.0"}, {15, "-199.9", "1300.0"}, {16, "-199.9", "800.0"}, {17, "-199.9", "1300.0"},
      {19, "0.0", "1750.0"},   {20, "-199.9", "400.0"},  {21, "0.0", "100.0"},    {25, "0.0", "100.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    LoadAtLevel(c.type, OperatorLevel);
    EXPECT_EQ(std::to_string(c.type), WorkTable[kInputType].value);
    EXPECT_STREQ(WorkTable[kSetpointLow].value, c.low);
    EXPECT_STREQ(WorkTable[kSetpointHigh].value, c.high);
    // The twins keep the second type, 16, whatever the first.
    EXPECT_STREQ(WorkTable[kInputType + kTwin].value, "16");
    EXPECT_STREQ(WorkTable[kSetpointLow + kTwin].value, "-199.9");
    EXPECT_STREQ(WorkTable[kSetpointHigh + kTwin].value, "800.0");
  }
  EXPECT_STREQ(FactoryValue(kSetpointHigh, 26), "800.0");  // the spare block
}

TEST_F(Vkd640Defaults, NewLoadsTheFactoryValuesAndLeavesTheInstrumentsOwnRecords) {
  LoadAtLevel(10, OperatorLevel);
  const struct {
    int record;
    const char* text;
  } loaded[] = {
      {3, "30.0"},     {4, "0"},      {5, "0"},       {8, "1"},      {9, "1"},       {10, "0.0"},  {11, "100.0"},
      {14, "0.0"},     {15, "1.000"}, {16, "0"},      {22, "10.0"},  {25, "1"},      {28, "1.0"},  {31, "30.0"},
      {32, "100.0"},   {33, "20.0"},  {36, "100.0"},  {37, "100.0"}, {42, "10.0"},   {43, "0"},    {45, "8"},
      {46, "20"},      {55, "0"},     {57, "0.0"},    {59, "0"},     {74, "0"},      {75, "10"},   {76, "1020"},
      {83, "0.000"},   {86, "20"},    {87, "1.10"},   {88, "0"},     {9 + kTwin, "1"}, {42 + kTwin, "10.0"},
  };
  for (const auto& l : loaded) EXPECT_STREQ(WorkTable[l.record].value, l.text) << l.record;
  // PV, LuPV and o, the frame, identity and N.err, 60..73 and the twins of SH and KU stay.
  for (int record : {1, 2, 6, 47, 48, 49, 50, 51, 52, 53, 54, 60, 69, 73, 14 + kTwin, 15 + kTwin, 2 + kTwin})
    EXPECT_STREQ(WorkTable[record].value, "x") << record;
  // Attributes only above the operator level.
  EXPECT_STREQ(WorkTable[3].edit, "e");
  EXPECT_STREQ(WorkTable[3].owner, "o");

  int32_t words[2] = {};
  std::memcpy(words, WorkTable[0].value + 4, sizeof words);
  EXPECT_EQ(words[0], 32000);
  EXPECT_EQ(words[1], 1);
  EXPECT_EQ(KeyParamCache[kControlMode], 0);
  EXPECT_EQ(KeyParamCache[kLoopBreakTime], 0);
}

TEST_F(Vkd640Defaults, AboveTheOperatorLevelNewLoadsTheFactoryAttributes) {
  for (int level : {UserLevel, FactoryLevel}) {
    SCOPED_TRACE(level);
    SetUp();
    LoadAtLevel(16, level);
    for (int record : {3, 6, 7, 27, 46, 59, 79, 88, 7 + kTwin}) {
      EXPECT_STREQ(WorkTable[record].edit, "1") << record;
      EXPECT_STREQ(WorkTable[record].owner, "1") << record;
    }
    for (int record : {2, 2 + kTwin}) {
      EXPECT_STREQ(WorkTable[record].edit, "0") << record;
      EXPECT_STREQ(WorkTable[record].owner, "0") << record;
    }
    EXPECT_STREQ(WorkTable[1].edit, "e");  // PV is not loaded
  }
}

// Without the instrument the scaled values take the new decimal point's decimals; the others keep
// their text.
TEST_F(Vkd640Defaults, ScaledValuesAreReformattedByTheDecimalPoint) {
  const int scaled[] = {3, 10, 11, 12, 13, 14, 17, 18, 19, 22, 23, 26, 28, 31, 34, 42};
  const int unscaled[] = {kSlope, kIntegral, kDerivative, kPowerLow};
  const struct {
    const char* decimalPoint;
    const char* expected;
  } cases[] = {{"0", "7"}, {"1", "7.3"}, {"2", "7.26"}, {"3", "7.260"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decimalPoint);
    for (int record : scaled) CopyRecordText(WorkTable[record].value, "7.26");
    for (int record : unscaled) CopyRecordText(WorkTable[record].value, "7.26");
    CopyRecordText(WorkTable[kDecimalPoint].value, c.decimalPoint);
    ReformatInputValues();
    for (int record : scaled) EXPECT_STREQ(WorkTable[record].value, c.expected) << record;
    for (int record : unscaled) EXPECT_STREQ(WorkTable[record].value, "7.26") << record;
  }
}

// Before any input type was chosen or read, "Новый" loads the configuration of type 16.
TEST_F(Vkd640Defaults, NewRightAfterTheStartLoadsTheConfigurationOfType16) {
  for (const ConfiguratorModel* program : {&vkd640::Configurator, &Vkd750Configurator}) {
    SetUp();
    KeyParamCache[kInputType] = 0;
    program->useLinkModel();
    LoadFactoryDefaults();
    EXPECT_STREQ(WorkTable[kInputType].value, "16");
    EXPECT_STREQ(WorkTable[kSetpointLow].value, "-199.9");
    EXPECT_STREQ(WorkTable[kSetpointHigh].value, "800.0");
  }
}

TEST_F(Vkd640Defaults, ANewInputTypeLoadsItsLimitsAndKeepsTheTypeTypedDuringAWrite) {
  const struct {
    int operation;
    const char* typeText;
  } cases[] = {{ReadOperation, "10"}, {WriteOperation, "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    SetUp();
    TypeDefaultsEnabled = 1;
    Request.OperationKind = c.operation;
    KeyParamCache[kInputType] = 10;
    LoadInput1TypeDefaults();
    EXPECT_STREQ(WorkTable[kInputType].value, c.typeText);
    EXPECT_STREQ(WorkTable[kSetpointLow].value, "0.0");
    EXPECT_STREQ(WorkTable[kSetpointHigh].value, "2500.0");
    for (int record : {kLowLimit, kRegistrationLow}) EXPECT_STREQ(WorkTable[record].value, "0.0") << record;
    for (int record : {kHighLimit, kRegistrationHigh}) EXPECT_STREQ(WorkTable[record].value, "100.0") << record;
    EXPECT_EQ(ParamInfoTable[kSetpointHigh].valueColour, PlainColour);
  }
  Request.OperationKind = ReadOperation;
}

}  // namespace
