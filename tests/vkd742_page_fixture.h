// The VKD742 pages against the simulated VKD742 on COM11 (base address 20, 8-bit): both channels
// with their parameters' attributes editable, the setpoints with one decimal, key outputs.
#pragma once

#include "link/link_state.h"
#include "io_pages.h"
#include "page_fixture.h"
#include "page_ids.h"
#include "shell/bulk/bulk_model.h"
#include "vkd742_link_model.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742test {

using pagetest::Names;

constexpr int kSimPort = 11;
constexpr int kSimAddress = 20;
constexpr int kStartBaud = 9600;

inline const pagetest::PageBench kVkd742Bench{kSimPort,           kSimAddress,  kStartBaud,
                                              vkd742::UseLinkModel, vkd742::Pages, kNoBulkTransfers};

class Vkd742PageTest : public pagetest::PageTestBase {
protected:
    Vkd742PageTest() : PageTestBase(kVkd742Bench) {}

    void SetUp() override
    {
        PageTestBase::SetUp();
        // The attributes count as read: these cases follow the values (the access view's
        // attribute reads have cases of their own).
        vkd742::MarkEveryPageAttributesRead();
        for (int record = 1; record < kRecordCount; ++record) {
            CopyRecordText(WorkTable[record].edit, "1");
            CopyRecordText(WorkTable[record].owner, "1");
        }
        CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, "1");
        CopyRecordText(WorkTable[vkd742::kDecimalPoint2].value, "1");
        SetOutputKinds(1, 1);
        sim_->Clear();
    }

    // toU of both channels as the program knows them (0 analog, 1 key output).
    void SetOutputKinds(int channel1, int channel2)
    {
        KeyParamCache[vkd742::kOutputKind] = channel1;
        KeyParamCache[vkd742::kOutputKind2] = channel2;
    }

    // The requests seen: "name" for a read, "name=" for a value write, ":I" for a read that
    // carries an index, "@N" when sent to another address than the base.
    Names RequestsWithIndex()
    {
        Names names;
        for (const SimRequest& request : ReceivedRequests(*sim_)) {
            std::string name = request.name == "Attr" ? request.name : request.NameWithReadIndex();
            if (request.decoded && name != "Attr" && request.dataLength > 0 && !request.read)
                name += "=";
            if (request.decoded && request.address != kSimAddress)
                name += "@" + std::to_string(request.address);
            names.push_back(name);
        }
        return names;
    }

    // The last text of status-bar part 0 (empty when cleared last).
    std::wstring StatusText() const { return linktest::LastStatusText(0); }

    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    void Choose(int listId, int item)
    {
        Select(listId, item);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }
};

}  // namespace vkd742test
