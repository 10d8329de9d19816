// Client of the simulator's control socket (127.0.0.1:PORT, one command per line).
#pragma once

#include "flat_json.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

namespace vkdtest {

// An "err" reply (what() is the simulator's reason) or a broken connection.
class SimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of the simulator's frame log.
struct SimLogEntry {
    double t = 0;         // ms since the simulator started
    std::string dir;      // "rx", "tx" or "event"
    std::string text;     // frame characters, one per line byte (\u00XX in the log is byte XX)
    std::string bytes;    // frame bytes as hex
    std::string event;    // "open", "close", "settings"
    int baud = 0;
    FlatJson fields;      // every key of the line, for anything not named above
};

// nullopt for a line that is not a flat JSON object; `error` then says why.
std::optional<SimLogEntry> ParseSimLogLine(std::string_view line, std::string* error = nullptr);

// The control port of the simulator on COMn, as tests/sim_fixture.sh gives it: the run's
// VKD_CONTROL_PORT_BASE (47300 when unset) + n, from COM9 on the base + 1000 + n.
unsigned short SimControlPort(int com);

class SimControl {
public:
    // Retries the connection for `connectWithin`: the simulator may still be starting.
    explicit SimControl(unsigned short port,
                        std::chrono::milliseconds connectWithin = std::chrono::seconds(3));
    ~SimControl();

    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    // The reply line as received ("ok ...", "err ..."); throws SimError only when the
    // connection fails or no reply comes within the reply time-out.
    std::string Exchange(std::string_view command);
    // The text after "ok" ("" for a bare "ok"); throws SimError with the reason on "err".
    std::string Command(std::string_view command);

    // `param` is "M" or "M:I", as the protocol writes it.
    void Set(std::string_view param, std::string_view value);
    void Set(std::string_view mnemonic, int index, std::string_view value);
    std::string Get(std::string_view param);
    std::string Get(std::string_view mnemonic, int index);
    void SetAttr(std::string_view param, bool edit, bool owner);
    std::string GetAttr(std::string_view param);  // "EDIT OWNER", e.g. "1 0"

    void Fault(std::string_view arguments);  // Fault("crc 2"), Fault("silent"), Fault("clear")
    void Turnaround(int ms);
    void LineTime(bool on);

    std::vector<SimLogEntry> Frames();  // the log since the last Clear()
    void Clear();
    void Quit();

    void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout_ = timeout; }

private:
    void SendLine(std::string_view line);
    std::string ReadLine();

    std::uintptr_t socket_;
    std::string received_;
    std::chrono::milliseconds replyTimeout_{5000};
};

// Waits until the simulator has seen the frames of the program's own reads after its start (the
// page a connected start shows reads itself, perhaps well after the window came up on a loaded
// machine) and then none for a while; then empties its log. Without new frames it goes on after 5 s.
inline void WaitForQuietLine(SimControl& sim)
{
    const size_t before = sim.Frames().size();
    size_t seen = before;
    for (int quiet = 0, i = 0; i < 300; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const size_t now = sim.Frames().size();
        quiet = now == seen ? quiet + 1 : 0;
        seen = now;
        if (quiet >= (seen > before ? 8 : 50))
            break;
    }
    sim.Clear();
}

}  // namespace vkdtest
