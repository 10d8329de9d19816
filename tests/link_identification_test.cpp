// Identification and start-up key reads against the simulated VKD752 on COM5:
// which requests go out in which order, the boxes of a wrong instrument or an
// unknown firmware (naming the maker's site only where one is set), and how
// option-driven runs end on them.
#include "link/identification.h"
#include "link_transaction_helpers.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "vkd752_identification.h"
#include "shell/app/main_window_state.h"
#include "shell/app/command_ids.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace linktest;
using vkdtest::MessageBoxWatcher;
using vkdtest::SimControl;

namespace {

// The number 5 has to agree with the Network().port set in SetUp: the tests script the simulator
// through this control connection, while the code under test talks to it over COM5.
const unsigned short kControlPort = vkdtest::SimControlPort(5);
// Captions are compared whole, so the trailing space counts. The first belongs to the information
// box shown after a supported firmware, the second to the yes/no question about an unsupported
// one.
constexpr char kInfoCaption[] = "VKD752  Конфигуратор - Общие параметры прибора ";
constexpr char kFamilyCaption[] = "VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ";
// The VKD752's name as its V02 firmware gives it: the family prefix in Cyrillic letters, as
// code page 1251 bytes in the tables and as UTF-8 in the boxes.
constexpr char kModelName[] = "\xC2\xCA\xC4" "752";
constexpr char kModelNameShown[] = "ВКД752";

// These two live outside the fixture because RecordRules is a free function. SetUp puts them back
// to 0 and true before each test; starting from true means that a later false can only have come
// from a recorded call.
int RulesCalls = 0;
bool RulesWithAccessLevel = true;
void RecordRules(bool withAccessLevel)
{
    ++RulesCalls;
    RulesWithAccessLevel = withAccessLevel;
}

// Replaces the recording host's rule handling with a count of the calls and the last argument,
// which is how the tests see whether identification got as far as applying the rules.
struct RulesHost : RecordingHost {
    void ApplyRules(bool withAccessLevel) override { RecordRules(withAccessLevel); }
};

class Identification : public LinkTest {
protected:
    // Puts the link, the record table and the simulator into one known state: a supported VKD752
    // with tdev, CALC and EdPt at 0. Tests then change just the values they are about.
    void SetUp() override
    {
        LinkTest::SetUp();
        SetIdentificationModel(&vkd752::IdentificationData);
        ResetIdentificationState();
        BindLinkHost(rulesHost_);
        RulesCalls = 0;
        RulesWithAccessLevel = true;
        Network().port = 5;
        Network().address = 1;
        CopyRecordText(WorkTable[vkd752::kAnswerDelay].value, "20");
        // The end of a run is posted as a command to the main window, so that window has to be the
        // fixture's own for ExitPosted to find the message in its queue.
        MainWindow = field_;

        // Faults and values belong to the simulator, not to this connection object, so what an
        // earlier test changed is undone here before the port is opened.
        sim_ = std::make_unique<SimControl>(kControlPort);
        sim_->Fault("clear");
        for (const char* reset : {"ver V02.0025", "tdev 0", "CALC 0", "EdPt 0"})
            sim_->Command(std::string("set ") + reset);
        sim_->Set("dev", kModelName);
        ASSERT_EQ(OpenConfiguredPort(), 1);
        // Emptying the request list last keeps anything sent during set-up out of the sequences
        // that the tests compare.
        sim_->Clear();
    }
    // The pointer is still null when set-up failed before connecting, hence the check. Clearing
    // the fault here keeps a silent parameter from reaching the next test.
    void TearDown() override
    {
        if (sim_)
            sim_->Fault("clear");
        ResetIdentificationState();
        LinkTest::TearDown();
    }

    // The requests the simulator received, as "mnemonic" or "mnemonic:index".
    std::vector<std::string> RequestedParams()
    {
        // Repeats are kept and order is preserved, so five tries of the name appear as five
        // entries "dev". A read with an index gives "dP:0", one without gives just "LBA".
        std::vector<std::string> names;
        for (const SimRequest& request : ReceivedRequests(*sim_))
            names.push_back(request.NameWithReadIndex());
        return names;
    }

    // Takes the message out of the queue, so a second call does not see the same exit again and
    // one case of a loop cannot leak into the next. The message is inspected only after
    // PeekMessageW has filled it.
    bool ExitPosted()
    {
        MSG msg;
        return PeekMessageW(&msg, field_, WM_COMMAND, WM_COMMAND, PM_REMOVE) && msg.wParam == CMD_EXIT;
    }

    std::unique_ptr<SimControl> sim_;

    // A member rather than a local of SetUp, because the link calls the host later, while the test
    // body runs.
    RulesHost rulesHost_;
};

using Names = std::vector<std::string>;

// With tdev and CALC both 0 the sequence holds neither ALt nor nOdE; the key-read test further
// down changes the values and gets both. The identity requests, dev and ver, come before any key
// read.
TEST_F(Identification, ConnectionReadsIdentityThenKeysAndShowsTheOutputKind)
{
    MessageBoxWatcher watcher;
    EXPECT_EQ(ConnectAndIdentifyDevice(), Identified);
    EXPECT_EQ(RequestedParams(), (Names{"dev", "ver", "tdev", "dP:0", "dP:1", "LBA", "EdPt", "inP2", "CALC"}));
    EXPECT_EQ(DeviceNameText, kModelName);
    EXPECT_STREQ(WorkTable[vkd752::kDeviceName].value, kModelName);
    EXPECT_EQ(FirmwareVersionText, "V02.0025");
    EXPECT_EQ(*UnsupportedFirmwareFlag, 0);
    // EdPt was answered with 0, which gives the operator level. The test that answers 1 expects
    // the user level.
    EXPECT_EQ(::Run.CurrentAccessLevel, OperatorLevel);
    EXPECT_EQ(Request.CurrentParamIndex, 1);

    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, kInfoCaption);
    EXPECT_EQ(boxes[0].text,
              std::string("Идентификатор прибора\t") + kModelNameShown +
                  "\t\t\nВерсия программы\t\tV02.0025\t\t\n\nПрибор с ключевыми выходами\n");

    // The access level joins the rules from the second connection on.
    EXPECT_EQ(RulesCalls, 1);
    EXPECT_FALSE(RulesWithAccessLevel);
    // The list of boxes above is a copy taken before this second connection, so a further box does
    // not disturb its count of one.
    ConnectAndIdentifyDevice();
    EXPECT_EQ(RulesCalls, 2);
    EXPECT_TRUE(RulesWithAccessLevel);
}

// Both failures must end the connection before the version is asked for, but they differ in the
// result: a wrong name gives WrongDevice after one request, a missing reply gives
// NoDeviceNameReply after five.
TEST_F(Identification, ConnectionStopsOnWrongInstrumentOrSilentName)
{
    {
        MessageBoxWatcher watcher;
        // Differs from the expected model in its digits, 742 against 752. The Latin prefix alone
        // would not be a reason to refuse it, as the silent runs below show.
        sim_->Set("dev", "VKD742");
        EXPECT_EQ(ConnectAndIdentifyDevice(), WrongDevice);
        EXPECT_EQ(RequestedParams(), Names{"dev"});
        const auto box = watcher.WaitForBox(0, 5s);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "VKD752  ошибка");
        EXPECT_EQ(box->text, "Подключенный прибор не соответствует выбранному типу.  ");
        // A refused instrument must leave the host's rules untouched.
        EXPECT_EQ(RulesCalls, 0);
    }
    {
        MessageBoxWatcher watcher;
        sim_->Fault("silent-param dev");
        // Clear empties the request list but leaves the fault in force; otherwise the name would
        // be answered and the retries would not show.
        sim_->Clear();
        EXPECT_EQ(ConnectAndIdentifyDevice(), NoDeviceNameReply);
        // Five copies of "dev": the name request is repeated until five have gone out, and nothing
        // follows them.
        EXPECT_EQ(RequestedParams(), Names(5, "dev"));
        // The loop does not fix how many boxes a silent line brings up or what they say; it rules
        // out the information box, which would claim an identified instrument.
        for (const auto& box : watcher.Boxes())
            EXPECT_EQ(box.caption.find("Общие параметры"), std::string::npos) << box.caption;
    }
}

// Yes continues with the full key read and leaves the flag at 1. No returns the same WrongDevice
// as a foreign name, leaves the flag at 0 and sends nothing after ver.
TEST_F(Identification, UnsupportedVersionAsksAndYesGoesOnFlagged)
{
    struct Case {
        int answer;
        int expected;
        int flag;
        Names requests;
    } cases[] = {
        {IDYES, Identified, 1, {"dev", "ver", "tdev", "dP:0", "dP:1", "LBA", "EdPt", "inP2", "CALC"}},
        {IDNO, WrongDevice, 0, {"dev", "ver"}},
    };
    sim_->Set("ver", "V02.0023");
    // The flag is put back to 0 in each pass, so the 0 expected after "no" is not spoilt by the 1
    // that "yes" left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "yes" : "no");
        sim_->Clear();
        *UnsupportedFirmwareFlag = 0;
        MessageBoxWatcher watcher;
        // The answer has to be queued before the call, since the call cannot return until the
        // question has been answered.
        watcher.QueueAnswer(c.answer);
        EXPECT_EQ(ConnectAndIdentifyDevice(), c.expected);
        EXPECT_EQ(*UnsupportedFirmwareFlag, c.flag);
        EXPECT_EQ(RequestedParams(), c.requests);
        // With the flag set the information box is left out: only the question shows.
        const auto boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, kFamilyCaption);
        EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(boxes[0].text,
                  std::string("Идентификатор прибора\t") + kModelNameShown + "\t\t\nВерсия программы\t\tV02.0023\t\t\n\n"
                  "ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором.\n"
                  "Обновите Конфигуратор, возможна некорректная работа с прибором.\n"
                  "Продолжить работу с прибором?\n");
    }
}

// The maker's site, where the settings file beside the program sets one, is named in the question.
TEST_F(Identification, UnsupportedVersionQuestionNamesTheMakersSiteSetBesideTheProgram)
{
    // The null module handle stands for the running executable, here the test program. Cutting
    // after the last separator keeps the folder: "C:\t\a.exe" becomes "C:\t\" and then
    // "C:\t\codes.ini".
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring settings = program;
    settings.resize(settings.find_last_of(L"\\/") + 1);
    settings += L"codes.ini";
    // The destructor deletes the file even when an ASSERT leaves the test early. A file left
    // behind would put the site into the question of the other tests, which expect the text
    // without it.
    struct Removed {
        std::wstring file;
        ~Removed() { DeleteFileW(file.c_str()); }
    } removed{settings};
    // The temporary stream is destroyed at the end of this statement, so the file is written out
    // and closed before identification looks for it.
    std::ofstream(settings.c_str()) << "[Maker]\r\nMakerSite=www.vkd.example\r\n";

    sim_->Set("ver", "V02.0023");
    MessageBoxWatcher watcher;
    watcher.QueueAnswer(IDNO);
    EXPECT_EQ(ConnectAndIdentifyDevice(), WrongDevice);
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The site is inserted into the second warning sentence, after "Конфигуратор"; the rest of the
    // question is the same as when no site is set.
    EXPECT_EQ(boxes[0].text,
              std::string("Идентификатор прибора\t") + kModelNameShown + "\t\t\nВерсия программы\t\tV02.0023\t\t\n\n"
              "ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором.\n"
              "Обновите Конфигуратор на сайте www.vkd.example, возможна некорректная работа с прибором.\n"
              "Продолжить работу с прибором?\n");
}

// A mismatch in the read and write runs, states 2 and 1, changes the state to 206, posts the exit
// command and returns WrongDevice. State 3 ignores both a wrong name and a wrong version, keeps
// its state and returns Identified. No case may show a box, as nobody is there to answer it.
TEST_F(Identification, SilentIdentificationEndsOnlyReadAndWriteRunsOnAMismatch)
{
    struct Case {
        const char* name;
        const char* dev;
        const char* ver;
        int exitState;
        int expected;
        int exitStateAfter;
        Names requests;
    } cases[] = {
        {"accepted in /read", kModelName, "V02.0000", 2, Identified, 2, {"dev", "ver"}},
        {"wrong version in /read", kModelName, "V02.0023", 2, WrongDevice, 206, {"dev", "ver"}},
        {"wrong instrument in /write", "VKD742", "V02.0025", 1, WrongDevice, 206, {"dev"}},
        {"wrong instrument in /silent", "VKD742", "V02.0023", 3, Identified, 3, {"dev", "ver"}},
        {"Latin name in /read", "VKD752", "V02.0000", 2, Identified, 2, {"dev", "ver"}},
        {"Latin name of another model in /read", "VKD750", "V02.0000", 2, WrongDevice, 206, {"dev"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher watcher;
        sim_->Set("dev", c.dev);
        sim_->Set("ver", c.ver);
        sim_->Clear();
        ::Run.ExitState = c.exitState;
        EXPECT_EQ(IdentifyDeviceSilently(), c.expected);
        EXPECT_EQ(::Run.ExitState, c.exitStateAfter);
        // Called for each case, also where no exit is expected, so a stray exit fails its own row
        // instead of being found by a later one.
        EXPECT_EQ(ExitPosted(), c.exitStateAfter == 206);
        EXPECT_EQ(RequestedParams(), c.requests);
        EXPECT_EQ(watcher.Count(), 0u);
    }
}

// Compares a connected start with a write run on the same instrument values. The first reads all
// the keys, including ALt and nOdE; the second stops after tdev, the last value it asks for.
TEST_F(Identification, KeyReadsFollowOutputKindAndFormulaAndSkipInWriteRuns)
{
    sim_->Set("tdev", "1");
    sim_->Set("CALC", "3");
    sim_->Set("nOdE", "4");
    sim_->Set("LBA", "30");
    sim_->Set("ALt", "2");
    sim_->Set("EdPt", "1");
    // The RTS hold is derived from the answer delay and is not a copy of it: a delay of "80" gives
    // 50, and "0" gives 1.
    struct Case {
        const char* name;
        int exitState;
        const char* answerDelay;
        int rtsHold;
        Names requests;
    } cases[] = {
        {"connected start", 0, "80", 50,
         {"dev", "ver", "tdev", "dP:0", "dP:1", "LBA", "ALt", "EdPt", "inP2", "CALC", "nOdE"}},
        {"/write run", 1, "0", 1, {"dev", "ver", "tdev"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->Clear();
        ::Run.ExitState = c.exitState;
        CopyRecordText(WorkTable[vkd752::kAnswerDelay].value, c.answerDelay);
        EXPECT_EQ(ReadDeviceKeySettings(), 0);
        EXPECT_EQ(RtsHoldDelay, c.rtsHold);
        EXPECT_EQ(RequestedParams(), c.requests);
        // These checks hold in both rows because a write run still reads tdev. Kind 1 switches the
        // two output parameters to Float24; kind 0 makes the error output a Byte, as the fallback
        // test shows.
        EXPECT_EQ(KeyParamCache[vkd752::kOutputKind], 1);
        EXPECT_EQ(ParamInfoTable[vkd752::kErrorOutput].format, ValueFormat::Float24);
        EXPECT_EQ(ParamInfoTable[vkd752::kStopOutput].format, ValueFormat::Float24);
    }
    // Values of the full read (the /write run read nothing beyond tdev).
    EXPECT_EQ(KeyParamCache[vkd752::kGraphPointCount], 4);
    EXPECT_EQ(KeyParamCache[vkd752::kLoopBreakTime], 30);
    EXPECT_EQ(KeyParamCache[vkd752::kComparatorLogic], 2);
    EXPECT_EQ(KeyParamCache[vkd752::kFormula], 3);
    EXPECT_EQ(::Run.CurrentAccessLevel, UserLevel);
    // Having been read does not by itself mark a row: the loop break time was read too and keeps
    // the plain colour, while the formula gets the read colour.
    EXPECT_EQ(ParamInfoTable[vkd752::kLoopBreakTime].valueColour, PlainColour);
    EXPECT_EQ(ParamInfoTable[vkd752::kFormula].valueColour, ReadColour);
}

// The table text and the format start out as those of kind 1, so the "0" and Byte expected at the
// end can only come from the fallback.
TEST_F(Identification, UnreadableOutputKindFallsBackToKeyOutputs)
{
    MessageBoxWatcher watcher;
    CopyRecordText(WorkTable[vkd752::kOutputKind].value, "1");
    ParamInfoTable[vkd752::kErrorOutput].format = ValueFormat::Float24;
    sim_->Fault("silent-param tdev");
    ::Run.ExitState = 1;  // identity and output kind only
    EXPECT_EQ(ReadDeviceKeySettings(), 0);
    EXPECT_STREQ(WorkTable[vkd752::kOutputKind].value, "0");
    EXPECT_EQ(KeyParamCache[vkd752::kOutputKind], 0);
    EXPECT_EQ(ParamInfoTable[vkd752::kErrorOutput].format, ValueFormat::Byte);
    // The failure is visible at this level, whereas ReadDeviceKeySettings above returned 0: for
    // the start-up read an unanswered output kind is no reason to stop.
    EXPECT_EQ(ReadOutputKindAndDecimalPoints(), OutputKindNotRead);
}

TEST_F(Identification, ApplyCommandIsAWriteWithoutData)
{
    EXPECT_EQ(SendApplyCommand(), 0);
    EXPECT_EQ(RequestedParams(), Names{"APLY"});
    // Looks at the simulator's own value beside the request list, to see the command carried out
    // and not merely received.
    EXPECT_EQ(sim_->Get("APLY"), "1");
}

// Every model takes the family prefix of its name in either alphabet, and no other model's name.
TEST_F(Identification, EveryModelTakesItsNameWithTheFamilyPrefixInEitherAlphabet)
{
    // Six models against six reported names in two alphabets make 72 reads. Twelve of them are
    // accepted, two for each model.
    const char* const models[] = {"740", "741", "742", "640", "750", "752"};
    for (const char* model : models) {
        // A copy with just the name exchanged; the firmware check stays that of the VKD752, whose
        // version V02.0025 from SetUp it accepts.
        IdentificationModel identification = vkd752::IdentificationData;
        // The prefix stays in a literal of its own: written together with 752, the last escape
        // would take the digits as further hex digits.
        const std::string own = std::string("\xC2\xCA\xC4") + model;
        identification.modelName = own.c_str();
        SetIdentificationModel(&identification);
        for (const char* reported : models)
            for (const char* prefix : {"\xC2\xCA\xC4", "VKD"}) {
                const std::string dev = std::string(prefix) + reported;
                SCOPED_TRACE(std::string(model) + " reads " + dev);
                sim_->Set("dev", dev);
                sim_->Clear();
                ::Run.ExitState = 2;  // a "/read" run: a name that is not the model's ends it
                IdentifyDeviceSilently();
                // Acceptance depends on the digits alone, not on the alphabet. The version request
                // serves as the sign of it, since a refused name ends the run after dev.
                const bool accepted = std::string(reported) == model;
                EXPECT_EQ(RequestedParams(), accepted ? (Names{"dev", "ver"}) : Names{"dev"});
                ExitPosted();  // a refused run posts its end
            }
    }
    // The model set in the loop was built from locals of one pass, so the static data is put back
    // before anything else identifies an instrument.
    SetIdentificationModel(&vkd752::IdentificationData);
}

}  // namespace
