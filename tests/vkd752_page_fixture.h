// The VKD752 pages against the simulated VKD752 on COM10 (address 1): a page made from its
// template or shown by the page host, its runs served as the main window serves them, and the
// requests seen on the line with their times.
#pragma once

#include "link/identification.h"
#include "link_transaction_helpers.h"
#include "page_ids.h"
#include "shell/bulk_model.h"
#include "shell/mode_flags.h"
#include "shell/page_host.h"
#include "shell/page_protocol.h"
#include "shell/value_fields.h"
#include "shell/worker_slot.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd752_bulk.h"
#include "vkd752_pages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pagetest {

#ifdef VKD752_PAGE_SIM_PORT
constexpr int kSimPort = VKD752_PAGE_SIM_PORT;
#else
constexpr int kSimPort = 10;
#endif
constexpr unsigned short kControlPort = vkdtest::SimControlPort(kSimPort);
constexpr int kSimAddress = 1;
constexpr int kStartBaud = 9600;

using Names = std::vector<std::string>;

// The configurator's colouring; the page's boxes recorded and answered OK.
struct PageBoxes : linktest::RecordingHost {
    std::vector<std::wstring> texts;
    void PaintControl(HWND control, uint32_t colour) override { ShellLinkHost::PaintControl(control, colour); }
    int ShowBox(HWND, const wchar_t* text, const wchar_t*, UINT) override
    {
        texts.push_back(text);
        return IDOK;
    }
};

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class PageTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        BindLinkHost(boxes_);
        BindPageSet(vkd752::Pages);
        SetBulkModel(vkd752::BulkTransfers);
        ::Run.DeviceDisconnected = 0;
        ::Run.CurrentAccessLevel = UserLevel;
        AutoWriteMode = 0;
        AutoReadMode = 1;
        for (uint8_t& flags : PageReadMask)
            flags = 0;
        // The attributes count as read: these cases follow the values (the user level's
        // attribute reads have cases of their own).
        for (uint8_t& flags : AttributeReadMask)
            flags = 0xFF;
        NetworkSettings& net = Network();
        net.port = kSimPort;
        net.address = kSimAddress;
        net.baudRate = kStartBaud;
        ASSERT_TRUE(LoadLibraryW(L"riched20.dll"));

        sim_ = std::make_unique<vkdtest::SimControl>(kControlPort);
        sim_->Fault("clear");
        ASSERT_EQ(OpenConfiguredPort(nullptr), 1);
        sim_->Clear();
        container_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    }

    void TearDown() override
    {
        StopWorker();
        if (sim_)
            ReturnInstrumentToItsAddress();
        if (CurrentPage)
            DestroyWindow(CurrentPage);
        CurrentPage = nullptr;
        ::Run.CurrentPage = nullptr;
        DestroyWindow(container_);
        if (sim_)
            sim_->Fault("clear");
        LinkTest::TearDown();
    }

    // A case that moved the instrument to another address: Addr back and APLY, there.
    void ReturnInstrumentToItsAddress()
    {
        int address = kSimAddress, bits = 8;
        if (std::sscanf(sim_->Command("status").c_str(), "address %d bits %d", &address, &bits) != 2 ||
            (address == kSimAddress && bits == 8))
            return;
        sim_->Set("Addr", std::to_string(kSimAddress));
        sim_->Set("A.LEn", "0");
        Network().address = address;
        Network().addressLength = bits == 11 ? Address11Bit : Address8Bit;
        SendApplyCommand(nullptr);
        Network().address = kSimAddress;
        Network().addressLength = Address8Bit;
    }

    // The page made from its template, as the page host makes it (no read).
    void MakePage(int dialogTemplate, DLGPROC procedure)
    {
        page_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogTemplate), container_,
                                   procedure, 0);
        ASSERT_TRUE(page_);
        CurrentPage = page_;
        ::Run.CurrentPage = page_;
    }
    // The page shown by the page host, and its read (if one starts) served to its end.
    void ShowPage(int pageType)
    {
        SwitchPage(container_, pageType);
        page_ = CurrentPage;
        ServeUntilTheWorkerEnds();
    }
    void RunWorker(LPTHREAD_START_ROUTINE routine, int operation)
    {
        ASSERT_TRUE(StartWorker(routine, operation));
        ServeUntilTheWorkerEnds();
    }
    void ServeUntilTheWorkerEnds()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (WorkerSlotBusy() && std::chrono::steady_clock::now() < end) {
            PumpMessages();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        PumpMessages();
        ASSERT_FALSE(WorkerSlotBusy()) << "worker still running";
    }

    HWND Item(int id) const { return GetDlgItem(page_, id); }
    std::wstring Text(int id) const
    {
        wchar_t text[64] = L"";
        GetWindowTextW(Item(id), text, 64);
        return text;
    }
    void SetText(int id, const wchar_t* text) { SetWindowTextW(Item(id), text); }
    void Select(int id, int index) { SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    void Command(int button, int origin) { SendMessageW(page_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), origin); }

    // "name" for a read, "name=" for a value write, "@N" appended when sent to another address.
    Names Requests()
    {
        Names names;
        for (const SimRequest& request : ReceivedRequests(*sim_)) {
            std::string name = request.name;
            if (request.decoded && name != "Attr" && request.dataLength > 0 && !request.read)
                name += "=";
            if (request.decoded && request.address != kSimAddress)
                name += "@" + std::to_string(request.address);
            names.push_back(name);
        }
        return names;
    }
    // Times (ms) of the requests that are no attribute requests, in order.
    std::vector<double> ValueRequestTimes()
    {
        std::vector<double> rxTimes;
        for (const vkdtest::SimLogEntry& entry : sim_->Frames())
            if (entry.dir == "rx")
                rxTimes.push_back(entry.t);
        const std::vector<SimRequest> requests = ReceivedRequests(*sim_);
        std::vector<double> times;
        for (size_t i = 0; i < requests.size() && i < rxTimes.size(); ++i)
            if (requests[i].name != "Attr")
                times.push_back(rxTimes[i]);
        return times;
    }
    // The smallest gap between two consecutive value requests (a large number for fewer than two).
    double SmallestGap()
    {
        const std::vector<double> times = ValueRequestTimes();
        double gap = 1e9;
        for (size_t i = 1; i < times.size(); ++i)
            gap = std::min(gap, times[i] - times[i - 1]);
        return gap;
    }

    PageBoxes boxes_;
    std::unique_ptr<vkdtest::SimControl> sim_;
    HWND container_ = nullptr;
    HWND page_ = nullptr;
};

}  // namespace pagetest
