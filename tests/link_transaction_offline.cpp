// Transactions without an instrument: a port that does not exist (every
// attempt fails at the write), and a pipe standing in for the line where the
// replies must be exact.
#include "link_transaction_helpers.h"
#include "link/attribute_transfers.h"
#include "msgbox_watcher.h"
#include "utf8.h"
#include "shell/app/main_window_state.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace linktest;
using vkdtest::MessageBoxWatcher;
using vkdtest::WideToUtf8;

namespace {

constexpr int kAbsentPort = 92;  // no COM92 in the bench's prefix
constexpr char kQuestionText[] =
    "Программа не получила ответной квитанции от прибора,  \nвозможно отсутствует связь. Продолжить?  ";
constexpr char kQuestionCaption[] = "  Конфигуратор - ошибка связи";

class OfflineTransaction : public LinkTest {
protected:
    void SetUp() override
    {
        // The base fixture configures port 3, so it has to run first; the absent port number set
        // after it is the one each transaction then tries to open.
        LinkTest::SetUp();
        Network().port = kAbsentPort;
    }
};

// A read makes five attempts before it gives up. Each failed attempt shows one text in part 1 and
// the parameter's name in part 0, padded to four characters, so both logs hold five equal entries.
TEST_F(OfflineTransaction, FiveFailedWritesEndWithTheLastTransportCodeAndMarkTheField)
{
    EXPECT_EQ(Read(vkd752::kSP, '!', field_), TransportWriteFailed);
    EXPECT_EQ(StatusTexts(1), std::vector<std::wstring>(5, L"ошибка записи в порт"));
    EXPECT_EQ(StatusTexts(0), std::vector<std::wstring>(5, L"SP  "));
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, NoAnswerColour);
    EXPECT_EQ(PaintLog.back(), std::make_pair(field_, static_cast<uint32_t>(NoAnswerColour)));
    EXPECT_EQ(FailedTransactionCount, 1);

    // Without a display control the record is marked but no text is shown.
    StatusLog.clear();
    // The read above has already left NoAnswerColour here; without the reset the colour check
    // below would hold even if the second read marked nothing.
    ParamInfoTable[vkd752::kSP].valueColour = PlainColour;
    EXPECT_EQ(Read(vkd752::kSP), TransportWriteFailed);
    EXPECT_TRUE(StatusTexts(1).empty());
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, NoAnswerColour);
    EXPECT_EQ(FailedTransactionCount, 2);
}

// Failures count up across transactions, not attempts: four reads leave 4 without a box, the fifth
// brings the question, and Yes sets the count to 0, so a sixth failure gives 1 instead of a second
// box.
TEST_F(OfflineTransaction, QuestionComesAtTheFifthFailedTransactionInARowAndYesStartsCountingAgain)
{
    MessageBoxWatcher watcher(IDYES);
    for (int i = 0; i < 4; ++i)
        Read(vkd752::kSP);
    EXPECT_EQ(watcher.Count(), 0u);
    EXPECT_EQ(FailedTransactionCount, 4);

    EXPECT_EQ(Read(vkd752::kSP), TransportWriteFailed);
    const auto box = watcher.WaitForBox(0, 5s);
    // The box is dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kQuestionCaption);
    EXPECT_EQ(box->text, kQuestionText);
    EXPECT_EQ(box->buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(FailedTransactionCount, 0);

    Read(vkd752::kSP);
    EXPECT_EQ(watcher.Count(), 1u);
    EXPECT_EQ(FailedTransactionCount, 1);
}

// What the question's answer sets going, by run state.
struct AnswerCase {
    const char* name;
    // Run state before the read: 0 stands for the interactive cases, 202 for an option run that
    // has already failed.
    int exitState;
    bool worker;
    bool registration;
    bool autotune;
    int answer;
    int expectedExitState;
    std::vector<std::string> expectedActions;
    // True when the answer must leave a WM_COMMAND in the main window's queue.
    bool exitCommandPosted;
};

// Compared as a whole vector, so the order of the stops counts as well as their presence.
std::vector<std::string> Actions;
// These two flags sit at namespace scope so that the run-state queries can read them from lambdas
// without a capture. The stop overrides clear them, so a query made after the stop sees it.
bool WorkerInSlot = false;
bool RegistrationRuns = false;

// The configurator's decisions after the question, with each thing it stops recorded.
class StoppingHost : public RecordingHost {
protected:
    void StopWorkerInSlot() override { Actions.push_back("stop worker"); WorkerInSlot = false; }
    void MarkProgressClosable() override { Actions.push_back("progress closable"); }
    void StopRegistration() override { Actions.push_back("stop registration"); RegistrationRuns = false; }
    void StopAutotunePoll() override { Actions.push_back("stop autotune poll"); }
    // Sets the same timer value, 101, that an autotuning case starts with.
    void StartAutotunePoll() override { Actions.push_back("start autotune poll"); ::Run.AutotuneTimer = 101; }
    void ShowAutotuneStopped() override { Actions.push_back("autotune stopped"); }

public:
    void ReleaseBus() override { Actions.push_back("release bus"); }
};

// Each case runs one failing read that raises the question, then compares the recorded stops, the
// run state and the message queue. With exit state 202 and the answer No, for example, the worker
// is stopped, the state becomes 205 and the exit command is posted.
TEST_F(OfflineTransaction, AnswerToTheQuestionStopsWhatWouldKeepUsingTheLink)
{
    const AnswerCase cases[] = {
        {"yes keeps everything", 202, true, true, true, IDYES, 202, {"stop autotune poll", "start autotune poll"}, false},
        {"no in an interactive run with a worker and registration", 0, true, true, false, IDNO, 0,
         {"progress closable", "release bus", "stop worker", "stop registration"}, false},
        {"no in a failed option run ends the program", 202, true, false, false, IDNO, 205, {"stop worker"}, true},
        {"no while autotuning", 0, false, false, true, IDNO, 0,
         {"stop autotune poll", "autotune stopped"}, false},
    };
    StoppingHost host;
    BindLinkHost(host);

    // A target for the posted command. It belongs to this thread, so the message waits in this
    // thread's queue until the test takes it out; the window need not be visible.
    HWND mainWindow = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher watcher(c.answer);
        Actions.clear();
        WorkerInSlot = c.worker;
        RegistrationRuns = c.registration;
        ::Run.workerRunningQuery = [] { return WorkerInSlot; };
        ::Run.registrationRunningQuery = [] { return RegistrationRuns; };
        MainWindow = mainWindow;
        ::Run.AutotuneActive = c.autotune ? 1 : 0;
        ::Run.AutotuneTimer = c.autotune ? 101 : 0;
        ::Run.AutotuneResultsPass = 1;
        // Four earlier failures are assumed, so the single read below is the fifth and raises the
        // question.
        FailedTransactionCount = 4;
        // An option run that already failed once keeps ExitState 202 through
        // the next failure (no error-log file is named).
        ::Run.ExitState = c.exitState;

        EXPECT_EQ(Read(vkd752::kSP), TransportWriteFailed);
        EXPECT_EQ(watcher.Count(), 1u);
        EXPECT_EQ(Actions, c.expectedActions);
        EXPECT_EQ(::Run.ExitState, c.expectedExitState);
        EXPECT_EQ(FailedTransactionCount, 0);
        // Autotuning survives a Yes alone. The results pass, set to 1 above, drops to 0 under
        // either answer if autotuning was active, and is left at 1 otherwise.
        EXPECT_EQ(::Run.AutotuneActive, c.autotune && c.answer == IDYES ? 1 : 0);
        EXPECT_EQ(::Run.AutotuneResultsPass, c.autotune ? 0 : 1);

        MSG msg;
        // PM_REMOVE takes the command out of the queue, so one case's message cannot be found by
        // the next. The filter leaves other messages where they are.
        const bool posted = PeekMessageW(&msg, mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
        EXPECT_EQ(posted, c.exitCommandPosted);
        // msg is filled in just when a message was found, so the command number is read under this
        // condition.
        if (posted) {
            EXPECT_EQ(LOWORD(msg.wParam), 109);
        }
    }
    DestroyWindow(mainWindow);
}

// The exit state shows where the failure went: from 2 it becomes 202 when no log file is named,
// and 204 when the line could be put in the error log.
TEST_F(OfflineTransaction, UnansweredRequestOfAnOptionRunGoesToTheErrorLog)
{
    // Without an error-log file: ExitState 202.
    ::Run.ExitState = 2;
    Read(vkd752::kSP);
    EXPECT_EQ(::Run.ExitState, 202);
    EXPECT_TRUE(ErrorLog.text.empty());

    // With one: the line of the value side, and 204.
    ::Run.ExitState = 2;
    ErrorLogPath = L"errors.log";
    Read(vkd752::kSP);
    EXPECT_EQ(::Run.ExitState, 204);
    EXPECT_EQ(WideToUtf8(ErrorLog.text), "SP  :  Нет ответа от прибора.\r\n");

    // The attribute side logs its own line and asks no question.
    MessageBoxWatcher watcher;
    ::Run.ExitState = 2;
    ErrorLog.text.clear();
    // One more counted failure would raise the question, so an unchanged 4 and no box show that
    // the attribute side stays out of this count.
    FailedTransactionCount = 4;
    EXPECT_EQ(ReadAttribute(vkd752::kSP), TransportWriteFailed);
    EXPECT_EQ(::Run.ExitState, 204);
    EXPECT_EQ(WideToUtf8(ErrorLog.text), "SP  :  Нет ответа от прибора. (Attr)\r\n");
    EXPECT_EQ(FailedTransactionCount, 4);
    EXPECT_EQ(watcher.Count(), 0u);

    // A failed apply command never turns the run into a failed one.
    ::Run.ExitState = 1;
    ErrorLog.text.clear();
    // Put back to 0 so that the failing write below cannot be the fifth in a row.
    FailedTransactionCount = 0;
    Write(vkd752::kApply, "1");
    EXPECT_EQ(::Run.ExitState, 1);
    EXPECT_TRUE(ErrorLog.text.empty());
}

TEST_F(OfflineTransaction, FailedAttributeTransfersOfAWorkerLogTheMnemonicAsStored)
{
    // Static because a member function of a local class cannot use the automatic variables of the
    // enclosing function. It outlives one run of the test, hence the clear.
    static std::vector<std::wstring> lines;
    lines.clear();
    struct LoggingHost : RecordingHost {
        void LogTransferLine(const std::wstring& line) override { lines.push_back(line); }
    } host;
    BindLinkHost(host);
    ::Run.workerRunningQuery = [] { return true; };
    ::Run.CurrentAccessLevel = UserLevel;
    ::Run.DeviceDisconnected = 0;
    CopyRecordText(WorkTable[vkd752::kSP].owner, "1");
    CopyRecordText(WorkTable[vkd752::kSP].edit, "1");

    // Here sent is true although every write to the port fails: it tells that the transfer was
    // tried, and the failure shows up in the logged line.
    EXPECT_TRUE(ReadParamAttribute(vkd752::kSP, '!', false).sent);
    EXPECT_TRUE(WriteParamAttribute(vkd752::kSP, '!', false).sent);
    // The name keeps the two spaces that pad it to four characters, followed by the line end.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"ошибка при чтении атрибута параметра SP  \n",
                                                L"ошибка при записи атрибута параметра SP  \n"}));
    // The host is a local object and TearDown runs after it is gone, so another one is bound
    // before the body ends.
    BindLinkHost(PlainHost);
}

// Unlike a value read, this one shows its five texts without a display control. It colours the
// edit attribute, leaves the value colour alone and adds nothing to the count of failed
// transactions.
TEST_F(OfflineTransaction, AttributeFailureShowsItsTextAlwaysAndColoursTheEditAttribute)
{
    EXPECT_EQ(ReadAttribute(vkd752::kSP), TransportWriteFailed);
    EXPECT_EQ(StatusTexts(1), std::vector<std::wstring>(5, L"ошибка записи в порт"));
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].editColour, NoAnswerColour);
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, PlainColour);
    EXPECT_EQ(FailedTransactionCount, 0);
}

TEST_F(OfflineTransaction, ParametersWithoutAttributesAnswerAtOnceWithoutTraffic)
{
    EnablePortTrace(true);
    // Record 86 is left out of the run of numbers on purpose; the check after the loop shows that
    // it does go to the port.
    for (int record : {79, 80, 81, 82, 83, 84, 85, 87})
        EXPECT_EQ(ReadAttribute(record), 0) << record;
    EXPECT_TRUE(PortTraceEntries().empty());

    EXPECT_EQ(ReadAttribute(86), TransportWriteFailed) << "Pv0 has attributes";
    EXPECT_FALSE(PortTraceEntries().empty());
}

TEST_F(OfflineTransaction, OptionRunThatCannotOpenItsPortShowsWhyAndFailsAtTheWrite)
{
    MessageBoxWatcher watcher;
    ::Run.ParentLinkMode = 1;
    EXPECT_EQ(Read(vkd752::kSP), TransportWriteFailed);
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "VKD752  Ошибка порта");
    EXPECT_EQ(box->text, "  Порт COM92 не обнаружен.  ");
    EXPECT_EQ(watcher.Count(), 1u) << "a failed attempt must not reopen the port of an option run";
    EXPECT_EQ(PortClosed, 1);
    EXPECT_EQ(ComPortHandle, nullptr);
}

// Two threads, each writing its own parameter: the request that reaches the last check
// before the port is always the one its own thread asked for.
std::atomic<int> CrossedRequests{0};
// One copy per thread, so the check running inside a thread's own transaction compares with the
// record which that thread asked for.
thread_local int OwnRecord = 0;

int CheckOwnRequest()
{
    // Both indexes are compared, so a request mixed from two threads counts as crossed too.
    if (Request.CurrentParamIndex != OwnRecord || Request.NameParamIndex != OwnRecord)
        ++CrossedRequests;
    // Gives up the rest of the time slice, which lets the other thread prepare its request while
    // this transaction is still under way.
    Sleep(0);
    return TransportWriteFailed;  // nothing reaches a port
}

DWORD WINAPI WriteOwnRecord(void* record)
{
    // The record number itself travels in the pointer argument, so there is no memory to keep
    // alive or free.
    OwnRecord = static_cast<int>(reinterpret_cast<intptr_t>(record));
    for (int i = 0; i < 300; ++i)
        TransferValue({OwnRecord, '!', WriteOperation});
    return 0;
}

TEST_F(OfflineTransaction, ThreadsNeverSendARequestAnotherThreadPrepared)
{
    // The hook goes into a copy, which leaves the shared model as it was. The copy is static
    // because its address stays registered as the active model after the body ends.
    static LinkModel checked;
    checked = vkd752::LinkData;
    checked.transaction.beforeValueWrite = CheckOwnRequest;
    SetActiveLinkModel(&checked);
    CopyRecordText(WorkTable[vkd752::kSP].value, "1");
    CopyRecordText(WorkTable[vkd752::kSlope].value, "1");
    CrossedRequests = 0;

    HANDLE threads[] = {
        CreateThread(nullptr, 0, WriteOwnRecord, reinterpret_cast<void*>(intptr_t{vkd752::kSP}), 0, nullptr),
        CreateThread(nullptr, 0, WriteOwnRecord, reinterpret_cast<void*>(intptr_t{vkd752::kSlope}), 0, nullptr),
    };
    // Waits for both threads, up to 60 seconds; the counter is read after they have finished, when
    // no check can still change it.
    ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, 60000), WAIT_OBJECT_0);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_EQ(CrossedRequests, 0);
}

// --- a pipe as the line: replies exactly as written ---

class PipeLine : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The process number in the name keeps two test runs on one machine from meeting in the
        // same pipe.
        const std::wstring name = L"\\\\.\\pipe\\vkd_line_" + std::to_wstring(GetCurrentProcessId());
        far_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                1, 4096, 4096, 0, nullptr);
        ASSERT_NE(far_, INVALID_HANDLE_VALUE);
        // The client end plays the open serial port; the test reads requests and writes replies at
        // the other end.
        near_ = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(near_, INVALID_HANDLE_VALUE);
        // The client is already connected, in which case the call returns FALSE with
        // ERROR_PIPE_CONNECTED, so its result is not checked.
        ConnectNamedPipe(far_, nullptr);

        // The transaction keeps this handle: an option run (no reopening
        // after failures) that holds the port (autotuning keeps it).
        ComPortHandle = near_;
        PortConverterMode = 0;
        PortClosed = 0;
        ::Run.ParentLinkMode = 1;
        ::Run.AutotuneActive = 1;
    }
    void TearDown() override
    {
        // Cleared before the handles are closed; otherwise the base TearDown would close the same
        // handle a second time.
        ComPortHandle = nullptr;
        CloseHandle(near_);
        CloseHandle(far_);
        LinkTest::TearDown();
    }

    // The bytes wait in the pipe's buffer until the transaction reads them, so a test can queue
    // its replies before the request is sent.
    void Send(const std::string& text)
    {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(far_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    }
    DWORD Unread() const
    {
        DWORD available = 0;
        PeekNamedPipe(near_, nullptr, 0, nullptr, &available, nullptr);
        return available;
    }
    // A read from an empty pipe would block, so the waiting amount is looked up first and nothing
    // is read when it is 0.
    std::string Received()
    {
        DWORD available = 0;
        PeekNamedPipe(far_, nullptr, 0, nullptr, &available, nullptr);
        std::string text(available, '\0');
        DWORD got = 0;
        if (available)
            ReadFile(far_, text.data(), available, &got, nullptr);
        text.resize(got);
        return text;
    }

    HANDLE far_ = INVALID_HANDLE_VALUE;
    HANDLE near_ = INVALID_HANDLE_VALUE;
};

TEST_F(PipeLine, HeadWithoutALengthLetterIsRejectedWithoutReadingBehindIt)
{
    // Fifth character outside 'G'..'V': no length at all, or one past the
    // 44-character reply buffer.
    for (char bad : {'W', 'F', 'g', '#', '\r'}) {
        SCOPED_TRACE(std::string("fifth character ") + bad);
        // Five characters are tried and each costs one failed transaction; without the reset the
        // last would be the fifth in a row and bring up the question.
        FailedTransactionCount = 0;
        // One head for each of the five attempts; the replace call swaps the fifth character of
        // "#HGHG" for the bad one.
        for (int i = 0; i < 5; ++i)
            Send(std::string("#HGHG").replace(4, 1, 1, bad));
        // Four marker bytes behind the heads: reading any further than a head would eat into them.
        Send("tail");

        EXPECT_EQ(Read(vkd752::kPV), TransportReplyGarbled);
        EXPECT_EQ(Unread(), 4u) << "only the five heads may have been read";

        std::string request = Received();
        size_t frames = 0;
        for (size_t at = 0; (at = request.find("#HGHGROTVRSIQ\r", at)) != std::string::npos; ++at)
            ++frames;
        EXPECT_EQ(frames, 5u);

        // Takes the marker bytes out again, so that the next character's heads are the first thing
        // its transaction reads.
        char tail[4];
        DWORD got = 0;
        ReadFile(near_, tail, 4, &got, nullptr);
    }
}

TEST_F(PipeLine, WholeReplyIsDecodedAndChecked)
{
    // SP = 12.5 from address 16: 10 03 8E 46 41 48 00 and the checksum.
    uint8_t frame[1 + 9] = {'#', 0x10, 0x03, 0x00, 0x00, 0x41, 0x48, 0x00};
    const uint16_t hash = HashParamName("SP  ");
    frame[3] = static_cast<uint8_t>(hash >> 8);
    frame[4] = static_cast<uint8_t>(hash);
    // The count of 7 matches the address, the length byte, two hash bytes and three value bytes;
    // the checksum follows, high byte first.
    const uint16_t crc = ComputeFrameCrc(frame, 7);
    frame[8] = static_cast<uint8_t>(crc >> 8);
    frame[9] = static_cast<uint8_t>(crc);
    char text[2 * 9 + 2];
    // Twenty characters are '#', two letters for each of the nine bytes and the carriage return.
    // The buffer has no room for a terminator, so the string is built with an explicit length.
    ASSERT_EQ(EncodeAsciiFrame(frame, 9, text), 20);
    Send(std::string(text, 20));

    EXPECT_EQ(Read(vkd752::kSP), 0);
    // 41 48 00 are the leading three bytes of the single-precision number 41480000 hexadecimal,
    // which is 12.5.
    EXPECT_STREQ(WorkTable[vkd752::kSP].value, "12.5");
    EXPECT_EQ(Unread(), 0u);
}

}  // namespace
