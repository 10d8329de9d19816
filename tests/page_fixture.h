// A model's pages against a simulated instrument: a page made from its template or shown by the
// page host, its runs served as the main window serves them, and the requests seen on the line
// with their times. A model's fixture names its bench (PageBench).
#pragma once

#include "link/identification.h"
#include "shell/bulk/bulk_model.h"
#include "shell/pages/page_form.h"
#include "sim_page_bench.h"
#include "sim_requests.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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
struct PageBoxes : simpage::PaintingHost {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> captions;
    int ShowBox(HWND, const wchar_t* text, const wchar_t* caption, UINT) override
    {
        texts.push_back(text);
        captions.push_back(caption ? caption : L"");
        return IDOK;
    }
};

using simpage::PumpMessages;

class PageTestBase : public simpage::SimPageTest {
protected:
    explicit PageTestBase(const PageBench& bench) : bench_(bench) {}

    void SetUp() override
    {
        LinkTest::SetUp();
        ::Run.CurrentAccessLevel = UserLevel;
        AutoReadMode = 1;
        OpenBench(bench_.useLinkModel, boxes_, bench_.pages, {bench_.simPort, bench_.simAddress, bench_.startBaud});
        SetBulkModel(bench_.bulk);
    }

    void TearDown() override
    {
        StopWorker();
        if (sim_)
            ReturnInstrumentToItsAddress();
        CloseBench();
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
    // A control of the page; an attribute list the page has left out so far is made, as the
    // page's own code makes it when it reaches one.
    HWND Item(int id) const
    {
        HWND control = GetDlgItem(page_, id);
        return control || page_ != CurrentPage ? control : AttributeListOnShow(id);
    }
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
    HWND page_ = nullptr;
};

}  // namespace pagetest
