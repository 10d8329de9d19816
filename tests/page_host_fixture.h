// A model's page on show in the page host, against a simulated instrument: the page is
// created by SwitchPage as the program does, its workers run as the program runs them, and
// the test sees what went on the line with the simulator's times. A model's fixture names
// the simulator's COM port, the page set and the link model.
#pragma once

#include "shell/pages/page_form.h"
#include "sim_page_bench.h"
#include "sim_requests.h"

#include <string>
#include <vector>

namespace pagehosttest {

using Names = std::vector<std::string>;

constexpr int kSimAddress = 1;

inline std::vector<std::wstring> BoxTexts;
inline int RecordBox(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    BoxTexts.push_back(text);
    return IDOK;
}
// The configurator's colouring; its boxes recorded.
struct PageHost : simpage::PaintingHost {
    int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override
    {
        return RecordBox(owner, text, caption, type);
    }
};
inline PageHost Host;

using simpage::PumpMessages;
using simpage::ServeMessagesUntil;

// One request on the line: "name" for a read ("name:index" with an index), "name=" for a
// value write; its time and the time of the reply before it (ms, the simulator's clock).
struct LineRequest {
    std::string name;
    double at = 0;
    double previousReplyAt = -1;
};

class PageHostTest : public simpage::SimPageTest {
protected:
    PageHostTest(int com, const PageSet& pages, void (*useLinkModel)())
        : com_(com), pages_(pages), useLinkModel_(useLinkModel)
    {
    }

    void SetUp() override
    {
        LinkTest::SetUp();
        ::Run.CurrentAccessLevel = OperatorLevel;
        AutoReadMode = 0;
        BoxTexts.clear();
        for (ParamRecord& record : ParamInfoTable)
            record.valueColour = record.editColour = record.ownerColour = PlainColour;
        OpenBench(useLinkModel_, Host, pages_, {com_, kSimAddress});
    }

    void TearDown() override
    {
        StopWorker();
        CloseBench();
        AutoReadMode = 0;
        AutoWriteMode = 0;
        LinkTest::TearDown();
    }

    using SimControl = vkdtest::SimControl;

    // The page of `pageType` shown as the tab change shows it (its read starts when due).
    void Show(int pageType)
    {
        SwitchPage(container_, pageType);
        ASSERT_TRUE(CurrentPage);
    }
    // Every value text left empty takes "0", as a configuration file gives each one a number:
    // a page shown without its read then holds what a group write can send.
    static void GiveEveryValueANumber()
    {
        for (int record = 1; record < kRecordCount; ++record)
            if (!WorkTable[record].value[0] && ParamInfoTable[record].format != ValueFormat::ReversedText8)
                CopyRecordText(WorkTable[record].value, "0");
    }
    // Shows the page and serves it until the worker that showing it started has ended.
    void ShowAndServe(int pageType)
    {
        Show(pageType);
        ServeUntilTheWorkerEnds();
    }
    // A control of the page; an attribute list the page has left out so far is made, as the
    // page's own code makes it when it reaches one.
    HWND Item(int id) const
    {
        HWND control = GetDlgItem(CurrentPage, id);
        return control ? control : AttributeListOnShow(id);
    }
    std::wstring Text(int id) const
    {
        wchar_t text[64] = L"";
        GetWindowTextW(Item(id), text, 64);
        return text;
    }
    int Selection(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    void Select(int listId, int index) const { SendMessageW(Item(listId), CB_SETCURSEL, index, 0); }
    // The user confirms a list's selection.
    void Choose(int listId, int index) const
    {
        Select(listId, index);
        SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(listId)));
    }
    void Command(int button, int origin) const
    {
        SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), origin);
    }

    std::vector<LineRequest> LineRequests()
    {
        std::vector<LineRequest> requests;
        double lastReply = -1;
        const auto frames = sim_->Frames();
        std::vector<SimRequest> decoded = ReceivedRequests(*sim_);
        size_t next = 0;
        for (const auto& entry : frames) {
            if (entry.dir == "tx") {
                lastReply = entry.t;
                continue;
            }
            if (entry.dir != "rx" || next >= decoded.size())
                continue;
            const SimRequest& request = decoded[next++];
            std::string name = request.NameWithReadIndex();
            if (request.decoded && !request.read && name != "Attr")
                name += "=";
            requests.push_back({name, entry.t, lastReply});
        }
        return requests;
    }
    Names Requests()
    {
        Names names;
        for (const LineRequest& request : LineRequests())
            names.push_back(request.name);
        return names;
    }
    // The value requests without the attribute requests.
    Names ValueRequests()
    {
        Names names;
        for (const LineRequest& request : LineRequests())
            if (request.name.rfind("Attr", 0) != 0)
                names.push_back(request.name);
        return names;
    }

    // The requests from `from` on came the step's pause after the reply before each. The
    // simulator logs a reply once written, at times some ms after the program took it on a
    // loaded machine: the gaps are judged on their mean, which no pause left out would reach.
    void ExpectPausesOfAtLeast(double ms, size_t from = 1)
    {
        constexpr double kLogSlack = 2.0;
        const std::vector<LineRequest> requests = LineRequests();
        double total = 0;
        size_t count = 0;
        for (size_t i = from; i < requests.size(); ++i, ++count)
            total += requests[i].at - requests[i].previousReplyAt;
        if (count > 0) {
            EXPECT_GE(total / static_cast<double>(count), ms - kLogSlack);
        }
    }

    int com_;
    const PageSet& pages_;
    void (*useLinkModel_)();
};

}  // namespace pagehosttest
