// The VKD742's link against simulated VKD742s: base address 20 with 8-bit addresses on COM11,
// base address 2046 with 11-bit addresses on COM12. What each request puts on the line, how
// replies and error replies are taken and named, and "Проверить связь".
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
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "shell/transfer/transfer_display.h"
#include "link/transaction_state.h"
#include "recording_link_host.h"
#include "sim_control.h"
#include "sim_requests.h"
#include "utf8.h"
#include "vkd742_identification.h"
#include "vkd742_link_model.h"
#include "vkd742_records.h"
#include "shell/transfer/box_owner.h"
#include "shell/pages/value_fields.h"

namespace {

using vkdtest::SimControl;
using vkdtest::WideToUtf8;

const unsigned short kEightBitSim = vkdtest::SimControlPort(11);
const unsigned short kElevenBitSim = vkdtest::SimControlPort(12);

using vkdtest::Box;
using RecordingHost = vkdtest::RecordingLinkHost;

class Vkd742Link : public ::testing::Test {
 protected:
  void SetUp() override {
    vkd742::UseLinkModel();
    ResetLinkState();
    ResetTransactionState();
    SetIdentificationModel(&vkd742::IdentificationData);
    ResetIdentificationState();
    BindLinkHost(host_);
    ComPortHandle = nullptr;
    PortClosed = 1;
    PortConverterMode = 1;
    Win9xPlatform = 0;
    CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, "1");
    CopyRecordText(WorkTable[vkd742::kDecimalPoint2].value, "1");
    CopyRecordText(WorkTable[vkd742::kAnswerDelay].value, "20");
    field_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    UseEightBitSim();
  }

  void TearDown() override {
    for (auto* sim : {eight_.get(), eleven_.get()})
      if (sim) sim->Fault("clear");
    if (ComPortHandle) CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
    BindLinkHost(plainHost_);
    ResetIdentificationState();
    DestroyWindow(field_);
  }

  // The instrument at base address 20, 8-bit addresses.
  void UseEightBitSim() {
    if (!eight_) eight_ = std::make_unique<SimControl>(kEightBitSim);
    Reset(*eight_);
    OpenLink(11, Address8Bit, 20);
    sim_ = eight_.get();
  }

  // The instrument at base address 2046, 11-bit addresses.
  void UseElevenBitSim() {
    if (!eleven_) eleven_ = std::make_unique<SimControl>(kElevenBitSim);
    Reset(*eleven_);
    OpenLink(12, Address11Bit, 2046);
    sim_ = eleven_.get();
  }

  static void Reset(SimControl& sim) {
    sim.Fault("clear");
    for (const char* reset : {"ver V02.0020", "toU:0 1", "toU:1 1", "dP:0 1", "dP:1 1", "EdPt 0",
                              "PV:0 25.0", "PV:1 25.0", "LuPV:0 25.0", "r.oUt:0 0.0", "r.oUt:1 0.0", "SP:1 30.0"})
      sim.Command(std::string("set ") + reset);
    sim.Set("dev", "\xC2\xCA\xC4" "742");
  }

  void OpenLink(int port, int addressLength, int address) {
    if (ComPortHandle) CloseComPort(ComPortHandle);
    ComPortHandle = nullptr;
    NetworkSettings& net = Network();
    net.port = port;
    net.baudRate = 115200;
    net.converter = AutoConverter;
    net.addressLength = addressLength;
    net.address = address;
    ASSERT_EQ(OpenConfiguredPort(), 1);
  }

  TransferOutcome Transfer(int record, uint16_t tag, int kind = ReadOperation, HWND control = nullptr) {
    sim_->Clear();
    const TransferOutcome outcome = TransferValueOver(nullptr, {record, tag, kind, control != nullptr});
    if (control) ApplyTransferOutcome(control, outcome);
    return outcome;
  }

  std::vector<SimRequest> Requests() { return ReceivedRequests(*sim_); }

  std::vector<std::string> RequestedParams() {
    std::vector<std::string> names;
    for (const SimRequest& request : Requests()) names.push_back(request.NameWithReadIndex());
    return names;
  }

  std::string FieldText() {
    wchar_t text[64] = {};
    GetWindowTextW(field_, text, 64);
    return WideToUtf8(text);
  }

  RecordingHost host_;
  LinkHost plainHost_;
  std::unique_ptr<SimControl> eight_, eleven_;
  SimControl* sim_ = nullptr;
  HWND field_ = nullptr;
};

// Every request goes to its channel: the own address or the next one, or index 0 / 1.
TEST_F(Vkd742Link, EachRequestGoesToItsChannel) {
  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* name;
    bool elevenBit;
    int record;
    uint16_t tag;
    int kind;
    const char* value;  // written text
    uint8_t address, flags;
    Bytes data;         // data bytes of the frame
  };
  const Case cases[] = {
      {"PV1: own address", false, 1, 3, ReadOperation, nullptr, 20, 0x10, {}},
      {"PV2: base + 1", false, 102, 4, ReadOperation, nullptr, 21, 0x10, {}},
      {"LuPV2: base + 1", false, 103, 4, ReadOperation, nullptr, 21, 0x10, {}},
      {"SP1: index 0", false, 3, 0, ReadOperation, nullptr, 20, 0x12, {0, 0}},
      {"SP2: index 1", false, 104, 1, ReadOperation, nullptr, 20, 0x12, {0, 1}},
      {"dP2 write: value, then index 1", false, 107, 1, WriteOperation, "2", 20, 0x03, {2, 0, 1}},
      {"r-L2 write: base + 1, no index", false, 156, 4, WriteOperation, "0", 21, 0x01, {0}},
      {"Addr: common, no index", false, 30, 3, ReadOperation, nullptr, 20, 0x10, {}},
      {"PV2, 11-bit: 2047", true, 102, 4, ReadOperation, nullptr, 0xFF, 0xF0, {}},
      {"SP2, 11-bit: 2046, index 1", true, 104, 1, ReadOperation, nullptr, 0xFF, 0xD2, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.elevenBit) UseElevenBitSim();
    if (c.value) CopyRecordText(WorkTable[c.record].value, c.value);
    const TransferOutcome transfer = Transfer(c.record, c.tag, c.kind);
    EXPECT_EQ(transfer.frame, FrameBuilt);
    EXPECT_EQ(transfer.result, LinkAccepted);  // the instrument answered at that address
    const std::vector<SimRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Bytes& frame = requests[0].bytes;
    ASSERT_EQ(frame.size(), 6 + c.data.size());
    EXPECT_EQ(frame[0], c.address);
    EXPECT_EQ(frame[1], c.flags);
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.end() - 2), c.data);
  }
}

// Base + 1 must exist: the second channel of an instrument at the last address is not asked
// at address 0 (8-bit) or anywhere else; its first channel still is.
TEST_F(Vkd742Link, SecondChannelOfTheLastAddressIsRefusedUnsent) {
  struct Case {
    int addressLength, address;
    uint16_t tag;
    int frame;
  };
  const Case cases[] = {
      {Address8Bit, 255, 4, FrameAddressOutOfRange},
      {Address11Bit, 2047, 4, FrameAddressOutOfRange},
      {Address8Bit, 254, 4, FrameBuilt},
      {Address8Bit, 255, 3, FrameBuilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Network().addressLength = c.addressLength;
    Network().address = c.address;
    Request.ChannelTag = c.tag;
    Request.CurrentParamIndex = Request.NameParamIndex = vkd742::kPV;
    Request.RequestFormat = ValueFormat::Float24;
    EXPECT_EQ(BuildRequestFrame(vkd742::kPV, ReadOperation), c.frame);
  }
  Network().addressLength = Address8Bit;
  Network().address = 255;
  const TransferOutcome refused = Transfer(vkd742::kPV2, 4);
  EXPECT_EQ(refused.frame, FrameAddressOutOfRange);
  EXPECT_TRUE(Requests().empty());
}

// Error replies name the parameter with its channel digit; common parameters have none.
TEST_F(Vkd742Link, ErrorRepliesAreNamedWithTheirChannel) {
  struct Case {
    int code;
    int record;
    uint16_t tag;
    const char* simName;
    const char* message;
  };
  const Case cases[] = {
      {51, 104, 1, "SP", "EACC Редактирование параметра запрещено.   Параметр - SP2 "},
      {51, 30, 3, "Addr", "EACC Редактирование параметра запрещено.   Параметр - Addr "},
      {51, 44, 3, "dev", "EACC Редактирование параметра запрещено.   Параметр - dev1 "},
      {2, 6, 0, "dP", "PDOT Задано положение точки, превышающее 3.   Параметр - dP1 "},
      {7, 41, 3, "EdPt", "EOWNER Несанкционированная попытка редактирования атрибутов.   Параметр - EdPt "},
      {40, 102, 4, "PV", "EDESC Не найден дескриптор.   Параметр - PV2 "},
      {60, 105, 1, "in.t", "LEVGRATT4 Запрещающий групповой атрибут находится на уровне 4.   Параметр - in.t2 "},
      {65, 1, 3, "PV", "__LOCKSEG Выполняется другая задача (Сегмент COMMON занят).   Параметр - PV1 "},
      {71, 126, 1, "dAC",
       "Недопустимое сочетание значений параметров (Редактирование заблокировано).   Параметр - dAC2 "},
      {72, 52, 3, "rSdL", "Ошибка при чтении EEPROM.   Параметр - rSdL "},
      {100, 157, 4, "r.oUt", "ошибка 0x64  Параметр - r.oUt2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host_.errors.clear();
    sim_->Fault("clear");
    sim_->Fault("error " + std::to_string(c.code) + " " + c.simName + " 1");
    EXPECT_EQ(Transfer(c.record, c.tag).result, c.code);
    ASSERT_EQ(host_.errors.size(), 1u);
    EXPECT_EQ(host_.errors[0], c.message);
    EXPECT_EQ(ParamStatusTable[c.record][ValueSide], c.code);
    EXPECT_EQ(ParamInfoTable[c.record].valueColour, ErrorColour);
  }
}

// The program's own checks speak the same way: a reply from the wrong address, a bad
// checksum, a fraction for a channel whose decimal point is 0 (refused unsent).
TEST_F(Vkd742Link, ProgramChecksAreNamedWithTheirChannel) {
  sim_->Fault("addr 1");
  EXPECT_EQ(Transfer(vkd742::kPV2, 4).result, ReplyAddressError);
  sim_->Fault("crc 1");
  EXPECT_EQ(Transfer(vkd742::kSP, 0).result, ReplyCrcError);
  CopyRecordText(WorkTable[vkd742::kDecimalPoint].value, "0");
  CopyRecordText(WorkTable[16].value, "12.5");  // SL.L of channel 1
  EXPECT_EQ(Transfer(16, 0, WriteOperation).result, RefusedFraction);
  EXPECT_TRUE(Requests().empty());
  CopyRecordText(WorkTable[vkd742::kSlope].value, "1.5");  // KU takes fractions whatever dP says
  EXPECT_EQ(Transfer(vkd742::kSlope, 0, WriteOperation).result, LinkAccepted);

  EXPECT_EQ(host_.errors, (std::vector<std::string>{
                              "Addr Ошибка адреса в ответе от прибора.   Параметр - PV2 ",
                              "CRC Ошибка контрольной суммы.   Параметр - SP1 ",
                              "Значение параметра должно быть целочисленным.   Параметр - SL.L1 ",
                          }));
}

// A channel under remote control keeps its DAC following the instrument: writing dAC 0 is
// turned into a read of dAC, with a box that says why.
TEST_F(Vkd742Link, DacWriteUnderRemoteControlBecomesARead) {
  sim_->Set("dAC:1", "1");
  CopyRecordText(WorkTable[vkd742::kRemoteControl2].value, "1");
  CopyRecordText(WorkTable[vkd742::kDacMode2].value, "0");
  EXPECT_EQ(Transfer(vkd742::kDacMode2, 1, WriteOperation).result, LinkAccepted);
  EXPECT_EQ(RequestedParams(), std::vector<std::string>{"dAC:1"});
  EXPECT_STREQ(WorkTable[vkd742::kDacMode2].value, "1");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "VKD742 редактирование параметра dAC2 недоступно ");
  EXPECT_EQ(host_.boxes[0].text.rfind("Для изменения значения параметра dAC2 необходимо сначала", 0), 0u);

  // Under the instrument's own control, or writing 1, the write goes out.
  CopyRecordText(WorkTable[vkd742::kRemoteControl2].value, "0");
  CopyRecordText(WorkTable[vkd742::kDacMode2].value, "0");
  EXPECT_EQ(Transfer(vkd742::kDacMode2, 1, WriteOperation).result, LinkAccepted);
  const std::vector<SimRequest> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].read);
  EXPECT_EQ(sim_->Get("dAC:1"), "0");
  EXPECT_EQ(host_.boxes.size(), 1u);
}

// The first byte of a measured value or a remote output may say why there is no number.
TEST_F(Vkd742Link, SpecialFirstBytesShowTheirTexts) {
  struct Case {
    const char* simParam;
    const char* sentinel;
    int record;
    uint16_t tag;
    const char* text;
  };
  const Case cases[] = {
      {"PV:0", "FD", 1, 3, "ош. на входе"},   {"PV:1", "FE", 102, 4, "АЦП-связь"},
      {"LuPV:0", "F0", 2, 3, "ош. вычисл."},  {"r.oUt:0", "F0", 56, 3, "неверное выч."},
      {"r.oUt:1", "F1", 157, 4, "недопуст. знач."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sim_->Set(c.simParam, std::string("sentinel:") + c.sentinel);
    EXPECT_EQ(Transfer(c.record, c.tag, ReadOperation, field_).result, LinkAccepted);
    EXPECT_EQ(FieldText(), c.text);
    uint32_t colour = 0;
    ASSERT_TRUE(GetControlColour(field_, &colour));
    EXPECT_EQ(colour, ErrorColour);
    EXPECT_EQ(ParamInfoTable[c.record].valueColour, ReadColour);  // the record was read
  }
  EXPECT_TRUE(host_.errors.empty());
}

// Decimals follow the channel's dP; the remote output's follow the channel's output type.
TEST_F(Vkd742Link, ValuesShowTheirChannelsDecimals) {
  sim_->Set("PV:1", "12.5");
  sim_->Set("r.oUt:1", "42.5");
  CopyRecordText(WorkTable[vkd742::kDecimalPoint2].value, "2");
  KeyParamCache[vkd742::kOutputKind2] = 1;  // key output: a whole number
  ASSERT_EQ(Transfer(vkd742::kPV2, 4).result, LinkAccepted);
  EXPECT_STREQ(WorkTable[vkd742::kPV2].value, "12.50");
  ASSERT_EQ(Transfer(vkd742::kRemoteOutput2, 4).result, LinkAccepted);
  EXPECT_STREQ(WorkTable[vkd742::kRemoteOutput2].value, "42");
  KeyParamCache[vkd742::kOutputKind2] = 0;  // analog output
  ASSERT_EQ(Transfer(vkd742::kRemoteOutput2, 4).result, LinkAccepted);
  EXPECT_STREQ(WorkTable[vkd742::kRemoteOutput2].value, "42.500");
  sim_->Set("in.t:1", "0");
  ASSERT_EQ(Transfer(vkd742::kInputType2, 1).result, LinkAccepted);  // the instrument counts from 1
  EXPECT_STREQ(WorkTable[vkd742::kInputType2].value, "0");
}

// A reply text of any length is taken: a field shows it whole, the reference table keeps 15
// characters of it and the work table 9.
TEST_F(Vkd742Link, LongReplyTextIsShownAndKeptCutToEachTable) {
  const struct {
    const char* instrument;
    const char* shown;
    const char* reference;
    const char* work;
  } cases[] = {
      {"1048576", "1048576.0", "1048576.0", "1048576.0"},
      {"12582912", "12582912.0", "12582912.0", "12582912."},
      {"1125899906842624", "1125899906842624.0", "112589990684262", "112589990"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instrument);
    sim_->Set("SP:1", c.instrument);
    SetWindowTextW(field_, L"");
    EXPECT_EQ(Transfer(vkd742::kSP2, 1, ReadOperation, field_).result, LinkAccepted);
    EXPECT_EQ(FieldText(), c.shown);
    EXPECT_EQ(ParamInfoTable[vkd742::kSP2].valueColour, ReadColour);
    EXPECT_STREQ(ReferenceTable[vkd742::kSP2].value, c.reference);
    CopyRecordText(WorkTable[vkd742::kSP2].value, "30.0");
    EXPECT_EQ(Transfer(vkd742::kSP2, 1).result, LinkAccepted);
    EXPECT_STREQ(WorkTable[vkd742::kSP2].value, c.work);
  }
  EXPECT_TRUE(host_.errors.empty());
}

// 11-bit replies are checked for the echoed address only with the firmware that echoes it; the
// version comes from every identification.
TEST_F(Vkd742Link, EchoedAddressIsCheckedByFirmwareVersion) {
  UseElevenBitSim();
  struct Case {
    const char* version;
    int result;
  };
  for (const Case& c : {Case{"V02.0024", ReplyAddressError}, Case{"V02.0020", LinkAccepted},
                        Case{"V02.0021", ReplyAddressError}, Case{"", LinkAccepted}}) {
    SCOPED_TRACE(c.version);
    TakeEchoCheckFromVersion(c.version);
    sim_->Fault("addr 1");
    EXPECT_EQ(Transfer(vkd742::kPV, 3).result, c.result);
  }

  sim_->Set("ver", "V02.0026");
  TakeEchoCheckFromVersion("V02.0020");
  ASSERT_EQ(IdentifyDeviceSilently(), Identified);
  sim_->Fault("addr 1");
  EXPECT_EQ(Transfer(vkd742::kPV, 3).result, ReplyAddressError);
}

constexpr char kInfoCaption[] = "VKD742  Конфигуратор - Общие параметры прибора ";
constexpr char kFamilyCaption[] = "VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ";

// "Проверить связь": name and version, then the output type and decimal point of each
// channel and the protection switch.
TEST_F(Vkd742Link, CheckConnectionWithAListedVersion) {
  sim_->Set("toU:1", "0");
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), Identified);
  EXPECT_EQ(RequestedParams(),
            (std::vector<std::string>{"dev", "ver", "toU:0", "toU:1", "dP:0", "dP:1", "EdPt"}));
  EXPECT_EQ(DeviceNameText, "\xC2\xCA\xC4" "742");
  EXPECT_EQ(*UnsupportedFirmwareFlag, 0);
  EXPECT_EQ(KeyParamCache[vkd742::kOutputKind], 1);
  EXPECT_EQ(KeyParamCache[vkd742::kOutputKind2], 0);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, kInfoCaption);
  EXPECT_EQ(host_.boxes[0].text, "Идентификатор прибора\tВКД742\t\t\nВерсия программы\t\tV02.0020\t\t\n\n");
}

TEST_F(Vkd742Link, CheckConnectionWithAnUnlistedVersionAsks) {
  sim_->Set("ver", "V02.0030");
  host_.answers = {IDYES};
  EXPECT_EQ(ConnectAndIdentifyDevice(), Identified);
  EXPECT_EQ(*UnsupportedFirmwareFlag, 1);  // the title then says " Нештатный режим"
  ASSERT_EQ(host_.boxes.size(), 1u);       // no information box after the warning
  EXPECT_EQ(host_.boxes[0].caption, kFamilyCaption);
  EXPECT_EQ(host_.boxes[0].text.rfind("Идентификатор прибора\tВКД742\t\t\nВерсия программы\t\tV02.0030\t\t\n\n"
                                      "ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором.\n",
                                      0),
            0u);

  host_.boxes.clear();
  host_.answers = {IDNO};
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), WrongDevice);
  EXPECT_EQ(RequestedParams(), (std::vector<std::string>{"dev", "ver"}));
  EXPECT_EQ(host_.boxes.size(), 1u);
}

TEST_F(Vkd742Link, CheckConnectionWithAnotherModelOrNoAnswer) {
  sim_->Set("dev", "VKD752");
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), WrongDevice);
  EXPECT_EQ(RequestedParams(), std::vector<std::string>{"dev"});
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "VKD742  ошибка");
  EXPECT_EQ(host_.boxes[0].text, "Подключенный прибор не соответствует выбранному типу.  ");

  host_.boxes.clear();
  sim_->Fault("silent");
  sim_->Clear();
  EXPECT_EQ(ConnectAndIdentifyDevice(), NoDeviceNameReply);
  EXPECT_EQ(RequestedParams(), std::vector<std::string>(5, "dev"));
  EXPECT_TRUE(host_.boxes.empty());
}

// The connected start reads the output type and decimal point of each channel, nothing else.
TEST_F(Vkd742Link, StartupReadsOutputTypesAndDecimalPoints) {
  sim_->Set("toU:0", "0");
  sim_->Clear();
  EXPECT_EQ(ReadOutputKindAndDecimalPoints(), KeysRead);
  EXPECT_EQ(RequestedParams(), (std::vector<std::string>{"toU:0", "toU:1", "dP:0", "dP:1"}));
  EXPECT_EQ(KeyParamCache[vkd742::kOutputKind], 0);
  EXPECT_EQ(KeyParamCache[vkd742::kOutputKind2], 1);

  sim_->Fault("silent-param dP");
  EXPECT_EQ(ReadOutputKindAndDecimalPoints(), DecimalPointNotRead);
}

}  // namespace
