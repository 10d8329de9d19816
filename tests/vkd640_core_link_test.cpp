// The VKD640's and VKD750's link and identification against a simulated VKD640 on COM20 and a
// simulated VKD750 on COM21 (address 1, 8-bit): the writes refused before sending, the replies
// and error replies, and the start-up reads with their defaults.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/device_errors.h"
#include "link/frame_codec.h"
#include "link/identification.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "shell/transfer/transfer_display.h"
#include "link/transaction_state.h"
#include "recording_link_host.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd640_identification.h"
#include "vkd640_link_model.h"
#include "vkd640_records.h"
#include "shell/transfer/box_owner.h"

namespace {

using vkdtest::SimControl;
using vkdtest::WideToUtf8;
using Names = std::vector<std::string>;

using vkdtest::Box;
using RecordingHost = vkdtest::RecordingLinkHost;

// Fixture that gives each test a freshly opened link to the simulated VKD640 on COM20. The link's
// state is global to the process and the simulator keeps its settings between tests, so both are
// set to known values before the port opens. A test can call Use again to go on with the VKD750 on
// COM21; host_, with whatever it has recorded, and field_ stay the same across that switch.
class Vkd640Link : public ::testing::Test {
 protected:
  void SetUp() override { Use(vkd640::UseLinkModel, vkd640::IdentificationData, 20, "640"); }

  // Ends the link in use, installs the given model and identification, resets the simulator behind
  // the port and opens the port. The order matters: the old link is taken down while sim_ still
  // points at the old simulator, so that one's faults are cleared, and the network settings are
  // filled in before OpenConfiguredPort. Called from SetUp, a failed open keeps the test body from
  // running.
  void Use(void (*useLinkModel)(), const IdentificationModel& identification, int com, const char* number) {
    TearDownLink();
    useLinkModel();
    ResetLinkState();
    ResetTransactionState();
    SetIdentificationModel(&identification);
    ResetIdentificationState();
    BindLinkHost(host_);
    PortConverterMode = 1;
    Win9xPlatform = 0;
    // The program's own copies start in agreement with the dP 1 and rSdL 20 given to the simulator
    // below.
    CopyRecordText(WorkTable[vkd640::kDecimalPoint].value, "1");
    CopyRecordText(WorkTable[vkd640::kAnswerDelay].value, "20");
    // Created once and kept through a second Use. The window has no WS_VISIBLE, so nothing appears
    // on screen, yet its text can be set and read.
    if (!field_)
      field_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    sim_ = std::make_unique<SimControl>(vkdtest::SimControlPort(com));
    sim_->Fault("clear");
    // Settings that tests change, such as toU2, CntL, LBA, EdPt, PV and ver, would otherwise carry
    // over into the next test.
    for (const char* reset : {"ver V02.0023", "toU1 0", "toU2 0", "dP 1", "EdPt 0", "CntL 0", "LBA 0", "rSdL 20",
                              "PV 25.0", "LuPV 25.0"})
      sim_->Command(std::string("set ") + reset);
    sim_->Set("dev", std::string("\xC2\xCA\xC4") + number);
    // Has to follow the loop above, which has just set V02.0023.
    if (std::string(number) == "750") sim_->Set("ver", "V02.0022");
    NetworkSettings& net = Network();
    net.port = com;
    net.baudRate = 115200;
    net.converter = AutoConverter;
    net.addressLength = Address8Bit;
    net.address = 1;
    ASSERT_EQ(OpenConfiguredPort(), 1);
  }

  // Runs at the start of Use as well as at the end of a test, so both guards are needed: on the
  // first call sim_ is still null. Clearing the faults here keeps a silent or failing parameter
  // from reaching the next user of the simulator.
  void TearDownLink() {
    if (sim_) sim_->Fault("clear");
    if (ComPortHandle) CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
    PortClosed = 1;
  }

  void TearDown() override {
    TearDownLink();
    ::Run.ExitState = 0;
    BindLinkHost(plainHost_);
    ResetIdentificationState();
    DestroyWindow(field_);
  }

  // Carries out one transfer of the record's value; a write sends the text standing in WorkTable.
  // The simulator's log is cleared first, so RequestedParams afterwards lists this transfer alone.
  // Without a control the outcome is not applied to any window, but the record's colour and status
  // are still updated, as the refusal and error reply tests rely on.
  TransferOutcome Transfer(int record, int kind = ReadOperation, HWND control = nullptr) {
    sim_->Clear();
    const TransferOutcome outcome = TransferValueOver(nullptr, {record, vkd640::kNoIndexTag, kind, control != nullptr});
    if (control) ApplyTransferOutcome(control, outcome);
    return outcome;
  }

  // Names in the order the simulator received them since its log was last cleared, which a test
  // calling the link functions directly must do itself.
  Names RequestedParams() {
    Names names;
    for (const SimRequest& request : ReceivedRequests(*sim_)) names.push_back(request.NameWithReadIndex());
    return names;
  }

  std::string FieldText() {
    wchar_t text[64] = {};
    GetWindowTextW(field_, text, 64);
    return WideToUtf8(text);
  }

  // Collects the errors, explanations and boxes the link reports, and supplies the answers to its
  // questions. The lists grow until a test clears them.
  RecordingHost host_;
  LinkHost plainHost_;
  std::unique_ptr<SimControl> sim_;
  HWND field_ = nullptr;
};

// Limits and the decimal test refuse a write before anything is sent; the limits are inclusive.
TEST_F(Vkd640Link, WritesOutsideTheirLimitsLeaveNothingOnTheLine) {
  struct Case {
    const char* what;
    int record;
    const char* dp;
    const char* value;
    int result;
  };
  // Neighbouring values show where a limit lies: for i, 3999 goes out and 3999.5 is refused. The
  // three 12.5 rows separate the decimal test from the limits: with dP 0 it stops SP but not o,
  // and with dP 1 the same SP passes. The order of the rows is also the order of the messages
  // expected below.
  const Case cases[] = {
      {"i at its limit", vkd640::kIntegral, "1", "3999", LinkAccepted},
      {"i above it", vkd640::kIntegral, "1", "3999.5", RefusedOutOfRange},
      {"d above it", vkd640::kDerivative, "1", "4000", RefusedOutOfRange},
      {"oL-H at its limit", vkd640::kPowerHigh, "1", "100", LinkAccepted},
      {"orL above 100", vkd640::kPowerRate, "1", "100.5", RefusedOutOfRange},
      {"mvEr above 100", vkd640::kErrorOutput, "1", "101", RefusedOutOfRange},
      {"mvSt above 100", vkd640::kStopOutput, "1", "100.1", RefusedOutOfRange},
      {"o with dP 0 keeps its decimals", vkd640::kOutputPower, "0", "12.5", LinkAccepted},
      {"SP with dP 0 must be whole", vkd640::kSP, "0", "12.5", RefusedFraction},
      {"SP with dP 1", vkd640::kSP, "1", "12.5", LinkAccepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyRecordText(WorkTable[vkd640::kDecimalPoint].value, c.dp);
    CopyRecordText(WorkTable[c.record].value, c.value);
    // SP and i occur more than once, so a colour left by an earlier row must not count for this
    // one.
    ParamInfoTable[c.record].valueColour = PlainColour;
    EXPECT_EQ(Transfer(c.record, WriteOperation).result, c.result);
    // An accepted write is a single request: the value is not read back within the transfer.
    EXPECT_EQ(RequestedParams().size(), c.result == LinkAccepted ? 1u : 0u);
    if (c.result != LinkAccepted) {
      EXPECT_EQ(ParamInfoTable[c.record].valueColour, ErrorColour);
    }
  }
  // The list is not cleared inside the loop, so it holds one message for each of the six refused
  // rows, and the accepted rows add none.
  EXPECT_EQ(host_.errors, (Names{
                              "Значение параметра выходит за допустимый диапазон.   Параметр - i    ",
                              "Значение параметра выходит за допустимый диапазон.   Параметр - d    ",
                              "Значение параметра выходит за допустимый диапазон.   Параметр - orL  ",
                              "Значение параметра выходит за допустимый диапазон.   Параметр - mvEr ",
                              "Значение параметра выходит за допустимый диапазон.   Параметр - mvSt ",
                              "Значение параметра должно быть целочисленным.   Параметр - SP   ",
                          }));
}

// PV marks a reading the instrument could not make; LuPV has no such marks.
TEST_F(Vkd640Link, OnlyPvShowsTheInvalidReadingTexts) {
  sim_->Set("PV", "sentinel:F0");
  // The transfer itself succeeds; the failed reading shows in the text and the colour, not in the
  // result.
  EXPECT_EQ(Transfer(vkd640::kPV, ReadOperation, field_).result, LinkAccepted);
  EXPECT_EQ(FieldText(), "ош. вычисл.");
  EXPECT_EQ(ParamInfoTable[vkd640::kPV].valueColour, ErrorColour);

  // The same byte in LuPV is a number, shown as such.
  sim_->Set("LuPV", "sentinel:F0");
  // Empties the field so that PV's text cannot be mistaken for LuPV's.
  SetWindowTextW(field_, L"");
  EXPECT_EQ(Transfer(vkd640::kLuPV, ReadOperation, field_).result, LinkAccepted);
  EXPECT_NE(FieldText(), "ош. вычисл.");
  EXPECT_NE(ParamInfoTable[vkd640::kLuPV].valueColour, ErrorColour);
}

// Error replies: the VKD640's texts, its own box for a refused combination, 203 in magenta; the
// VKD750 knows no 203.
TEST_F(Vkd640Link, ErrorRepliesAreNamedAndExplained) {
  // The record and simName must mean the same parameter: the first selects what the program reads,
  // the second what the simulator answers with the error.
  struct Case {
    int code;
    int record;
    const char* simName;
    const char* message;
    const char* explanation;
  };
  const Case cases[] = {
      {65, vkd640::kSP, "SP", "__LOCKSEG Выполняется другая задача (Сегмент COMMON занят).   Параметр - SP   ", ""},
      {71, vkd640::kAutotune, "At",
       "Недопустимое сочетание значений параметров (Редактирование заблокировано).   Параметр - At   ",
       "VKD640 редактирование параметра At недоступно "},
      {71, vkd640::kRunStop, "r-S",
       "Недопустимое сочетание значений параметров (Редактирование заблокировано).   Параметр - r-S  ",
       "VKD640 редактирование параметра r-S недоступно "},
      {203, vkd640::kSP, "SP", "Считанное значение не соответствует записываемому.   Параметр - SP   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host_.errors.clear();
    host_.explanations.clear();
    ParamInfoTable[c.record].valueColour = PlainColour;
    sim_->Fault("clear");
    sim_->Fault("error " + std::to_string(c.code) + " " + c.simName + " 1");
    // The instrument's code comes back unchanged as the result, and is stored as the status of the
    // record's value side below.
    EXPECT_EQ(Transfer(c.record).result, c.code);
    ASSERT_EQ(host_.errors.size(), 1u);
    EXPECT_EQ(host_.errors[0], c.message);
    // An error without an explanation of its own still records an entry, an empty one, so the two
    // lists run in step here.
    EXPECT_EQ(host_.explanations[0], c.explanation);
    EXPECT_EQ(ParamStatusTable[c.record][ValueSide], c.code);
  }
  // The last case is 203 on SP, and the loop made SP plain before it, so it is the 203 reply that
  // set this colour.
  EXPECT_EQ(ParamInfoTable[vkd640::kSP].valueColour, ErrorColour);

  // Switches instrument in the middle of the test. The recorded messages of the VKD640 are still
  // in host_ and have to be cleared.
  Use(vkd640::UseVkd750LinkModel, vkd640::Vkd750IdentificationData, 21, "750");
  host_.errors.clear();
  host_.explanations.clear();
  sim_->Fault("error 203 SP 1");
  EXPECT_EQ(Transfer(vkd640::kSP, ReadOperation, field_).result, 203);
  // A code without a text in the model is shown in hexadecimal: 203 is 0xCB.
  EXPECT_EQ(host_.errors, Names{"ошибка 0xCB  Параметр - SP   "});
  sim_->Fault("clear");
  sim_->Fault("error 71 CntL 1");
  EXPECT_EQ(Transfer(vkd640::kControlMode).result, 71);
  EXPECT_EQ(host_.explanations.back(), "VKD750 редактирование параметра CntL недоступно ");
}

// What a connected start reads, in order, and what a "/silent" run leaves out.
TEST_F(Vkd640Link, StartUpReadsTheKeySettingsInOrder) {
  sim_->Clear();
  EXPECT_EQ(ReadDeviceKeySettings(), KeysRead);
  // The simulator logs the requests as they arrive, so this checks the order as well as the set.
  // The shorter read below asks for CntL before dP, the other way round from here.
  EXPECT_EQ(RequestedParams(), (Names{"dev", "ver", "toU1", "toU2", "dP", "Ev-1", "ALt", "CntL", "LBA", "EdPt"}));
  sim_->Clear();
  EXPECT_EQ(ReadOutputKindAndDecimalPoints(), KeysRead);
  EXPECT_EQ(RequestedParams(), (Names{"toU1", "toU2", "CntL", "dP"}));

  ::Run.ExitState = 3;  // "/silent"
  // With the exit state at 3 both functions stop asking after toU2. TearDown puts the state back
  // to 0 for the next test.
  sim_->Clear();
  ReadDeviceKeySettings();
  EXPECT_EQ(RequestedParams(), (Names{"dev", "ver", "toU1", "toU2"}));
  sim_->Clear();
  EXPECT_EQ(ReadOutputKindAndDecimalPoints(), KeysRead);
  EXPECT_EQ(RequestedParams(), (Names{"toU1", "toU2"}));
}

// The two reads treat a missing answer differently. ReadDeviceKeySettings puts in a default and
// carries on, while ReadOutputKindAndDecimalPoints returns a number that tells which parameter
// stayed silent.
TEST_F(Vkd640Link, StartUpReadsFillDefaultsOrEndAtTheFirstMissingAnswer) {
  sim_->Set("toU2", "1");
  sim_->Set("CntL", "1");
  sim_->Set("LBA", "250");
  sim_->Fault("silent-param toU2");
  // Both the instrument and the program's copy hold 1, so the 0 found afterwards can come only
  // from the default.
  CopyRecordText(WorkTable[vkd640::kOutput2Kind].value, "1");
  EXPECT_EQ(ReadDeviceKeySettings(), KeysRead);
  EXPECT_STREQ(WorkTable[vkd640::kOutput2Kind].value, "0");
  EXPECT_EQ(KeyParamCache[vkd640::kOutput2Kind], 0);
  // These are read after the silent toU2, which shows that the run went on.
  EXPECT_EQ(KeyParamCache[vkd640::kControlMode], 1);
  EXPECT_EQ(KeyParamCache[vkd640::kLoopBreakTime], 250);

  struct Case {
    const char* silent;
    int result;
  };
  // The numbers do not follow the reading order: CntL is asked before dP but gives 8, and dP gives
  // 7.
  for (const Case& c : {Case{"toU1", 5}, Case{"toU2", 6}, Case{"CntL", 8}, Case{"dP", 7}}) {
    SCOPED_TRACE(c.silent);
    // A parameter still silent from the round before would end the read too early: with toU1 left
    // silent, the dP case would return 5 instead of 7.
    sim_->Fault("clear");
    sim_->Fault(std::string("silent-param ") + c.silent);
    EXPECT_EQ(ReadOutputKindAndDecimalPoints(), c.result);
  }
}

// The answer delay sets how long RTS is held, kept within 1..50 ms; the protection switch the
// access level, when it is 0 or 1.
TEST_F(Vkd640Link, AnswerDelayAndProtectionTakeEffect) {
  struct Case {
    const char* answerDelay;
    int rtsHold;
    const char* protection;
    int before, level;
  };
  // The delays 0 and 75 are brought to the nearest bound, 1 and 50, while 20 passes as it is. In
  // the first two rows the level before differs from the one expected, so a change must take
  // place; protection 2 has to leave the factory level alone.
  const Case cases[] = {
      {"0", 1, "0", UserLevel, OperatorLevel},
      {"75", 50, "1", OperatorLevel, UserLevel},
      {"20", 20, "2", FactoryLevel, FactoryLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerDelay);
    // The delay is set in WorkTable because the start-up reads do not ask for rSdL; the protection
    // is set in the simulator because EdPt is among them.
    CopyRecordText(WorkTable[vkd640::kAnswerDelay].value, c.answerDelay);
    sim_->Set("EdPt", c.protection);
    ::Run.CurrentAccessLevel = c.before;
    ReadDeviceKeySettings();
    EXPECT_EQ(RtsHoldDelay, c.rtsHold);
    EXPECT_EQ(::Run.CurrentAccessLevel, c.level);
  }
}

// "Проверить связь": another instrument is told and its version not asked; an unknown firmware
// is asked about, and accepted it still reads the key settings.
TEST_F(Vkd640Link, CheckConnectionKnowsItsInstrumentAndFirmware) {
  // The literal is split because a hexadecimal escape takes in all the hex digits that follow it,
  // so the 7, 5 and 0 would become part of the last byte.
  sim_->Set("dev", "\xC2\xCA\xC4" "750");
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), WrongDevice);
  EXPECT_EQ(RequestedParams(), Names{"dev"});
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "VKD640  ошибка");
  EXPECT_EQ(host_.boxes[0].text, "Подключенный прибор не соответствует выбранному типу.  ");

  sim_->Set("dev", "\xC2\xCA\xC4" "640");
  sim_->Set("ver", "V02.0024");
  host_.boxes.clear();
  host_.answers = {IDYES};
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), Identified);
  EXPECT_EQ(*UnsupportedFirmwareFlag, 1);
  ASSERT_EQ(host_.boxes.size(), 1u);  // the question, no information box
  EXPECT_EQ(host_.boxes[0].caption, "VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ");
  // The name and version are asked once; the key settings follow without a second round of them.
  EXPECT_EQ(RequestedParams(), (Names{"dev", "ver", "toU1", "toU2", "dP", "Ev-1", "ALt", "CntL", "LBA", "EdPt"}));

  // A known version after an accepted unknown one: the flag has to return to 0, and the single box
  // is now the information box.
  sim_->Set("ver", "V02.D016");
  host_.boxes.clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), Identified);
  EXPECT_EQ(*UnsupportedFirmwareFlag, 0);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "VKD640  Конфигуратор - Общие параметры прибора ");
  EXPECT_EQ(host_.boxes[0].text, "Идентификатор прибора\tВКД640\t\t\nВерсия программы\t\tV02.D016\t\t\n\n");
}

// The VKD750 knows its own name and firmware list.
TEST_F(Vkd640Link, TheVkd750AcceptsItsOwnFirmware) {
  Use(vkd640::UseVkd750LinkModel, vkd640::Vkd750IdentificationData, 21, "750");
  struct Case {
    const char* version;
    bool accepted;
  };
  // V02.D016, which the VKD640 accepts in the test above, is unknown to the VKD750.
  for (const Case& c : {Case{"V02.D022", true}, Case{"V02.0023", true}, Case{"V02.D016", false}}) {
    SCOPED_TRACE(c.version);
    sim_->Set("ver", c.version);
    host_.boxes.clear();
    // Used up only when the firmware is unknown and the question is put; declining it then gives
    // WrongDevice.
    host_.answers = {IDNO};
    EXPECT_EQ(ConnectAndIdentifyDevice(), c.accepted ? Identified : WrongDevice);
    // Either way there is one box, the information or the question, and the caption tells which.
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].caption, c.accepted ? "VKD750  Конфигуратор - Общие параметры прибора "
                                                 : "VKD750, VKD7xx  Конфигуратор - Общие параметры прибора ");
  }
}

}  // namespace
