// Set-up shared by the transaction and port tests: the VKD752 link model, a
// value field to show the request, the configurator's link host with the
// status texts and colours recorded, and one-line requests.
#pragma once

#include "link/error_log.h"
#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/port_trace.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "link/transaction_state.h"
#include "shell/transfer/shell_link_host.h"
#include "vkd752_link_model.h"
#include "vkd752_records.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace linktest {

struct StatusEntry {
    int part;
    std::wstring text;
};
inline std::vector<StatusEntry> StatusLog;
inline std::vector<std::pair<HWND, uint32_t>> PaintLog;

inline void RecordStatus(int part, const wchar_t* text) { StatusLog.push_back({part, text ? text : L""}); }
inline void RecordPaint(HWND control, uint32_t colour) { PaintLog.emplace_back(control, colour); }

// Non-empty texts of one status-bar part, in the order shown.
inline std::vector<std::wstring> StatusTexts(int part)
{
    std::vector<std::wstring> texts;
    for (const StatusEntry& e : StatusLog)
        if (e.part == part && !e.text.empty())
            texts.push_back(e.text);
    return texts;
}

// The last text of one status-bar part (empty when it was cleared last).
inline std::wstring LastStatusText(int part)
{
    for (auto entry = StatusLog.rbegin(); entry != StatusLog.rend(); ++entry)
        if (entry->part == part)
            return entry->text;
    return L"";
}

// The configurator's host, but the status bar and the paints are recorded.
class RecordingHost : public ShellLinkHost {
public:
    void ShowStatus(int part, const wchar_t* text) override { RecordStatus(part, text); }
    void PaintControl(HWND control, uint32_t colour) override { RecordPaint(control, colour); }
};

// Bound after each test: the link's defaults.
inline LinkHost PlainHost;

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vkd752::UseLinkModel();
        ResetLinkState();
        ResetTransactionState();
        ErrorLogPath.clear();
        ErrorLog.Reset();
        EnablePortTrace(false);
        BindLinkHost(host_);
        StatusLog.clear();
        PaintLog.clear();
        ComPortHandle = nullptr;
        PortClosed = 1;
        PortConverterMode = 1;
        Win9xPlatform = 0;

        NetworkSettings& net = Network();
        net.port = 3;
        net.baudRate = 9600;
        net.converter = AutoConverter;
        net.addressLength = Address8Bit;
        net.address = 16;
        CopyRecordText(WorkTable[vkd752::kDecimalPoint].value, "1");
        CopyRecordText(WorkTable[vkd752::kDecimalPoint2].value, "1");

        field_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }

    void TearDown() override
    {
        EnablePortTrace(false);
        if (ComPortHandle)
            CloseComPort(ComPortHandle);
        ComPortHandle = nullptr;
        BindLinkHost(PlainHost);
        DestroyWindow(field_);
    }

    static void Prepare(int record, uint16_t tag, HWND control, int kind)
    {
        ASSERT_EQ(PrepareValueRequest(record, tag, kind, control), FrameBuilt);
    }

    static int Read(int record, uint16_t tag = '!', HWND control = nullptr)
    {
        Prepare(record, tag, control, ReadOperation);
        return RunTransaction(nullptr);
    }

    static int Write(int record, const char* text, uint16_t tag = '!', HWND control = nullptr)
    {
        CopyRecordText(WorkTable[record].value, text);
        Prepare(record, tag, control, WriteOperation);
        return RunTransaction(nullptr);
    }

    // Attribute request of `record` on the Attr pseudo-parameter.
    static int ReadAttribute(int record, uint16_t tag = '!', HWND control = nullptr)
    {
        Request.ChannelTag = tag;
        Request.CurrentParamIndex = record;
        Request.NameParamIndex = vkd752::kAttr;
        Request.RequestFormat = 3;
        Request.ValueControl = control;
        Request.OperationKind = ReadOperation;
        if (BuildAttributeFrame(nullptr, vkd752::kAttr, ReadOperation) != FrameBuilt)
            return -1;
        return RunAttributeTransaction(nullptr);
    }

    HWND field_ = nullptr;
    RecordingHost host_;
};

}  // namespace linktest
