// The VKD742's LvoP page while a second thread samples both channels' measured values as a
// recording does, the simulator answering late: the user's r-L choice and write and a setpoint
// write go to their own channel and address, and every sample stays in its own channel.
#include "vkd742_page_fixture.h"

#include "second_thread_sampler.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace vkd742;
using secondthread::Channel;
using vkd742test::Names;
using secondthread::SecondThread;
using simpage::PumpMessages;

namespace {

constexpr int kLateAnswerMs = 250;

const Channel kChannels[] = {
    {kPV, kNoIndexTag, "PV", "11.1"},
    {kLuPV, kNoIndexTag, "LuPV", "33.3"},
    {kPV2, kNextAddressTag, "PV:1", "22.2"},
    {kLuPV2, kNextAddressTag, "LuPV:1", "44.4"},
};

class Vkd742SecondThreadTest : public vkd742test::Vkd742PageTest {
protected:
    void SetUp() override
    {
        Vkd742PageTest::SetUp();
        AutoWriteMode = 0;
        secondthread::ChosenItem = 0;
        secondthread::WhileMenuOpen = nullptr;
        SetParamMenuTracker(secondthread::PickAfterServing);
        for (const Channel& channel : kChannels)
            sim_->Set(channel.simName, channel.value);
        sim_->SetAttr("SP", true, true);
        MakePage(IDD_LVOP_PAGE, LvopPageDlgProc);
    }
    void TearDown() override
    {
        second_->Stop();
        if (sim_) {
            sim_->Turnaround(0);
            sim_->Set("r-L", 0, "0");  // the instrument back under its own control for the cases after
        }
        SetParamMenuTracker(TrackParamMenu);
        Vkd742PageTest::TearDown();
    }

    void ClickAndChoose(int button, int item)
    {
        secondthread::ChooseWhileSampling(*second_, item, [&] { Command(button, UserClickOrigin); });
    }

    std::unique_ptr<SecondThread> second_ =
        std::make_unique<SecondThread>(std::vector<Channel>(std::begin(kChannels), std::end(kChannels)));
};

struct UserAction {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
};

TEST_F(Vkd742SecondThreadTest, TheUsersWritesGoToTheirOwnChannelWhileBothChannelsAreSampled)
{
    const UserAction actions[] = {
        {"r-L1 'Управление от ПК' chosen and written",
         [this] {
             sim_->Set("r-L", 0, "0");
             Choose(IDC_LVOP_RL1_LIST, 1);
             ClickAndChoose(IDC_LVOP_RL1, WriteParamCommand);
         },
         [this] {
             EXPECT_EQ(sim_->Get("r-L", 0), "1");
             EXPECT_EQ(sim_->Get("r-L", 1), "0");
             EXPECT_STREQ(WorkTable[kRemoteControl].value, "1");
             const Names names = RequestsWithIndex();
             EXPECT_NE(std::find(names.begin(), names.end(), "r-L="), names.end());
         }},
        {"SP1 written",
         [this] {
             SetText(IDC_LVOP_SP1_FIELD, L"45.0");
             ClickAndChoose(IDC_LVOP_SP1, WriteParamCommand);
         },
         [this] {
             EXPECT_EQ(sim_->Get("SP", 0), "45");
             EXPECT_STREQ(WorkTable[kSP].value, "45.0");
             EXPECT_EQ(Text(IDC_LVOP_SP1_FIELD), L"45.0");
         }},
    };
    for (const UserAction& action : actions) {
        SCOPED_TRACE(action.name);
        sim_->Set("r-L", 1, "0");
        sim_->Turnaround(kLateAnswerMs);
        sim_->Clear();
        second_ = std::make_unique<SecondThread>(std::vector<Channel>(std::begin(kChannels), std::end(kChannels)));
        second_->Start();
        second_->WaitForSamples(1);
        action.act();
        second_->WaitForSamples(std::size(kChannels));  // every channel sampled at least once
        second_->Stop();
        sim_->Turnaround(0);
        PumpMessages();

        action.check();
        second_->ExpectEverySampleInItsChannel();
        // The user's frames went to the base address; only the second channel's samples to the next.
        for (const std::string& name : RequestsWithIndex()) {
            if (name.find("@21") != std::string::npos) {
                EXPECT_TRUE(name == "PV@21" || name == "LuPV@21") << name;
            }
        }
    }
}

}  // namespace
