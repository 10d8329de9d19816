// The VKD752 pages against the simulated VKD752 on COM10 (address 1), or on the port
// PAGE_TEST_SIM_PORT names.
#pragma once

#include "page_fixture.h"
#include "page_ids.h"
#include "vkd752_bulk.h"
#include "vkd752_pages.h"

namespace pagetest {

#ifdef PAGE_TEST_SIM_PORT
constexpr int kSimPort = PAGE_TEST_SIM_PORT;
#else
constexpr int kSimPort = 10;
#endif
const unsigned short kControlPort = vkdtest::SimControlPort(kSimPort);
constexpr int kSimAddress = 1;
constexpr int kStartBaud = 9600;

inline const PageBench kVkd752Bench{kSimPort, kSimAddress, kStartBaud, vkd752::UseLinkModel, vkd752::Pages,
                                    vkd752::BulkTransfers};

class PageTest : public PageTestBase {
protected:
    PageTest() : PageTestBase(kVkd752Bench) {}
    void SetUp() override
    {
        PageTestBase::SetUp();
        // The attributes count as read: these cases follow the values (the user level's
        // attribute reads have cases of their own).
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
    }
};

}  // namespace pagetest
