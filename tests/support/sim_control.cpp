/*
 * Drives the simulator over a loopback TCP connection that carries newline-terminated text both
 * ways. Most methods build one command line and hand it to Command, which sends it, reads one
 * reply line and turns an error reply into a SimError; Frames instead reads log lines up to a lone
 * ".". Replies carry no tag naming their command, so they are matched by order alone: each
 * command's reply must be read in full before the next command goes out. Bytes that arrive beyond
 * the current line wait in received_ for the next read.
 */
#include "sim_control.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <thread>

namespace vkdtest {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the thread's last Winsock error, so call it before any cleanup that could replace that
// code.
std::string SocketError(const char* what)
{
    return std::string("simulator control: ") + what + " failed, WSA error " + std::to_string(WSAGetLastError());
}

SOCKET TryConnect(unsigned short port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const BOOL noDelay = TRUE;  // one short line per command: do not let Nagle hold it back
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        return s;
    }
    closesocket(s);
    return INVALID_SOCKET;
}

std::string Param(std::string_view mnemonic, int index)
{
    return std::string(mnemonic) + ":" + std::to_string(index);
}

std::string FieldOr(const FlatJson& fields, const char* key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// The simulator writes each line byte as one character, bytes above 0x7E as \u00XX; the JSON
// reader made those UTF-8, so fold them back into single bytes.
std::string LineBytes(const std::string& utf8)
{
    // UTF-8 encodes U+0080 to U+00FF as lead byte C2 or C3 plus one continuation byte. The lead's
    // low two bits become the top bits of the result: C3 A9 gives C0 | 29 = E9. Other bytes are
    // copied unchanged.
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        } else {
            bytes += utf8[i];
        }
    }
    return bytes;
}

}  // namespace

std::optional<SimLogEntry> ParseSimLogLine(std::string_view line, std::string* error)
{
    auto fields = ParseFlatJson(line, error);
    if (!fields)
        return std::nullopt;
    SimLogEntry entry;
    // A key missing from the line reads as an empty string, which strtod and atoi turn into 0, so
    // an absent number is not an error.
    entry.t = std::strtod(FieldOr(*fields, "t").c_str(), nullptr);
    entry.dir = FieldOr(*fields, "dir");
    entry.text = LineBytes(FieldOr(*fields, "text"));
    entry.bytes = FieldOr(*fields, "bytes");
    entry.event = FieldOr(*fields, "event");
    entry.baud = std::atoi(FieldOr(*fields, "baud").c_str());
    // Moved last, because the lookups above still read from the map.
    entry.fields = std::move(*fields);
    return entry;
}

unsigned short SimControlPort(int com)
{
    const char* base = std::getenv("VKD_CONTROL_PORT_BASE");
    const long first = base && *base ? std::strtol(base, nullptr, 10) : 47300;
    // With the default base, COM8 gives 47308 and COM22 gives 48322.
    return static_cast<unsigned short>(first + (com > 8 ? 1000 : 0) + com);
}

SimControl::SimControl(unsigned short port, std::chrono::milliseconds connectWithin)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        throw SimError("simulator control: WSAStartup failed");
    const auto deadline = Clock::now() + connectWithin;
    // The first attempt is made before the deadline is looked at, so a zero wait still tries once.
    SOCKET s = TryConnect(port);
    while (s == INVALID_SOCKET && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s = TryConnect(port);
    }
    if (s == INVALID_SOCKET) {
        const std::string why = SocketError(("connect to 127.0.0.1:" + std::to_string(port)).c_str());
        // The destructor does not run for a constructor that throws, so WSAStartup is balanced
        // here.
        WSACleanup();
        throw SimError(why);
    }
    socket_ = s;
}

SimControl::~SimControl()
{
    closesocket(static_cast<SOCKET>(socket_));
    WSACleanup();
}

void SimControl::SendLine(std::string_view line)
{
    std::string data(line);
    data += '\n';
    const SOCKET s = static_cast<SOCKET>(socket_);
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    for (size_t sent = 0; sent < data.size();) {
        const int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n == SOCKET_ERROR)
            throw SimError(SocketError("send"));
        sent += static_cast<size_t>(n);
    }
}

std::string SimControl::ReadLine()
{
    const SOCKET s = static_cast<SOCKET>(socket_);
    // One deadline covers the whole line: data arriving in pieces does not extend it.
    const auto deadline = Clock::now() + replyTimeout_;
    for (;;) {
        // The buffer is searched before the clock is checked, so a line already received is
        // returned without touching the socket.
        const auto newline = received_.find('\n');
        if (newline != std::string::npos) {
            std::string line = received_.substr(0, newline);
            // Whatever follows the newline stays for the next call, since one recv can deliver
            // several lines.
            received_.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            throw SimError("simulator control: no reply within " + std::to_string(replyTimeout_.count()) + " ms");
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        // The remaining time is split for timeval: 2500000 µs becomes 2 s and 500000 µs. Winsock
        // ignores the first argument of select.
        timeval wait{static_cast<long>(left.count() / 1000000), static_cast<long>(left.count() % 1000000)};
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready == SOCKET_ERROR)
            throw SimError(SocketError("select"));
        // Nothing arrived in time; the next pass finds the deadline reached and throws the
        // time-out error.
        if (ready == 0)
            continue;
        char buffer[4096];
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n == 0)
            throw SimError("simulator control: connection closed by the simulator");
        if (n == SOCKET_ERROR)
            throw SimError(SocketError("recv"));
        received_.append(buffer, static_cast<size_t>(n));
    }
}

std::string SimControl::Exchange(std::string_view command)
{
    SendLine(command);
    return ReadLine();
}

// A reply "ok 44.5" returns "44.5". For "err" the text after the fourth character becomes the
// reason, and a bare "err" is quoted whole. A reply that starts with neither is also thrown, so a
// caller never takes a stray line for a value.
std::string SimControl::Command(std::string_view command)
{
    const std::string reply = Exchange(command);
    if (reply == "ok")
        return {};
    if (reply.rfind("ok ", 0) == 0)
        return reply.substr(3);
    if (reply.rfind("err", 0) == 0)
        throw SimError(std::string(command) + ": " + (reply.size() > 4 ? reply.substr(4) : reply));
    throw SimError(std::string(command) + ": unexpected reply \"" + reply + "\"");
}

void SimControl::Set(std::string_view param, std::string_view value)
{
    Command("set " + std::string(param) + " " + std::string(value));
}

// Mnemonic "SP" with index 1 addresses "SP:1".
void SimControl::Set(std::string_view mnemonic, int index, std::string_view value)
{
    Set(Param(mnemonic, index), value);
}

std::string SimControl::Get(std::string_view param)
{
    return Command("get " + std::string(param));
}

std::string SimControl::Get(std::string_view mnemonic, int index)
{
    return Get(Param(mnemonic, index));
}

void SimControl::SetAttr(std::string_view param, bool edit, bool owner)
{
    // Edit true and owner false end the command in " 1 0", the same order in which GetAttr's reply
    // gives them.
    Command("attr " + std::string(param) + (edit ? " 1" : " 0") + (owner ? " 1" : " 0"));
}

std::string SimControl::GetAttr(std::string_view param)
{
    return Command("getattr " + std::string(param));
}

void SimControl::Fault(std::string_view arguments)
{
    Command("fault " + std::string(arguments));
}

void SimControl::Turnaround(int ms)
{
    Command("turnaround " + std::to_string(ms));
}

void SimControl::LineTime(bool on)
{
    Command(on ? "linetime on" : "linetime off");
}

std::vector<SimLogEntry> SimControl::Frames()
{
    // Sent without Command, because the answer is a run of log lines with no "ok" in front. An
    // empty log is just the "." line and gives an empty vector.
    SendLine("frames");
    std::vector<SimLogEntry> entries;
    for (;;) {
        const std::string line = ReadLine();
        if (line == ".")
            return entries;
        // An error reply is a single line with no "." after it, so nothing is drained before
        // throwing.
        if (line.rfind("err", 0) == 0)
            throw SimError("frames: " + line);
        std::string error;
        auto entry = ParseSimLogLine(line, &error);
        if (!entry) {
            // Drain to the terminator so the next command reads its own reply.
            while (ReadLine() != ".") {
            }
            throw SimError("frames: unreadable log line (" + error + "): " + line);
        }
        entries.push_back(std::move(*entry));
    }
}

void SimControl::Clear()
{
    Command("clear");
}

void SimControl::Quit()
{
    try {
        // Exchange rather than Command, so even an "err" reply is ignored.
        Exchange("quit");
    } catch (const SimError&) {
        // The simulator may close the connection before its "ok" arrives; it is ending either way.
    }
}

}  // namespace vkdtest
