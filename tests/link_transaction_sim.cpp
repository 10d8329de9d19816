// Transactions against the simulated instrument on COM3 (address 16): what
// goes on the line, and how each kind of reply or silence ends.
#include "link_transaction_helpers.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "utf8.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace linktest;
using vkdtest::MessageBoxWatcher;
using vkdtest::SimControl;

namespace {

// The 3 has to agree with the port number that the base fixture puts into the network settings.
const unsigned short kControlPort = vkdtest::SimControlPort(3);
// After '#', each letter is a half-byte counted from 'G': HG HG is 10 10, that is address 16 and a
// request without data, then come two hash bytes and two checksum bytes.
constexpr char kPvRead[] = "#HGHGROTVRSIQ\r";
// The second byte is HI, or 12 hexadecimal: its low half announces two data bytes, and these are
// the index 0, spelled GGGG.
constexpr char kPvReadIndex0[] = "#HGHIROTVGGGGLQKJ\r";

class SimTransaction : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        sim_ = std::make_unique<SimControl>(kControlPort);
        // Faults are kept by the simulator, not by the test, so they are cleared both before and
        // after each test.
        sim_->Fault("clear");
        ASSERT_EQ(OpenConfiguredPort(), 1);
        // Comes last in the set-up, so that the frame counts in the tests start at zero.
        sim_->Clear();
    }
    void TearDown() override
    {
        // The pointer is still empty if the set-up ended before the simulator was reached, and
        // TearDown runs even then.
        if (sim_)
            sim_->Fault("clear");
        LinkTest::TearDown();
    }

    // Texts the simulator received since the last Clear. It logs a frame
    // without the carriage return that ended it, and hands over only texts
    // so ended (anything else comes with a note): the return is put back.
    std::vector<std::string> FramesOnTheLine()
    {
        std::vector<std::string> frames;
        for (const auto& entry : sim_->Frames()) {
            // Directions are the simulator's: "rx" is what the program sent.
            if (entry.dir != "rx")
                continue;
            const auto note = entry.fields.find("note");
            const bool endedByReturn = note == entry.fields.end() || note->second.empty();
            // A frame that ended otherwise carries its note in the text, so a comparison with an
            // expected frame fails and shows the reason.
            frames.push_back(entry.text + (endedByReturn ? "\r" : " <" + note->second + ">"));
        }
        return frames;
    }

    std::unique_ptr<SimControl> sim_;
};

TEST_F(SimTransaction, ReadsOfPvFromAddress16GoOutExactlyAsTheProtocolSpells)
{
    MessageBoxWatcher watcher;
    sim_->Set("PV", "25.0");
    EXPECT_EQ(Read(vkd752::kPV), 0);
    EXPECT_EQ(FramesOnTheLine(), std::vector<std::string>{kPvRead});
    EXPECT_TRUE(ReferenceValueEquals(vkd752::kPV, "25.0")) << ReferenceTable[vkd752::kPV].value;
    EXPECT_EQ(FailedTransactionCount, 0);

    sim_->Clear();
    // Tag 0 puts an index into the request, while the default '!' used above sends none.
    Read(vkd752::kPV, 0);
    EXPECT_EQ(FramesOnTheLine(), std::vector<std::string>{kPvReadIndex0});
}

// Five attempts are counted at both ends: five frames in the simulator's log and five status
// texts, yet just one failed transaction.
TEST_F(SimTransaction, SilentInstrumentCostsFiveAttemptsEndingInNoAnswer)
{
    sim_->Fault("silent");
    EXPECT_EQ(Read(vkd752::kSP, '!', field_), TransportNoAnswer);
    const std::vector<std::string> frames = FramesOnTheLine();
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(StatusTexts(1), std::vector<std::wstring>(5, L"нет ответа"));
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, NoAnswerColour);
    EXPECT_EQ(PaintLog.back(), std::make_pair(field_, static_cast<uint32_t>(NoAnswerColour)));
    EXPECT_EQ(FailedTransactionCount, 1);
}

// An error reply is still an answer: the write is not repeated, the instrument's number 51 becomes
// the result, and the count of failed transactions stays at 0.
TEST_F(SimTransaction, ErrorReplyIsFinalAndShowsTheInstrumentsMessageWithTheParameter)
{
    MessageBoxWatcher watcher;
    sim_->Fault("error 51 SP");
    EXPECT_EQ(Write(vkd752::kSP, "25.0", '!', field_), 51);
    EXPECT_EQ(FramesOnTheLine().size(), 1u);
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "VKD752  Ошибка");
    EXPECT_EQ(box->text, "EACC Редактирование параметра запрещено.   Параметр - SP   ");
    EXPECT_EQ(ParamStatusTable[vkd752::kSP][ValueSide], 51);
    EXPECT_EQ(ParamInfoTable[vkd752::kSP].valueColour, ErrorColour);
    EXPECT_EQ(FailedTransactionCount, 0);
}

TEST_F(SimTransaction, WrongChecksumIsFinal)
{
    MessageBoxWatcher watcher;
    sim_->Fault("crc 1");
    EXPECT_EQ(ErrorNumber(Read(vkd752::kSP, '!', field_)), 206);
    // One frame means no second attempt, unlike a reply with a foreign hash or index, which is
    // tried again.
    EXPECT_EQ(FramesOnTheLine().size(), 1u);
    // Guards the call to back() below, which needs at least one text.
    ASSERT_FALSE(StatusTexts(1).empty());
    EXPECT_EQ(StatusTexts(1).back(), L"CRC ошибка");
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "CRC Ошибка контрольной суммы.   Параметр - SP   ");
}

// A reply that passes its frame checks but names another parameter or another index
// answers some other request (a late reply, another master on the line).
struct ForeignReplyCase {
    const char* name;
    // Command for the simulator. In the table a trailing 1 spoils one reply and a trailing 0
    // spoils each of them.
    const char* fault;
    int record;
    uint16_t tag;
    // Requests expected on the line, one per attempt: 2 when the second reply is good, 5 when none
    // is.
    size_t frames;
    bool stored;
};

// With "hash 1" the first reply is refused and the second stored, so two frames go out and the
// value becomes 25.0. With "hash 0" all five attempts fail and the old 7.0 has to survive.
TEST_F(SimTransaction, ReplyToAnotherRequestIsAFailedAttemptAndNeverStored)
{
    const ForeignReplyCase cases[] = {
        {"another hash once", "hash 1", vkd752::kSP, '!', 2, true},
        {"another index once", "index 1", vkd752::kPV, 0, 2, true},
        {"another hash every time", "hash 0", vkd752::kSP, '!', 5, false},
        {"another index every time", "index 0", vkd752::kPV, 0, 5, false},
    };
    sim_->Set("SP", "25.0");
    sim_->Set("PV", "25.0");
    for (const ForeignReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher watcher;
        sim_->Fault("clear");
        sim_->Fault(c.fault);
        sim_->Clear();
        // An earlier case has already stored 25.0 for the same records; left in place, it would
        // make the check that nothing was stored fail.
        ForgetReferenceTable();
        // Differs from the simulator's 25.0, so the text afterwards tells whether a reply was
        // stored.
        CopyRecordText(WorkTable[c.record].value, "7.0");
        FailedTransactionCount = 0;

        const int result = Read(c.record, c.tag);
        EXPECT_EQ(FramesOnTheLine().size(), c.frames);
        if (c.stored) {
            EXPECT_EQ(result, 0);
            EXPECT_STREQ(WorkTable[c.record].value, "25.0");
            EXPECT_EQ(FailedTransactionCount, 0);
        } else {
            EXPECT_NE(result, 0);
            EXPECT_STREQ(WorkTable[c.record].value, "7.0");
            EXPECT_FALSE(ReferenceValueEquals(c.record, "25.0"));
            EXPECT_EQ(FailedTransactionCount, 1);
        }
        EXPECT_EQ(watcher.Count(), 0u);
    }
}

struct WriteCase {
    const char* name;
    int record;
    const char* text;
    const char* decimalPoint;
    int outputKind;  // tdev: 0 key outputs, 1 analog
    int expected;    // 0 sent and accepted; 1 or 6 refused before sending
    const char* message;
};

// Checks that run before sending end the write with 1 for a fraction that is not allowed and 6 for
// a value out of range. The limits are tried from both sides: 255 goes out as a byte and 256 does
// not, 65535 fits 16 bits and 65536 does not.
TEST_F(SimTransaction, WritesTheProgramRefusesNeverReachTheLine)
{
    const WriteCase cases[] = {
        {"fraction with dP 0", vkd752::kSP, "20.5", "0", 0, 1,
         "Значение параметра должно быть целочисленным.   Параметр - SP   "},
        {"fraction with dP 1", vkd752::kSP, "20.5", "1", 0, 0, nullptr},
        {"fraction of an exempt record", vkd752::kSlope, "1.5", "0", 0, 0, nullptr},
        {"i at its limit", vkd752::kIntegral, "3999", "1", 0, 0, nullptr},
        {"i above its limit", vkd752::kIntegral, "3999.5", "1", 0, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - i    "},
        {"mvEr 150 with key outputs", vkd752::kErrorOutput, "150", "1", 0, 0, nullptr},
        {"mvEr 150 with analog output", vkd752::kErrorOutput, "150", "1", 1, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - mvEr "},
        // What its wire format cannot carry, whichever path writes it (a bulk run has no page).
        {"byte 256", vkd752::kErrorOutput, "256", "1", 0, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - mvEr "},
        {"byte -1", vkd752::kErrorOutput, "-1", "1", 0, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - mvEr "},
        {"byte 255", vkd752::kErrorOutput, "255", "1", 0, 0, nullptr},
        {"16 bits 65536", vkd752::kLoopBreakTime, "65536", "1", 0, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - LBA  "},
        {"16 bits -1", vkd752::kLoopBreakTime, "-1", "1", 0, 6,
         "Значение параметра выходит за допустимый диапазон.   Параметр - LBA  "},
        {"16 bits 65535", vkd752::kLoopBreakTime, "65535", "1", 0, 0, nullptr},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher watcher;
        sim_->Clear();
        // Switched on anew for each case because the trace has to start empty; an accepted write
        // before it leaves entries behind.
        EnablePortTrace(true);
        CopyRecordText(WorkTable[vkd752::kDecimalPoint].value, c.decimalPoint);
        // As the identification leaves them: the output kind, and the
        // output values as one byte with key outputs.
        KeyParamCache[vkd752::kOutputKind] = c.outputKind;
        ParamInfoTable[vkd752::kErrorOutput].format = c.outputKind == 1 ? 3 : 1;
        sim_->Set("tdev", std::to_string(c.outputKind));
        // Neither 0 nor a value that one more failure would turn into the question; a refused
        // write must leave it at 3, being neither an answer nor a failure of the link.
        FailedTransactionCount = 3;

        EXPECT_EQ(ResultNumber(Write(c.record, c.text, '!', field_)), c.expected);
        // A case with a message is one refused before sending, so the line and the port trace both
        // have to be empty.
        if (c.message) {
            EXPECT_TRUE(FramesOnTheLine().empty());
            EXPECT_TRUE(PortTraceEntries().empty()) << "not even a purge";
            EXPECT_EQ(FailedTransactionCount, 3);
            EXPECT_EQ(ParamInfoTable[c.record].valueColour, ErrorColour);
            const auto box = watcher.WaitForBox(0, 5s);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->text, c.message);
        } else {
            EXPECT_EQ(FramesOnTheLine().size(), 1u);
            EXPECT_EQ(watcher.Count(), 0u);
        }
    }
}

// A text stored while the first attempt goes unanswered (the user edits the field meanwhile) is
// judged again with the rebuilt frame: it never goes out as the number its first characters make.
TEST_F(SimTransaction, ATextEditedBetweenAttemptsIsJudgedAgainBeforeItGoesOut)
{
    // The port is reopened after a failed attempt, which gives the test a moment between the first
    // and the second frame to change the stored text.
    struct EditingHost : RecordingHost {
        int ReopenPort() override
        {
            CopyRecordText(WorkTable[vkd752::kLoopBreakTime].value, "abc");
            return RecordingHost::ReopenPort();
        }
    } editing;
    BindLinkHost(editing);
    MessageBoxWatcher watcher;
    sim_->Set("LBA", "5");
    sim_->Clear();
    // Just the first request goes unanswered, so a second frame would get through and could change
    // LBA in the simulator.
    sim_->Fault("silent-next 1");

    // The first frame carried 100; the rebuilt one is refused because of "abc", and the write ends
    // with 6 instead of using up its other attempts.
    EXPECT_EQ(ResultNumber(Write(vkd752::kLoopBreakTime, "100", '!', field_)), 6);
    // The editing host is local to this body, so the fixture's own host is bound again before it
    // goes away.
    BindLinkHost(host_);
    EXPECT_EQ(FramesOnTheLine().size(), 1u) << "only the first attempt's frame";
    EXPECT_EQ(sim_->Get("LBA"), "5");
    EXPECT_EQ(ParamInfoTable[vkd752::kLoopBreakTime].valueColour, ErrorColour);
    // The lost first attempt does not count by itself, since the transaction ended with a refusal
    // and not with a silent line.
    EXPECT_EQ(FailedTransactionCount, 0);
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Значение параметра выходит за допустимый диапазон.   Параметр - LBA  ");
}

struct SendCase {
    const char* name;
    // The converter set while the port is opened can differ from the one set at the transfer; the
    // last case depends on this difference.
    int converterAtOpen;
    int converterNow;
    unsigned char win9x;
    int baud;
    std::vector<std::string> expected;
};

// With QL5 set at opening, RTS is raised and the carriage return is written separately, with a
// wait after each write so that RTS drops after the data has left. On 9x at 9600 one return goes
// out; on NT, and on 9x at 2400, there are two.
TEST_F(SimTransaction, ConverterDecidesHowTheFrameGoesOut)
{
    const std::string frame = "write \"#HGHGROTVRSIQ\"";
    const std::string frameWithCr = "write \"#HGHGROTVRSIQ\\r\"";
    const std::string cr = "write \"\\r\"";
    const std::string wait = "wait tx-empty";
    // The head is '#' and four letters; the last of them gives the data length and so decides how
    // much is read next.
    const std::string head = "read 5 -> 5";
    // Fifteen characters are four for the hash, six for the three data bytes, four for the
    // checksum and the carriage return.
    const std::string rest = "read 15 -> 15";  // PV: three data bytes
    const SendCase cases[] = {
        {"QL5 on NT", Ql5Converter, Ql5Converter, 0, 9600,
         {"purge", "rts up", frame, wait, cr, wait, cr, wait, "rts down", head, rest}},
        {"QL5 on 9x", Ql5Converter, Ql5Converter, 1, 9600,
         {"purge", "rts up", frame, wait, cr, wait, "rts down", head, rest}},
        {"QL5 on 9x at 2400 Bd", Ql5Converter, Ql5Converter, 1, 2400,
         {"purge", "rts up", frame, wait, cr, wait, cr, wait, "rts down", head, rest}},
        {"automatic converter", AutoConverter, AutoConverter, 0, 9600, {"purge", frameWithCr, head, rest}},
        {"QL5 chosen after the port was opened", AutoConverter, Ql5Converter, 0, 9600,
         {"purge", "rts up", frameWithCr, "rts down", head, rest}},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Network().converter = c.converterAtOpen;
        Network().baudRate = c.baud;
        ASSERT_EQ(OpenConfiguredPort(), 1);
        // Changed after the port is open, so the transfer sees a converter the port was not opened
        // for: RTS is still switched, but the frame goes out in one write without waits.
        Network().converter = c.converterNow;
        Win9xPlatform = c.win9x;
        sim_->Clear();
        EnablePortTrace(true);

        EXPECT_EQ(Read(vkd752::kPV), 0);
        EXPECT_EQ(PortTraceEntries(), c.expected);
        // However the writes were split, and even with a second carriage return, the instrument
        // must see one and the same frame.
        EXPECT_EQ(FramesOnTheLine(), std::vector<std::string>{kPvRead});
    }
}

TEST_F(SimTransaction, QuestionComesOnlyAfterFiveFailedTransactionsInARow)
{
    MessageBoxWatcher watcher(IDYES);
    sim_->Fault("silent");
    // Starting from 3, this failure gives 4 and no question.
    FailedTransactionCount = 3;
    EXPECT_EQ(Read(vkd752::kSP), TransportNoAnswer);
    EXPECT_EQ(FailedTransactionCount, 4);

    // An answered request in between starts the count again.
    sim_->Fault("clear");
    EXPECT_EQ(Read(vkd752::kSP), 0);
    EXPECT_EQ(FailedTransactionCount, 0);
    EXPECT_EQ(watcher.Count(), 0u);

    sim_->Fault("silent");
    // Set directly to stand at the fourth failure, so that a single silent read is enough for the
    // question.
    FailedTransactionCount = 4;
    EXPECT_EQ(Read(vkd752::kSP), TransportNoAnswer);
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "  Конфигуратор - ошибка связи");
    EXPECT_EQ(FailedTransactionCount, 0);
}

TEST_F(SimTransaction, OptionRunHoldsThePortOnlyForItsTransfer)
{
    // The set-up left the port open; the test has to start without one to see the transaction open
    // and release it by itself.
    CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
    ::Run.ParentLinkMode = 1;
    ::Run.ExitState = 2;

    EXPECT_EQ(Read(vkd752::kPV), 0);
    EXPECT_EQ(ComPortHandle, nullptr);
    EXPECT_EQ(PortClosed, 1);

    // A worker keeps the port across its transfers and releases it itself.
    static bool workerRuns;
    // Assigned apart from its declaration because a static is initialised once, while the test may
    // run again. Being static, it can be read by the lambda without a capture.
    workerRuns = true;
    ::Run.workerRunningQuery = [] { return workerRuns; };
    EXPECT_EQ(Read(vkd752::kPV), 0);
    EXPECT_NE(ComPortHandle, nullptr);
    EXPECT_EQ(PortClosed, 0);
    // While the worker ran, the transaction left the port open, so this call has to close it.
    ReleasePortAfterTransfer(true);
    EXPECT_EQ(ComPortHandle, nullptr);
    EXPECT_EQ(PortClosed, 1);
    // With no worker running, the next transaction is again the one that must release the port.
    workerRuns = false;

    // Five unanswered attempts fail the run and still release the port.
    sim_->Fault("silent");
    EXPECT_EQ(Read(vkd752::kPV), TransportNoAnswer);
    EXPECT_EQ(::Run.ExitState, 202);
    EXPECT_EQ(ComPortHandle, nullptr);
    // Nothing was cleared since the set-up: one frame for each of the two answered reads and five
    // for the silent one.
    EXPECT_EQ(FramesOnTheLine().size(), 7u);
}

// What the line is owed after a reply holds back the next request, whichever thread sends it,
// and a transaction that sent nothing leaves the pause counting from the last reply.
TEST_F(SimTransaction, APauseOwedToTheLineHoldsBackTheNextRequestOfAnyThread)
{
    constexpr DWORD kOwedMs = 60;
    sim_->Set("PV", "25.0");
    ASSERT_EQ(Read(vkd752::kPV), 0);
    // Taken right after the reply; the pause below is measured from this moment, not from the call
    // that asks for it.
    const PauseOrigin replied = TransactionPauseOrigin();

    Request.CurrentParamIndex = 79;  // Pv_1: no attributes, so nothing goes out
    TransferOutcome unshown;
    EXPECT_EQ(RunAttributeTransaction(unshown), 0);
    // Had the empty transaction moved the origin, a later pause would be counted from a moment
    // when nothing was on the line.
    EXPECT_EQ(TransactionPauseOrigin().counter, replied.counter);

    OweLinePause(replied, kOwedMs);
    std::thread other([] { Read(vkd752::kSP); });
    // The log is read after the thread has ended, so its request is certain to be included.
    other.join();

    std::vector<double> replies, requests;
    for (const auto& entry : sim_->Frames()) {
        if (entry.dir == "tx")
            replies.push_back(entry.t);
        else if (entry.dir == "rx")
            requests.push_back(entry.t);
    }
    // The value read and the other thread's read; the attribute request in between must not
    // appear.
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_FALSE(replies.empty());
    // Both times come from the simulator's log, so the gap is measured at the line: from the first
    // reply to the second request at least 60 ms must pass.
    EXPECT_GE(requests[1] - replies.front(), kOwedMs);
}

}  // namespace
