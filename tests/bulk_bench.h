// The driver of scripts/bench-transfer.sh, shared by the models' bulk tests. One run (read,
// write or changed: VKD_BENCH_RUN) of the instrument as the simulator holds it, with the
// converter of VKD_BENCH_CONVERTER (auto or ql5), set against what the line and the required
// pauses need. The run's requests, each with its required pause, go to the file named by
// VKD_BENCH_REPLAY: the script replays them with tools/win/frame-replay on the link alone, which
// tells the platform's cost (Wine's serial emulation on a pty, its timers) from the program's.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench_env.h"
#include "bulk_dialog_watch.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "sim_control.h"

namespace bench {

inline std::string Run() {
    const std::string run = vkdtest::BenchEnv("VKD_BENCH_RUN");
    return run.empty() ? "read" : run;
}

inline int OperationOf(const std::string& run) {
    return run == "write" ? WriteAllOperation : run == "changed" ? WriteChangedOperation : ReadAllOperation;
}

// Milliseconds a frame's characters and its carriage return take on the line (8N1).
inline double LineMs(const vkdtest::SimLogEntry& entry, double baud) { return (entry.text.size() + 1) * 10 * 1000.0 / baud; }

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The pause the instrument needs after a request of `run`: 14 ms, 56 ms after the network rows'
// values of the writes, 960 ms after an input type written by write changed (APLY waits 56 ms
// more: the caller's).
inline double RequiredPauseMs(const std::string& token, const std::string& run)
{
    static const std::set<std::string> kNetwork = {"=Addr", "=A.LEn", "=bPS", "=rSdL"};
    if (run != "read" && kNetwork.count(token))
        return 56;
    if (run == "changed" && token.rfind("=in.t", 0) == 0)
        return 960;
    return 14;
}

// The converter of the bench and line time on. False when the port does not open.
inline bool SetUp(vkdtest::SimControl& sim)
{
    Network().converter = vkdtest::BenchEnv("VKD_BENCH_CONVERTER") == "ql5" ? Ql5Converter : AutoConverter;
    if (ReopenComPort() != 1)
        return false;
    sim.LineTime(true);
    return true;
}

// Write changed of the bench: every Float24 value of `records` below 90 one higher.
inline void ChangeFloatValues(std::initializer_list<std::pair<int, int>> records)
{
    for (const auto& [first, last] : records)
        for (int record = first; record <= last; ++record)
            if (ParamInfoTable[record].format == ValueFormat::Float24 && std::atof(WorkTable[record].value) < 90)
                CopyRecordText(WorkTable[record].value, std::to_string(std::atof(WorkTable[record].value) + 1).c_str());
}

// Prints the run whose requests were `tokens` and whose frames went at `baud` (a write that the
// instrument took may leave the link at another rate).
inline void Report(const char* model, const std::string& run, const std::vector<std::string>& tokens,
                   const std::vector<vkdtest::SimLogEntry>& frames, double baud)
{
    // From the command opening the dialog to its button reading "Закрыть": the closing line is out.
    const double runMs = bulktest::Watch.closableAt - bulktest::Watch.openedAt;
    double lineMs = 0, pauseMs = 0;
    std::vector<double> afterValue, afterAttribute;
    size_t request = 0;
    double replyAt = -1, firstRequestAt = -1, lastReplyAt = -1, gapsOverPause = 0, lastPause = 0;
    bool attributeReply = false;
    const std::string replayPath = vkdtest::BenchEnv("VKD_BENCH_REPLAY");
    FILE* replay = replayPath.empty() ? nullptr : std::fopen(replayPath.c_str(), "w");
    // Every gap beyond its pause, with the request before it, when asked for.
    const std::string gapsPath = vkdtest::BenchEnv("VKD_BENCH_GAPS");
    FILE* gaps = gapsPath.empty() ? nullptr : std::fopen(gapsPath.c_str(), "a");
    for (const auto& entry : frames) {
        if (entry.dir != "rx" && entry.dir != "tx")
            continue;
        lineMs += LineMs(entry, baud);
        if (entry.dir == "tx") {
            replyAt = lastReplyAt = entry.t;
            continue;
        }
        if (firstRequestAt < 0)
            firstRequestAt = entry.t;
        if (replyAt >= 0) {
            (attributeReply ? afterAttribute : afterValue).push_back(entry.t - replyAt);
            gapsOverPause += entry.t - replyAt - lastPause;
            if (gaps)
                std::fprintf(gaps, "%s %s %zu %s %.1f\n", model, run.c_str(), request,
                             request <= tokens.size() ? tokens[request - 1].c_str() : "?",
                             entry.t - replyAt - lastPause);
        }
        replyAt = -1;
        const std::string token = request < tokens.size() ? tokens[request] : "";
        attributeReply = token.find('@') != std::string::npos;
        double pause = RequiredPauseMs(token, run);
        if (request + 1 < tokens.size() && tokens[request + 1] == "=APLY")
            pause += 56;  // then the network settings' apply waits 56 ms of its own
        pauseMs += pause;
        lastPause = pause;
        if (replay)
            std::fprintf(replay, "%.0f %s\n", pause, entry.text.c_str());
        ++request;
    }
    if (replay)
        std::fclose(replay);
    if (gaps)
        std::fclose(gaps);
    const double limitMs = lineMs + pauseMs;
    // What the run spends before its first request reaches the instrument and after its last
    // reply left it (the dialog's opening, the closing), and what its gaps took beyond the pauses.
    const double edgesMs = firstRequestAt < 0 ? runMs : runMs - (lastReplyAt - firstRequestAt);
    std::printf("bench model=%s run=%s converter=%s baud=%d requests=%zu run_ms=%.0f limit_ms=%.0f ratio=%.2f "
                "gap_value_ms=%.1f gap_attr_ms=%.1f edges_ms=%.0f gaps_over_pause_ms=%.0f\n",
                model, run.c_str(), Network().converter == Ql5Converter ? "ql5" : "auto", static_cast<int>(baud),
                request, runMs, limitMs, runMs / limitMs, Median(afterValue), Median(afterAttribute), edgesMs,
                gapsOverPause);
}

}  // namespace bench
