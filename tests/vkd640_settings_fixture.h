// The VKD640 settings pages (Adv I, Adv II, Comm, calibration, secrecy, SELF) against the
// simulated VKD640 on COM23 (address 0, 8-bit): every parameter's attributes editable and the
// user's, dP 1, the regulator stopped in PID mode.
#pragma once

#include <string>

#include "link/link_state.h"
#include "page_fixture.h"
#include "page_ids.h"
#include "settings_pages.h"
#include "shell/app/mode_flags.h"
#include "shell/bulk/bulk_model.h"
#include "vkd640_link_model.h"
#include "vkd640_pages.h"
#include "vkd640_records.h"
#include "vkd640_rules.h"

namespace vkd640test {

using pagetest::Names;

constexpr int kSimPort = 23;
constexpr int kSimAddress = 0;
constexpr int kStartBaud = 9600;

inline const pagetest::PageBench kVkd640Bench{kSimPort, kSimAddress, kStartBaud, vkd640::UseLinkModel, vkd640::Pages,
                                              kNoBulkTransfers};

class SettingsPageTest : public pagetest::PageTestBase {
protected:
    SettingsPageTest() : PageTestBase(kVkd640Bench) {}

    void SetUp() override
    {
        PageTestBase::SetUp();
        // The attributes count as read: these cases follow the values (the access view's
        // attribute reads have cases of their own).
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
        for (int record = 1; record < kRecordCount; ++record) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        CopyRecordText(WorkTable[vkd640::kDecimalPoint].value, "1");
        SetKey(vkd640::kRunStop, 0);
        SetKey(vkd640::kControlMode, 0);
        sim_->Set("r-S", "0");
        sim_->Set("CntL", "0");
        sim_->Clear();
    }

    // A key value (KeyParamCache) and its table text alike.
    static void SetKey(int record, int value)
    {
        KeyParamCache[record] = value;
        CopyRecordText(WorkTable[record].value, std::to_string(value).c_str());
    }

    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    void Choose(int listId, int item)
    {
        Select(listId, item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }
    bool Usable(int id) const { return IsWindowEnabled(Item(id)) != 0; }
    bool Shown(int id) const { return IsWindowVisible(Item(id)) != 0; }
};

}  // namespace vkd640test
