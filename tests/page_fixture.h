// A model's pages against a simulated instrument: a page made from its template or shown by the
// page host, its runs served as the main window serves them, and the requests seen on the line
// with their times. A model's fixture names its bench (PageBench).
#pragma once

#include "link/identification.h"
#include "link_transaction_helpers.h"
#include "shell/bulk_model.h"
#include "shell/mode_flags.h"
#include "shell/page_host.h"
#include "shell/page_protocol.h"
#include "shell/value_fields.h"
#include "shell/worker_slot.h"
#include "sim_control.h"
#include "sim_requests.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pagetest {

// The simulator a model's page tests run against, and the model's parts they bind.
struct PageBench {
    int simPort;
    int simAddress;
    int startBaud;
    void (*useLinkModel)();
    const PageSet& pages;
    const BulkModel& bulk;
};

using Names = std::vector<std::string>;

// The configurator's colouring; the page's boxes recorded and answered OK.
struct PageBoxes : linktest::RecordingHost {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> captions;
    void PaintControl(HWND control, uint32_t colour) override { ShellLinkHost::PaintControl(control, colour); }
    int ShowBox(HWND, const wchar_t* text, const wchar_t* caption, UINT) override
    {
        texts.push_back(text);
        captions.push_back(caption ? caption : L"");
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

class PageTestBase : public linktest::LinkTest {
protected:
    explicit PageTestBase(const PageBench& bench) : bench_(bench) {}

    void SetUp() override
    {
        LinkTest::SetUp();
        bench_.useLinkModel();
        BindLinkHost(boxes_);
        BindPageSet(bench_.pages);
        SetBulkModel(bench_.bulk);
        ::Run.DeviceDisconnected = 0;
        ::Run.CurrentAccessLevel = UserLevel;
        AutoWriteMode = 0;
        AutoReadMode = 1;
        for (uint8_t& flags : PageReadMask)
            flags = 0;
        NetworkSettings& net = Network();
        net.port = bench_.simPort;
        net.address = bench_.simAddress;
        net.baudRate = bench_.startBaud;
        ASSERT_TRUE(LoadLibraryW(L"riched20.dll"));

        sim_ = std::make_unique<vkdtest::SimControl>(vkdtest::SimControlPort(bench_.simPort));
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
        int address = bench_.simAddress, bits = 8;
        if (std::sscanf(sim_->Command("status").c_str(), "address %d bits %d", &address, &bits) != 2 ||
            (address == bench_.simAddress && bits == 8))
            return;
        sim_->Set("Addr", std::to_string(bench_.simAddress));
        sim_->Set("A.LEn", "0");
        Network().address = address;
        Network().addressLength = bits == 11 ? Address11Bit : Address8Bit;
        SendApplyCommand(nullptr);
        Network().address = bench_.simAddress;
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
            if (request.decoded && request.address != bench_.simAddress)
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

    // Time of the first received request named `name` ("bPS=" for a write), -1 when none.
    double TimeOf(const std::string& name)
    {
        const Names names = Requests();
        std::vector<double> times;
        for (const vkdtest::SimLogEntry& entry : sim_->Frames())
            if (entry.dir == "rx")
                times.push_back(entry.t);
        for (size_t i = 0; i < names.size() && i < times.size(); ++i)
            if (names[i] == name)
                return times[i];
        return -1;
    }
    // Whether the pty was set to another rate than the one the case started at.
    bool LineSettingsChanged()
    {
        for (const vkdtest::SimLogEntry& entry : sim_->Frames())
            if (entry.dir == "event" && entry.event == "settings" && entry.baud != bench_.startBaud)
                return true;
        return false;
    }
    // Whether the pty was last set to `baud` between request `n` (from 1) and the next one.
    bool RateSetAfterRequest(size_t n, int baud)
    {
        size_t rx = 0;
        bool set = false;
        for (const vkdtest::SimLogEntry& frame : sim_->Frames()) {
            if (frame.dir == "rx" && ++rx == n + 1)
                return set;
            if (rx == n && frame.dir == "event" && frame.event == "settings")
                set = frame.baud == baud;
        }
        return false;
    }

    const PageBench& bench_;
    PageBoxes boxes_;
    std::unique_ptr<vkdtest::SimControl> sim_;
    HWND container_ = nullptr;
    HWND page_ = nullptr;
};

}  // namespace pagetest
