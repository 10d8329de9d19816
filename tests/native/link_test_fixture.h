// Shared set-up of the native link tests: fresh link state under the VKD752
// model, instrument at address 16 with 8-bit addressing.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/link_model.h"
#include "link/link_state.h"
#include "vkd752_link_model.h"

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vkd752::UseLinkModel();
    ResetLinkState();
    Network().address = 16;
    Network().addressLength = Address8Bit;
  }

  static void SetWorkValue(int record, const char* text) { CopyRecordText(WorkTable[record].value, text); }

  // The frame proper last built, as bytes.
  static std::vector<uint8_t> BuiltFrame() {
    return std::vector<uint8_t>(Request.Frame + 1, Request.Frame + 1 + Request.FrameLength);
  }
  static std::string BuiltText() { return std::string(Request.RequestText, Request.RequestTextLength); }

  // Sets the context of a value request the way every caller does.
  static void PrepareRequest(int record, uint16_t tag) {
    Request.ChannelTag = tag;
    Request.CurrentParamIndex = record;
    Request.NameParamIndex = record;
    Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[record].format);
  }
};
