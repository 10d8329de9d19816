// The VKD741's and VKD740's own link steps: the rounding of Float24 values before they are
// packed, and how a parameter is named in messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "link/device_errors.h"
#include "link/identification.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "shell/app/configurator_lifecycle.h"
#include "vkd740_identification.h"
#include "vkd740_link_model.h"
#include "vkd741_identification.h"
#include "vkd741_link_model.h"

namespace {

struct RoundingCase {
  int record;
  uint16_t tag;
  const char* dP1;  // dP of input 1 (record 6)
  const char* dP2;  // dP of input 2 (record 107)
  float typed;
  float packed;
};

// Runs the active model's rounding step on `c` as PackValueBytes does.
float Rounded(const RoundingCase& c) {
  std::memset(WorkTable[6].value, 0, sizeof WorkTable[6].value);
  std::memset(WorkTable[107].value, 0, sizeof WorkTable[107].value);
  std::strcpy(WorkTable[6].value, c.dP1);
  std::strcpy(WorkTable[107].value, c.dP2);
  Request.CurrentParamIndex = c.record;
  Request.ChannelTag = c.tag;
  Values.PackedValue = c.typed;
  Model().roundValue();
  return Values.PackedValue;
}

// SP, in.L, in.H, SL.L, SL.H and XP get 0.012, 0.0012 or 0.00012 by dP of their channel's
// index; no index, or any other record, packs the value as typed.
TEST(Vkd741Link, ValuesAreRoundedUpByTheDecimalPointOfTheirIndex) {
  vkd741::UseLinkModel();
  const RoundingCase cases[] = {
      {3, 0, "2", "0", 10.0f, 10.0012f},    {3, 0, "0", "3", 10.0f, 10.0f},
      {3, 0, "1", "0", 12.3f, 12.312f},     {7, 0, "3", "0", 1.5f, 1.50012f},
      {8, 0, "1", "0", 800.0f, 800.012f},   {16, 0, "2", "0", -5.0f, -4.9988f},
      {17, 0, "1", "0", 100.0f, 100.012f},  {27, 0, "1", "0", 1.0f, 1.012f},
      {3, 1, "0", "2", 10.0f, 10.0012f},    {3, 3, "2", "2", 10.0f, 10.0f},
      {3, 4, "2", "2", 10.0f, 10.0f},       {10, 0, "1", "1", 2.0f, 2.0f},
      {11, 0, "1", "1", 1.0f, 1.0f},        {3, 0, "5", "0", 10.0f, 10.0f},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " tag " << c.tag << " dP " << c.dP1);
    EXPECT_FLOAT_EQ(Rounded(c), c.packed);
  }
}

// KU (11, 112) between 0.4995 and 2 gets 0.0005 whatever dP says (the single nearest to 0.4995
// lies above it); Fb (12, 113) gets 0.005,
// 0.0005 or 0.00005 by dP of its channel's index.
TEST(Vkd740Link, SlopeAndFilterBandAreRoundedUp) {
  vkd740::UseLinkModel();
  const RoundingCase cases[] = {
      {112, 1, "0", "0", 1.0f, 1.0005f},   {11, 0, "3", "3", 1.0f, 1.0005f},
      {11, 0, "1", "1", 0.499f, 0.499f},     {11, 0, "1", "1", 2.0f, 2.0f},
      {11, 0, "1", "1", 0.4995f, 0.5f}, {12, 0, "1", "0", 10.0f, 10.005f},
      {12, 0, "0", "0", 10.0f, 10.0f},     {113, 1, "0", "2", 10.0f, 10.0005f},
      {12, 0, "3", "0", 10.0f, 10.00005f}, {12, 3, "1", "1", 10.0f, 10.0f},
      {3, 0, "1", "1", 10.0f, 10.0f},      {7, 0, "2", "2", 10.0f, 10.0f},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " tag " << c.tag << " dP " << c.dP1 << "/" << c.dP2);
    EXPECT_FLOAT_EQ(Rounded(c), c.packed);
  }
}

// The VKD741 names its one channel's parameters without a digit; the VKD740 names its inputs
// 1 and 2; common parameters have none in either.
TEST(Vkd741Link, ParametersAreNamedWithTheChannelOnlyWhereThereAreTwo) {
  struct Case {
    void (*useModel)();
    int record;
    const wchar_t* digit;
  };
  const Case cases[] = {
      {vkd741::UseLinkModel, 8, L""},  {vkd741::UseLinkModel, 109, L"2"}, {vkd741::UseLinkModel, 30, L""},
      {vkd740::UseLinkModel, 8, L"1"}, {vkd740::UseLinkModel, 109, L"2"}, {vkd740::UseLinkModel, 30, L""},
  };
  for (const Case& c : cases) {
    c.useModel();
    SCOPED_TRACE(std::string(Model().name) + " record " + std::to_string(c.record));
    EXPECT_EQ(ChannelDigit(c.record), c.digit);
  }
}

// A start without the instrument takes toU (record 50) and toU2 (record 151) from the file,
// though only the VKD741's toU is ever read from the instrument.
TEST(Vkd741Link, StartWithoutTheInstrumentTakesBothOutputKindsFromTheFile) {
  for (const IdentificationModel* model : {&vkd741::IdentificationData, &vkd740::IdentificationData}) {
    SetIdentificationModel(model);
    SCOPED_TRACE(model == &vkd741::IdentificationData ? "VKD741" : "VKD740");
    KeyParamCache[50] = KeyParamCache[151] = 0;
    std::strcpy(WorkTable[50].value, "1");
    std::strcpy(WorkTable[151].value, "1");
    TakeOfflineOutputKinds();
    EXPECT_EQ(KeyParamCache[50], 1);
    EXPECT_EQ(KeyParamCache[151], 1);
  }
}

}  // namespace
