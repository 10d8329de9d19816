// A VKD752 page on show in the page host, against the simulated VKD752 on COM9.
#pragma once

#include "page_host_fixture.h"
#include "page_ids.h"
#include "vkd752_pages.h"

namespace pagehosttest {

class VkdPageTest : public PageHostTest {
protected:
    VkdPageTest() : PageHostTest(9, vkd752::Pages, vkd752::UseLinkModel) {}
};

}  // namespace pagehosttest
