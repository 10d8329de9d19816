// A VKD640 page on show in the page host, against a simulated VKD640 (at the fixture's address
// 1) on the COM port the test names.
#pragma once

#include "page_host_fixture.h"
#include "page_ids.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"

namespace pagehosttest {

class Vkd640PageTest : public PageHostTest {
protected:
    explicit Vkd640PageTest(int com) : PageHostTest(com, vkd640::Pages, vkd640::UseLinkModel) {}

    void SetUp() override
    {
        PageHostTest::SetUp();
        // Every request of the VKD640 goes without an index.
        Request.ChannelTag = vkd640::kNoIndexTag;
        CopyRecordText(WorkTable[vkd640::kDecimalPoint].value, "1");
    }
};

}  // namespace pagehosttest
