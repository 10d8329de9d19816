// The LvoP page of the VKD752 while a second thread samples the measured values as a recording
// does, the simulator answering late: whatever the user does meanwhile, every value lands in its
// own record, control and sample, and every frame goes to its own address. And the link given up
// in the second thread's question while a page step waits for the link: nothing hangs.
#include "vkd752_page_fixture.h"

#include "second_thread_sampler.h"

#include "link/transaction_state.h"
#include "vkd752_records.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using pagetest::Names;
using simpage::PumpMessages;
using simpage::ServeMessagesUntil;

namespace {

constexpr int kLateAnswerMs = 250;

using secondthread::Channel;
using secondthread::SecondThread;
using secondthread::ChosenItem;
using secondthread::WhileMenuOpen;
using secondthread::PickAfterServing;

// What the second thread samples and what the simulator answers for each.
const Channel kChannels[] = {
    {vkd752::kPV, vkd752::kNoIndexTag, "PV", "11.1"},
    {vkd752::kPV2, vkd752::kNextAddressTag, "PV:1", "22.2"},
    {vkd752::kLuPV, vkd752::kNoIndexTag, "LuPV", "33.3"},
    {vkd752::kOutputPower, vkd752::kNoIndexTag, "o", "12.3"},
};

std::vector<Channel> Channels() { return {std::begin(kChannels), std::end(kChannels)}; }

// The page's boxes recorded; a yes-or-no question answered "Нет".
struct AnswerNoHost : pagetest::PageBoxes {
    std::atomic<int> questions{0};
    std::function<void()> onNo;
    int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override
    {
        if (!(type & MB_YESNO))
            return PageBoxes::ShowBox(owner, text, caption, type);
        ++questions;
        if (onNo)
            onNo();
        return IDNO;
    }
};

class SecondThreadTest : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ChosenItem = 0;
        WhileMenuOpen = nullptr;
        SetParamMenuTracker(PickAfterServing);
        for (const Channel& channel : kChannels)
            sim_->Set(channel.simName, channel.value);
        sim_->Set("SP", "50.0");
        sim_->Set("r-L", "0");
        ShowPage(vkd752::kLvopPageType);
        sim_->Turnaround(kLateAnswerMs);
        sim_->Clear();
    }
    void TearDown() override
    {
        second_->Stop();
        if (sim_) {
            sim_->Turnaround(0);
            // A pick may have taken SP's edit attribute away; the tests that follow on this
            // simulator write SP.
            sim_->SetAttr("SP", true, true);
        }
        SetParamMenuTracker(TrackParamMenu);
        PageTest::TearDown();
    }

    // A list's item picked as the user picks it.
    void Choose(int listId, int index)
    {
        Select(listId, index);
        SendMessageW(page_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(listId)));
    }

    void ClickAndChoose(int button, int item)
    {
        secondthread::ChooseWhileSampling(*second_, item, [&] { Command(button, UserClickOrigin); });
    }

    void ExpectEverySampleInItsChannel() { second_->ExpectEverySampleInItsChannel(); }

    // The requests of the user's parameters: reads, writes and attribute frames, none at the
    // address of input 2 but PV2's own.
    void ExpectUserFramesAtTheirAddress(const Names& names)
    {
        for (const std::string& name : names) {
            if (name.find("@2") != std::string::npos) {
                EXPECT_EQ(name, "PV@2");
            }
        }
    }

    std::unique_ptr<SecondThread> second_ = std::make_unique<SecondThread>(Channels());
};

// What the user does while the second thread samples, and what must hold afterwards.
struct UserAction {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
};

TEST_F(SecondThreadTest, EveryValueLandsInItsOwnRecordWhateverTheUserDoes)
{
    const UserAction actions[] = {
        {"a page switch",
         [this] {
             second_->WaitForSamples(1);
             ShowPage(vkd752::kCommPageType);
             second_->WaitForSamples(second_->Count() + 1);
             ShowPage(vkd752::kLvopPageType);
         },
         [this] { EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"50.0"); }},
        {"an r-L choice and its write",
         [this] {
             second_->WaitForSamples(1);
             Choose(IDC_LVOP_RL_LIST, 1);
             ClickAndChoose(IDC_LVOP_RL, WriteParamCommand);
         },
         [this] {
             EXPECT_EQ(sim_->Get("r-L"), "1");
             EXPECT_STREQ(WorkTable[vkd752::kRemoteControl].value, "1");
         }},
        {"an SP write while PV2 is read",
         [this] {
             second_->WaitForSamples(1);
             SetText(IDC_LVOP_SP_FIELD, L"45.0");
             ClickAndChoose(IDC_LVOP_SP, WriteParamCommand);
         },
         [this] {
             EXPECT_EQ(sim_->Get("SP"), "45");
             EXPECT_STREQ(WorkTable[vkd752::kSP].value, "45.0");
             EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"45.0");
             const Names names = Requests();
             EXPECT_NE(std::find(names.begin(), names.end(), "SP="), names.end());
         }},
        {"hovering a field in error",
         [this] {
             second_->WaitForSamples(1);
             const size_t until = second_->Count() + 6;
             while (second_->Count() < until && !second_->Done()) {
                 SendMessageW(page_, WM_SETCURSOR, reinterpret_cast<WPARAM>(Item(IDC_LVOP_SP_FIELD)),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                 PumpMessages();
                 Sleep(5);
             }
         },
         [this] {
             EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"50.0");
             // The hint showed the instrument's text (the second thread's mnemonics follow it).
             const std::vector<std::wstring> texts = linktest::StatusTexts(0);
             EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                     [](const std::wstring& text) { return text.find(L"EACC") == 0; }));
         }},
        {"an attribute-list pick",
         [this] {
             second_->WaitForSamples(1);
             Choose(IDC_LVOP_SP_EDIT_ATTR, 0);
         },
         [this] {
             EXPECT_STREQ(WorkTable[vkd752::kSP].value, "50.0");
             EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"50.0");
             EXPECT_EQ(sim_->GetAttr("SP"), "0 1");
         }},
    };
    // The pick comes last: it takes SP's edit attribute away, and with it the write of the others.
    for (const UserAction& action : actions) {
        SCOPED_TRACE(action.name);
        // Each case from the same start: the page read, SP 50.0 in error from a refused write
        // for the hover.
        sim_->Turnaround(0);
        sim_->Set("SP", "50.0");
        sim_->Set("r-L", "0");
        sim_->SetAttr("SP", true, true);
        ShowPage(vkd752::kLvopPageType);
        SetText(IDC_LVOP_SP_FIELD, L"50.0");
        sim_->Fault("refuse SP 51");
        ClickAndChoose(IDC_LVOP_SP, WriteParamCommand);
        sim_->Fault("clear");
        sim_->Turnaround(kLateAnswerMs);
        sim_->Clear();

        second_ = std::make_unique<SecondThread>(Channels());
        second_->Start();
        action.act();
        second_->WaitForSamples(std::size(kChannels));  // every channel sampled at least once
        second_->Stop();
        PumpMessages();

        action.check();
        ExpectEverySampleInItsChannel();
        ExpectUserFramesAtTheirAddress(Requests());
    }
}

// The second thread's link-failure question answered "Нет" while a page read waits for the link:
// the page's worker and the second thread end within seconds, and the page answers again.
TEST_F(SecondThreadTest, TheLinkGivenUpWhileAPageStepWaitsEndsEveryThread)
{
    AnswerNoHost host;
    host.onNo = [this] { second_->AskToStop(); };
    BindLinkHost(host);
    sim_->Fault("silent");
    // The question comes with the second thread's next unanswered transaction.
    FailedTransactionCount = kFailedTransactionsBeforeQuestion - 1;
    for (uint8_t& flags : PageReadMask)
        flags = 0;

    second_->Start(1);
    Sleep(kLateAnswerMs);  // the second thread holds the link, waiting for its answer
    SwitchPage(container_, vkd752::kLvopPageType);
    page_ = CurrentPage;
    ASSERT_TRUE(WorkerSlotBusy());

    // A hang never ends: the limit only keeps the case from waiting for ever.
    ServeMessagesUntil([&] { return second_->Done() && !WorkerSlotBusy(); }, 30s);
    EXPECT_TRUE(second_->Done());
    EXPECT_FALSE(WorkerSlotBusy());
    EXPECT_EQ(host.questions, 1);

    sim_->Fault("clear");
    sim_->Turnaround(0);
    StopWorker();
    BindLinkHost(boxes_);
    second_->Stop();
    // The user-interface thread is free: a read of SP answers.
    sim_->Set("SP", "42.0");
    Command(IDC_LVOP_SP, ReadOrigin);
    EXPECT_EQ(Text(IDC_LVOP_SP_FIELD), L"42.0");
}

}  // namespace
