// A second thread beside the user that samples measured values as a recording does, each
// sample taken from its own transfer's outcome, and the menu pick that serves the thread's
// messages meanwhile as the system's menu loop does.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "link/transaction.h"
#include "sim_page_bench.h"
#include "shell/transfer/box_owner.h"

namespace secondthread {

using namespace std::chrono_literals;
using simpage::ServeMessagesUntil;

// What the second thread samples and what the simulator answers for each.
struct Channel {
    int record;
    uint16_t tag;
    const char* simName;
    const char* value;
};

struct Sample {
    int record;
    int result;
    std::string text;
};

// Reads the channels one after the other, as a recording samples them, until stopped.
class SecondThread {
public:
    explicit SecondThread(std::vector<Channel> channels) : channels_(std::move(channels)) {}
    void Start(int rounds = 1000)
    {
        thread_ = std::thread([this, rounds] {
            for (int round = 0; round < rounds && !stop_; ++round)
                for (const Channel& channel : channels_) {
                    if (stop_)
                        break;
                    const TransferOutcome transfer =
                        TransferValueOver(nullptr, {channel.record, channel.tag, ReadOperation});
                    std::lock_guard<std::mutex> hold(lock_);
                    samples_.push_back({channel.record, transfer.result, transfer.text});
                }
            done_ = true;
        });
    }
    // Serves the messages of the user-interface thread until `count` samples are in.
    void WaitForSamples(size_t count)
    {
        ServeMessagesUntil([&] { return Count() >= count || done_; }, 20s);
    }
    void Stop()
    {
        stop_ = true;
        ServeMessagesUntil([&] { return done_.load(); }, 20s);
        if (thread_.joinable())
            thread_.join();
    }
    bool Done() const { return done_; }
    // What a recording does when its link is given up: no further sample.
    void AskToStop() { stop_ = true; }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return samples_.size();
    }
    std::vector<Sample> Samples()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return samples_;
    }
    ~SecondThread()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    // Every sample is its own channel's value, the reply accepted, and there are some.
    void ExpectEverySampleInItsChannel()
    {
        const std::vector<Sample> samples = Samples();
        EXPECT_GE(samples.size(), channels_.size());
        for (const Sample& sample : samples) {
            const Channel* channel = nullptr;
            for (const Channel& c : channels_)
                if (c.record == sample.record)
                    channel = &c;
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(sample.result, 0) << channel->simName;
            EXPECT_EQ(sample.text, channel->value) << channel->simName;
        }
        // Each channel's record holds its own value (the second thread's reads keep it).
        for (const Channel& channel : channels_)
            EXPECT_STREQ(WorkTable[channel.record].value, channel.value) << channel.simName;
    }

private:
    std::vector<Channel> channels_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::mutex lock_;
    std::vector<Sample> samples_;
};

// The menu's item the user picks, after the menu loop has served the thread for a while (the
// second thread's requests go on meanwhile).
inline int ChosenItem = 0;
inline std::function<void()> WhileMenuOpen;
inline int PickAfterServing(HMENU, int, int, HWND)
{
    if (WhileMenuOpen)
        WhileMenuOpen();
    return ChosenItem;
}

// The parameter's menu opened by `click` and `item` chosen once the menu loop has served two
// more samples; the choice, posted to the page, is then performed.
inline void ChooseWhileSampling(SecondThread& second, int item, const std::function<void()>& click)
{
    ChosenItem = item;
    WhileMenuOpen = [&second] { second.WaitForSamples(second.Count() + 2); };
    click();
    WhileMenuOpen = nullptr;
    simpage::PumpMessages();
}

}  // namespace secondthread
