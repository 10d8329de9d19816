// What every page test against a simulated instrument stands on: the model's link and pages
// bound, the configured port open on the simulator, a popup container for the pages, and the
// thread's messages served as the main window serves them while a worker runs.
#pragma once

#include "link_transaction_helpers.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"
#include "sim_control.h"

#include <chrono>
#include <functional>
#include <memory>

namespace simpage {

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Serves the thread's messages, as a modal loop does, until `done` or `limit` has gone by.
inline void ServeMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The configurator's own colouring over the recording host.
struct PaintingHost : linktest::RecordingHost {
    void PaintControl(HWND control, uint32_t colour) override { ShellLinkHost::PaintControl(control, colour); }
};

// Where the simulator of a bench listens.
struct BenchLine {
    int com;
    int address;
    int baudRate = 0;  // 0: the link test's own
};

class SimPageTest : public linktest::LinkTest {
protected:
    // After LinkTest::SetUp: the model and `host` bound, the port open on the simulator of `line`.
    void OpenBench(void (*useLinkModel)(), LinkHost& host, const PageSet& pages, const BenchLine& line)
    {
        useLinkModel();
        BindLinkHost(host);
        BindPageSet(pages);
        ::Run.DeviceDisconnected = 0;
        AutoWriteMode = 0;
        for (uint8_t& flags : PageReadMask)
            flags = 0;
        NetworkSettings& net = Network();
        net.port = line.com;
        net.address = line.address;
        if (line.baudRate != 0)
            net.baudRate = line.baudRate;
        ASSERT_TRUE(LoadLibraryW(L"riched20.dll"));

        sim_ = std::make_unique<vkdtest::SimControl>(vkdtest::SimControlPort(line.com));
        sim_->Fault("clear");
        ASSERT_EQ(OpenConfiguredPort(nullptr), 1);
        sim_->Clear();
        container_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    }

    // Before LinkTest::TearDown, once the worker has stopped: the page and the container gone,
    // the simulator's faults cleared.
    void CloseBench()
    {
        if (CurrentPage)
            DestroyWindow(CurrentPage);
        CurrentPage = nullptr;
        ::Run.CurrentPage = nullptr;
        DestroyWindow(container_);
        if (sim_)
            sim_->Fault("clear");
    }

    void RunWorker(LPTHREAD_START_ROUTINE routine, int operation)
    {
        ASSERT_TRUE(StartWorker(routine, operation));
        ServeUntilTheWorkerEnds();
    }
    void ServeUntilTheWorkerEnds()
    {
        ServeMessagesUntil([] { return !WorkerSlotBusy(); }, std::chrono::seconds(60));
        PumpMessages();
        ASSERT_FALSE(WorkerSlotBusy()) << "worker still running";
    }

    std::unique_ptr<vkdtest::SimControl> sim_;
    HWND container_ = nullptr;
};

}  // namespace simpage
