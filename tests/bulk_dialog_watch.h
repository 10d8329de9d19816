// The link a bulk run of the tests starts from, and the progress dialog of the run, watched
// from its own thread: the bar's steps and ranges,
// the captions, when the button came to read "Закрыть"; a Cancel pressed at a given step; the
// dialog closed once the run has ended.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_env.h"
#include "link/link_state.h"
#include "shell/bulk/bulk_run.h"
#include "shell/pages/page_host.h"
#include "shell/bulk/progress_dialog.h"
#include "shell/transfer/worker_slot.h"

namespace bulktest {

struct DialogWatch {
    int steps = 0;
    std::vector<int> rangesSet;  // the bar's ranges: the dialog's, then any the run sets
    int stopAtStep = -1;  // press Cancel once the bar has taken this many steps
    bool ended = false;
    bool cancelled = false;
    ULONGLONG endedAt = 0;  // GetTickCount64 when the run was seen ended
    double openedAt = 0;  // performance-counter ms when the run's command opened its dialog
    double closableAt = 0;  // performance-counter ms when the button came to read "Закрыть"
    std::vector<std::wstring> captions;  // the dialog's, in order
};
inline DialogWatch Watch;
inline HHOOK BarHook = nullptr;

inline double NowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Counts what the worker sends the bar (the bar wraps when stepped past its end).
inline LRESULT CALLBACK CountBarMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd && call->hwnd == ProgressBarWindow) {
        if (call->message == PBM_STEPIT)
            ++Watch.steps;
        else if (call->message == PBM_SETRANGE32)
            Watch.rangesSet.push_back(static_cast<int>(call->lParam));
    } else if (code == HC_ACTION && call->hwnd && call->hwnd == ProgressDialogWindow &&
               call->message == WM_SETTEXT) {
        Watch.captions.emplace_back(reinterpret_cast<const wchar_t*>(call->lParam));
    } else if (code == HC_ACTION && call->hwnd && call->hwnd == ProgressCloseButton && call->message == WM_SETTEXT &&
               Watch.closableAt == 0) {
        Watch.closableAt = NowMs();
    }
    return CallNextHookEx(BarHook, code, wParam, lParam);
}

inline void CALLBACK PollDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = ProgressDialogWindow;
    if (!dialog || Watch.ended || Watch.cancelled)
        return;
    if (Watch.stopAtStep >= 0 && Watch.steps >= Watch.stopAtStep) {
        Watch.cancelled = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    } else if (BulkRunEnded && !WorkerSlotBusy()) {
        Watch.ended = true;
        Watch.endedAt = GetTickCount64();
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// The hook on this thread, which runs the dialogs.
inline bool StartWatching()
{
    BarHook = SetWindowsHookExW(WH_CALLWNDPROC, CountBarMessages, nullptr, GetCurrentThreadId());
    return BarHook != nullptr;
}

inline void StopWatching()
{
    if (BarHook)
        UnhookWindowsHookEx(BarHook);
    BarHook = nullptr;
}

// The link and state a bulk run of the tests starts from: the simulated instrument at `address`
// (8-bit) on COM`com` at 115 200 baud, unless the benchmark (scripts/bench-transfer.sh) picks its
// own port and baud rate; connected, factory level, no page on show.
inline void UseBulkRunLink(unsigned short com, int address)
{
    NetworkSettings& net = Network();
    net.port = vkdtest::BenchPortFromEnv("VKD_BENCH_COM", com);
    const std::string baud = vkdtest::BenchEnv("VKD_BENCH_BAUD");
    net.baudRate = baud.empty() ? 115200 : std::atoi(baud.c_str());
    net.converter = AutoConverter;
    net.addressLength = Address8Bit;
    net.address = address;
    ::Run.DeviceDisconnected = 0;
    ::Run.CurrentAccessLevel = FactoryLevel;
    CurrentPage = nullptr;
    CurrentPageType = 0;
}

// Opens the dialog for `operation` and returns once it has ended.
inline void RunWatchedDialog(int operation, int stopAtStep = -1)
{
    Watch = DialogWatch{};
    Watch.stopAtStep = stopAtStep;
    const UINT_PTR timer = SetTimer(nullptr, 0, 15, PollDialog);
    Watch.openedAt = NowMs();
    OpenProgressDialog(nullptr, operation);
    KillTimer(nullptr, timer);
}

}  // namespace bulktest
