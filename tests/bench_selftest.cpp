// The test bench's own parts: the message-box watcher, the foreign-box helper and the client of
// the simulator's control socket with its log-line reader.
#include <winsock2.h>

#include "flat_json.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "utf8.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using vkdtest::AnswerForeignBox;
using vkdtest::FlatJson;
using vkdtest::MessageBoxWatcher;
using vkdtest::ParseFlatJson;
using vkdtest::ParseSimLogLine;
using vkdtest::SimControl;
using vkdtest::SimError;
using vkdtest::Utf8ToWide;

namespace {

constexpr auto kBoxWait = 10s;

// This executable started with kChildBoxArg shows one box and exits with its answer.
constexpr char kChildBoxArg[] = "--show-child-box";
// The foreign-box test looks for this box with just "Связь" and then expects the whole caption
// back, so the caption has to go on containing that word.
constexpr char kChildCaption[] = "Связь с прибором";
constexpr char kChildText[] = "Прибор не отвечает.\nПовторить запрос?";

// Blocks until some button is pressed and returns that button's id. The text goes in as UTF-8 and
// is widened here. A caller needs a live watcher, or another process, to answer the box, or the
// call does not return.
int ShowBox(const std::string& text, const std::string& caption, UINT type, HWND owner = nullptr)
{
    return MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), type);
}

// Empties this thread's queue without waiting. PeekMessageW also delivers messages sent from other
// threads while it looks, and that is what lets a worker's box disable and enable an owner window
// belonging to this thread.
void PumpPendingMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs `work` on a second thread while this one keeps dispatching messages, as a configurator's
// UI thread does while a worker asks a question over the main window: the box disables its owner
// through a message to the owner's thread.
void RunOnWorkerPumping(const std::function<void()>& work)
{
    // Signalled by the worker once `work` has returned, so the loop below can wait for the end of
    // the work and for window messages in one call.
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        work();
        SetEvent(done);
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Just the event gives WAIT_OBJECT_0; a waiting message gives WAIT_OBJECT_0 + 1 and 100 ms of
    // quiet gives WAIT_TIMEOUT. Both of those run the body, so the deadline is checked even when
    // no messages arrive.
    while (MsgWaitForMultipleObjects(1, &done, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
        PumpPendingMessages();
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the worker's box was never answered";
            // A std::thread destroyed while still joinable terminates the whole program, so the
            // stuck thread has to be let go before returning.
            worker.detach();
            return;  // `done` leaks with the stuck thread
        }
    }
    // The event may be seen set while the worker is still inside SetEvent, so the handle is closed
    // after the join and not before.
    worker.join();
    CloseHandle(done);
}

// Owns one top-level window for a scope. It must be destroyed on the thread that created it, since
// DestroyWindow refuses windows of other threads. Creation can fail and leave `handle` null, so
// tests assert it first. The default style lacks WS_VISIBLE, which keeps a plain owner off the
// screen.
struct TopWindow {
    explicit TopWindow(const wchar_t* className, DWORD style = WS_OVERLAPPEDWINDOW)
        : handle(CreateWindowExW(0, className, L"owner", style, 10, 10, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~TopWindow() { DestroyWindow(handle); }
    HWND handle;
};

// Stands in for the simulator's control socket: expects the scripted commands in order and sends
// each reply in two pieces, as TCP may deliver it.
class FakeControlServer {
public:
    using Script = std::vector<std::pair<std::string, std::string>>;  // command, reply lines

    // When the constructor returns, the socket is already listening and the port is known, so a
    // client may connect at once even if the serving thread has not reached accept yet.
    explicit FakeControlServer(Script script) : script_(std::move(script))
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port field is still zero from the initialisation above, which asks the system for a
        // free port; getsockname below reads back the one it chose.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The join waits for Serve to return. With a client connected, that happens when recv reports
    // the connection's end, so the client has to go first: a test declares it after the server,
    // and reverse destruction order does the rest.
    ~FakeControlServer()
    {
        closesocket(listener_);  // ends a pending accept
        thread_.join();
        WSACleanup();
    }
    unsigned short Port() const { return port_; }

private:
    // Serves a single connection. With no client, closing the listener makes accept fail and the
    // thread ends without touching the script.
    void Serve()
    {
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        std::string received;
        size_t next = 0;
        char buffer[512];
        int n;
        while ((n = recv(client, buffer, sizeof buffer, 0)) > 0) {
            received.append(buffer, static_cast<size_t>(n));
            // One recv may hold part of a command or several. From "get XX\nfra" this takes "get
            // XX" and leaves "fra" in `received` until the rest arrives.
            for (size_t end; (end = received.find('\n')) != std::string::npos;) {
                const std::string command = received.substr(0, end);
                received.erase(0, end + 1);
                std::string reply = "err unexpected command " + command + "\n";
                // The script moves on only when the command matches, and each entry answers once.
                // An unexpected command gets the err reply and leaves the expected entry next in
                // line, which is why a command sent twice is listed twice.
                if (next < script_.size() && script_[next].first == command)
                    reply = script_[next++].second;
                // For "ok\n" the half is 3 / 2 = 1, so "o" goes first and "k\n" follows. The short
                // sleep between the sends makes it likely that the client reads them separately
                // and has to join them.
                const size_t half = reply.size() / 2;
                send(client, reply.data(), static_cast<int>(half), 0);
                Sleep(5);
                send(client, reply.data() + half, static_cast<int>(reply.size() - half), 0);
            }
        }
        closesocket(client);
    }

    Script script_;
    SOCKET listener_;
    unsigned short port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(MessageBoxWatcher, ReadsCaptionAndTextOfBoxesFromAnyThread)
{
    struct Case {
        const char* name;
        bool fromWorker;   // shown by a second thread over a window of this one
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"main thread, Latin", false, "Bench", "Plain text"},
        {"main thread, Cyrillic", false, "Ошибка записи", "Значение вне диапазона\n0 … 100"},
        {"worker thread, owned", true, "Связь", "Нет ответа от прибора (адрес 1)"},
    };
    TopWindow owner(L"STATIC");
    ASSERT_TRUE(owner.handle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh watcher for each case, so the box of the case has index 0 and the count is 1.
        MessageBoxWatcher watcher;
        int result = 0;
        // Written by whichever thread shows the box, then compared with the thread id the watcher
        // recorded. In the worker case the join comes before this thread reads it.
        DWORD shownBy = 0;
        auto show = [&](HWND boxOwner) {
            shownBy = GetCurrentThreadId();
            result = ShowBox(c.text, c.caption, MB_OK | MB_ICONWARNING, boxOwner);
        };
        if (c.fromWorker)
            RunOnWorkerPumping([&] { show(owner.handle); });
        else
            show(nullptr);

        EXPECT_EQ(result, IDOK);
        const auto box = watcher.WaitForBox(0, kBoxWait);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, c.caption);
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        EXPECT_EQ(box->answer, IDOK);
        EXPECT_EQ(box->threadId, shownBy);
        EXPECT_EQ(box->processId, GetCurrentProcessId());
        EXPECT_EQ(watcher.Count(), 1u);
    }
}

TEST(MessageBoxWatcher, AnswersQueuedButtonsInOrderThenTheDefault)
{
    MessageBoxWatcher watcher(IDCANCEL);
    // Two answers for four boxes: Q1 and Q2 use them up, and Q3 and Q4 fall back on the IDCANCEL
    // given to the constructor.
    watcher.QueueAnswers({IDYES, IDNO});

    EXPECT_EQ(ShowBox("Сохранить изменения?", "Q1", MB_YESNO), IDYES);
    EXPECT_EQ(ShowBox("Сохранить изменения?", "Q2", MB_YESNO), IDNO);
    EXPECT_EQ(ShowBox("Queue empty: default", "Q3", MB_YESNOCANCEL), IDCANCEL);
    // The default is a button this box lacks: its default push button is pressed instead of a
    // value MessageBox could never return.
    EXPECT_EQ(ShowBox("No Cancel here", "Q4", MB_YESNO | MB_DEFBUTTON2), IDNO);

    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].answer, IDYES);
    EXPECT_EQ(boxes[1].answer, IDNO);
    EXPECT_EQ(boxes[2].answer, IDCANCEL);
    EXPECT_EQ(boxes[3].answer, IDNO);
    EXPECT_EQ(boxes[2].buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    // Equal times are accepted, since two boxes answered quickly may fall on the same clock
    // reading.
    EXPECT_LE(boxes[0].seenAt, boxes[1].seenAt);
}

TEST(MessageBoxWatcher, ClearForgetsBoxesAndQueuedAnswers)
{
    MessageBoxWatcher watcher(IDNO);
    // With no box shown, the wait must run out and give an empty result.
    EXPECT_FALSE(watcher.WaitForBox(0, 50ms));

    // One more answer than the first box needs. Had Clear kept the spare IDYES, the second box
    // would return it instead of the default IDNO.
    watcher.QueueAnswers({IDYES, IDYES});
    EXPECT_EQ(ShowBox("first", "C1", MB_YESNO), IDYES);
    watcher.Clear();
    EXPECT_EQ(watcher.Count(), 0u);

    EXPECT_EQ(ShowBox("second", "C2", MB_YESNO), IDNO);
    // Index 0 again: numbering restarts after Clear, so this must be the second box and not the
    // first.
    const auto box = watcher.WaitForBox(0, kBoxWait);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "second");
}

TEST(MessageBoxWatcher, LeavesOtherDialogsAlone)
{
    // A top-level dialog with an edit field, like a settings or progress window of a configurator.
    TopWindow dialog(L"#32770", WS_POPUP | WS_CAPTION | WS_VISIBLE);
    // "#32770" is the system's dialog class, which message boxes share, so the class name cannot
    // tell this window from a box.
    ASSERT_TRUE(dialog.handle);
    // Its label has the message text's id (IDC_STATIC is -1 too): the edit alone tells them apart.
    CreateWindowExW(0, L"STATIC", L"Скорость обмена:", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20,
                    dialog.handle, reinterpret_cast<HMENU>(0xFFFF), nullptr, nullptr);
    CreateWindowExW(0, L"EDIT", L"9600", WS_CHILD | WS_VISIBLE, 140, 10, 80, 20, dialog.handle,
                    reinterpret_cast<HMENU>(100), nullptr, nullptr);
    // The bait: a default button with the id IDOK, which a watcher that took this window for a
    // message box would press.
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 40, 80, 20,
                    dialog.handle, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    // Both variables are static because the window procedure below is a lambda without captures,
    // as its conversion to a plain function pointer requires. The counter is set to zero
    // separately, since a static keeps its value if the test is repeated in one process.
    static int commandsSeen;
    static WNDPROC dialogProc;
    commandsSeen = 0;
    dialogProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        dialog.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED)  // not the edit's focus notes
                ++commandsSeen;
            return CallWindowProcW(dialogProc, w, m, wp, lp);
        })));

    MessageBoxWatcher watcher;
    EXPECT_EQ(ShowBox("over a dialog", "M", MB_OK), IDOK);
    std::this_thread::sleep_for(100ms);  // a few more polls that could have pressed the dialog
    // A press posted to the dialog would sit in this thread's queue uncounted, so the queue is
    // emptied before the counter is checked.
    PumpPendingMessages();

    EXPECT_EQ(watcher.Count(), 1u);
    EXPECT_EQ(commandsSeen, 0);
    EXPECT_TRUE(IsWindowVisible(dialog.handle));
}

// Starts this executable as a child that shows one box, answers the box from here and checks both
// what was read and what the child received. The two passes differ in how the box is found: by the
// child's process id or by the program's path.
TEST(ForeignBox, AnswersTheBoxOfAnotherProcessFoundByIdOrByProgram)
{
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    // The child runs this same program; the finders never take a box of this process.
    for (const bool byProgram : {false, true}) {
        SCOPED_TRACE(byProgram ? "by program" : "by process id");
        // The path is quoted because it may contain spaces. The string is not const because
        // CreateProcessW may write into the command line it is given.
        std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + Utf8ToWide(kChildBoxArg);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &child));

        const auto box = byProgram ? vkdtest::AnswerForeignBoxOfProgram("Связь", IDNO, 30s, self)
                                   : AnswerForeignBox("Связь", IDNO, 30s, child.dwProcessId);
        DWORD exitCode = 0;
        // The child is ended and its handles closed before the first assertion on the box, because
        // a failed ASSERT leaves the test at once and would leave the child running.
        if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(child.hProcess, 1);
        GetExitCodeProcess(child.hProcess, &exitCode);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);

        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, kChildCaption);
        EXPECT_EQ(box->text, kChildText);
        EXPECT_EQ(box->buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(box->processId, child.dwProcessId);
        // The child exits with what MessageBoxW returned, so this shows that the No button really
        // took effect there, beyond what the helper reports in `box`.
        EXPECT_EQ(exitCode, static_cast<DWORD>(IDNO));
    }
}

TEST(SimControl, ExchangesCommandsAndReadsTheFrameLog)
{
    // The exact command texts, in the order the calls below must send them. A log answer has one
    // JSON object per line and ends with a line holding a single dot.
    FakeControlServer server({
        {"set SP 12.5", "ok\n"},
        {"get in.t:1", "ok 250\n"},
        {"getattr SP", "ok 1 0\n"},
        {"fault crc 2", "ok\n"},
        {"get XX", "err unknown parameter XX\n"},
        {"get XX", "err unknown parameter XX\n"},
        {"frames",
         "{\"t\":5,\"dir\":\"rx\",\"text\":\"#GH\\u00ffH\\r\",\"bytes\":\"234748FF480D\"}\n"
         "{\"t\":9,\"dir\":\"event\",\"event\":\"settings\",\"baud\":9600}\n.\n"},
        {"frames", "{\"t\":1,\"dir\":\"tx\"}\n{\"t\":2,\"dir\n{\"t\":3}\n.\n"},
        {"frames", ".\n"},
        {"clear", "ok\n"},
    });
    SimControl sim(server.Port());
    sim.Set("SP", "12.5");
    // Name and index are joined with a colon, "get in.t:1", and the "ok " is taken off the reply
    // "ok 250".
    EXPECT_EQ(sim.Get("in.t", 1), "250");
    EXPECT_EQ(sim.GetAttr("SP"), "1 0");
    sim.Fault("crc 2");
    try {
        sim.Get("XX");
        ADD_FAILURE() << "an err reply must throw";
    } catch (const SimError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown parameter XX"), std::string::npos) << e.what();
    }
    // Exchange hands back the reply line as it came, so the err that made Get throw is plain text
    // here.
    EXPECT_EQ(sim.Exchange("get XX"), "err unknown parameter XX");

    const auto frames = sim.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].dir, "rx");
    EXPECT_EQ(frames[0].text, "#GH\xFFH\r");
    EXPECT_EQ(frames[0].bytes, "234748FF480D");
    EXPECT_EQ(frames[1].event, "settings");
    EXPECT_EQ(frames[1].baud, 9600);

    // A broken log line is an error, and the rest of that answer is not taken for later replies.
    EXPECT_THROW(sim.Frames(), SimError);
    // The answer to this request is a lone dot. If the rest of the broken answer, {"t":3} and its
    // dot, were still unread, this call would return that entry instead of nothing.
    EXPECT_TRUE(sim.Frames().empty());
    sim.Clear();
}

TEST(SimControl, GivesUpConnectingWithAClearError)
{
    // Starting and ending a server yields a port that was free a moment ago and has no listener
    // now. The number is copied out before the server is destroyed.
    unsigned short port;
    {
        FakeControlServer closed({});
        port = closed.Port();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(SimControl(port, 300ms), SimError);
    // Much looser than the 300 ms asked for, so a slow machine does not fail the test while an
    // endless retry would.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(FlatJson, ParsesLogLinesAndRejectsEverythingElse)
{
    struct Case {
        const char* line;
        bool valid;
        FlatJson expected;
    };
    const Case cases[] = {
        {R"({"t":12,"dir":"rx","text":"#HGHG","bytes":"1010B8DFBC2A"})", true,
         {{"t", "12"}, {"dir", "rx"}, {"text", "#HGHG"}, {"bytes", "1010B8DFBC2A"}}},
        {R"(  { "t" : 3.25 , "dir":"event", "event":"settings","baud":9600 }  )", true,
         {{"t", "3.25"}, {"dir", "event"}, {"event", "settings"}, {"baud", "9600"}}},
        {R"({"text":"a\"b\\c\/d\r\n\t"})", true, {{"text", "a\"b\\c/d\r\n\t"}}},
        {R"({"text":"\u0416\u0436 \ud83d\ude00"})", true, {{"text", "Жж \xF0\x9F\x98\x80"}}},
        {R"({"n":-1.5e3,"b":true,"z":null})", true, {{"n", "-1.5e3"}, {"b", "true"}, {"z", "null"}}},
        {"{}", true, {}},
        {"", false, {}},
        {R"({"t":1)", false, {}},
        {R"({"t":1}x)", false, {}},
        {R"({"t":1,})", false, {}},
        {R"({"a":"unterminated})", false, {}},
        {R"({"a":{"b":1}})", false, {}},
        {R"({"a":[1]})", false, {}},
        {R"({"a":"\q"})", false, {}},
        {R"({"a":"\ud800"})", false, {}},
        {R"({"a":"\u12G4"})", false, {}},
        {R"({a:1})", false, {}},
        {R"({"a":tru})", false, {}},
        {"{\"a\":\"raw\ttab\"}", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto parsed = ParseFlatJson(c.line, &error);
        // Asserted before the result is used, because `parsed` may be dereferenced only when it
        // holds a value. A rejected line must also leave a reason in `error`.
        ASSERT_EQ(parsed.has_value(), c.valid) << error;
        if (parsed)
            EXPECT_EQ(*parsed, c.expected);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(FlatJson, SimLogLineFillsNamedFields)
{
    const auto open = ParseSimLogLine(R"({"t":1500.5,"dir":"event","event":"open","baud":19200})");
    ASSERT_TRUE(open);
    EXPECT_DOUBLE_EQ(open->t, 1500.5);
    EXPECT_EQ(open->dir, "event");
    EXPECT_EQ(open->event, "open");
    EXPECT_EQ(open->baud, 19200);
    // A key missing from the line leaves its field at the default: empty text here, and a baud of
    // 0 for the rx line below.
    EXPECT_EQ(open->text, "");

    const auto rx = ParseSimLogLine(R"({"t":7,"dir":"rx","text":"#GHGH\r","bytes":"0D","seq":4})");
    ASSERT_TRUE(rx);
    EXPECT_EQ(rx->text, "#GHGH\r");
    EXPECT_EQ(rx->bytes, "0D");
    EXPECT_EQ(rx->baud, 0);
    // A key with no member of its own, such as "seq", can still be reached through `fields`, as
    // text.
    EXPECT_EQ(rx->fields.at("seq"), "4");

    std::string error;
    EXPECT_FALSE(ParseSimLogLine("ok", &error));
    EXPECT_FALSE(error.empty());
}

int main(int argc, char** argv)
{
    // Checked before the test framework starts, so that a child shows its box and exits without
    // running any tests. The button's id becomes the exit code the parent test compares.
    if (argc > 1 && std::strcmp(argv[1], kChildBoxArg) == 0)
        return ShowBox(kChildText, kChildCaption, MB_YESNO | MB_ICONQUESTION);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
